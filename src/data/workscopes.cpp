#include "data/workscopes.h"

#include "data/tablemodule.h"
#include "platform/dataset/clientdataset.h"

#include <exception>

ControlsDisabledScope::ControlsDisabledScope(dataset::ClientDataSet &dataSet) : m_dataSet(dataSet)
{
    m_dataSet.disableControls();
}

ControlsDisabledScope::~ControlsDisabledScope()
{
    m_dataSet.enableControls();
}

OpenForWorkScope::OpenForWorkScope(TTableModule &module)
    : m_module(module), m_wasOpen(module.ClientDataSet().isActive())
{
    if (!m_wasOpen)
        m_module.DataSetOpen();
}

OpenForWorkScope::~OpenForWorkScope()
{
    if (m_wasOpen || !m_module.ClientDataSet().isActive())
        return;
    // A close that fails while an error is already on its way must not end
    // the program; otherwise the failure is the caller's to hear.
    if (std::uncaught_exceptions() > 0) {
        try {
            m_module.DataSetClose();
        } catch (...) {
        }
        return;
    }
    m_module.DataSetClose();
}
