/*
 * Offers the caller's planting list table to the report layouts as a view, registered while the
 * module lives.
 */
#include "reports/reportmodule_plantinglist.h"

TReportModule_PlantingList *ReportModule_PlantingList = nullptr;

TReportModule_PlantingList::TReportModule_PlantingList(dataset::ClientDataSet &output)
    : RvDataSetConnection_PlantingList(QStringLiteral("RvDataSetConnection_PlantingList"), output),
      m_registered(&RvDataSetConnection_PlantingList)
{
}

TReportModule_PlantingList::~TReportModule_PlantingList() = default;
