#pragma once

#include "platform/report/dataview.h"

// The live plant tables for the plant summary: the plants, and each plant's
// properties and user fields (details that follow the current plant), as
// they are at the moment of printing. Created for one run: creating it opens
// the plant datasets, freeing it closes those it opened.
class TReportModule_Plant {
public:
    TReportModule_Plant();    // DataModuleCreate
    ~TReportModule_Plant();   // DataModuleDestroy

    report::DataSetView RvDataSetConnection_Plant;
    report::DataSetView RvDataSetConnection_PlantProperties;
    report::DataSetView RvDataSetConnection_PlantUser;

    // "Report_PlantSummary" over the plant tables, without parameters; the
    // module is freed also when the run fails.
    static void PrintPlantSummary();

private:
    struct Opened;
    std::unique_ptr<Opened> m_opened;
    report::RegisteredView m_r1, m_r2, m_r3;
};
extern TReportModule_Plant *ReportModule_Plant;
