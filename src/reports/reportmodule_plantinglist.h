#pragma once

#include "platform/report/dataview.h"

// The planting list's output table for the layouts, as it is.
class TReportModule_PlantingList {
public:
    explicit TReportModule_PlantingList(dataset::ClientDataSet &output);
    ~TReportModule_PlantingList();

    report::DataSetView RvDataSetConnection_PlantingList;

private:
    report::RegisteredView m_registered;
};
extern TReportModule_PlantingList *ReportModule_PlantingList;
