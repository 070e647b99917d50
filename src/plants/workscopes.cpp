/*
 * Keeps a data set's controls disabled for one scope; the data set must outlive it.
 */
#include "plants/workscopes.h"

#include "platform/dataset/clientdataset.h"

ControlsDisabledScope::ControlsDisabledScope(dataset::ClientDataSet &dataSet) : m_dataSet(dataSet)
{
    m_dataSet.disableControls();
}

ControlsDisabledScope::~ControlsDisabledScope()
{
    m_dataSet.enableControls();
}
