/*
 * Prints the plant summary from the live plant tables. PrintPlantSummary creates the module for
 * one run, sets the global pointer to it, runs the report and frees it. Creating it checks the
 * data modules, builds the three views, opens the datasets and last registers the views; freeing
 * it goes the other way.
 */
#include "reports/reportmodule_plant.h"

#include "data/workscopes.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "plants/datamodule_plant.h"
#include "plants/datamodule_plantalias.h"
#include "reports/reportmodule_application.h"
#include "reports/reportsstrings.h"
#include "settings/datamodule_plantproperties.h"
#include "settings/datamodule_plantuser.h"

#include <memory>

TReportModule_Plant *ReportModule_Plant = nullptr;

namespace {

dataset::ClientDataSet &required(TTableModule *module, const char *name)
{
    if (!module)
        throw core::Exception(QStringLiteral("The %1 module does not exist").arg(QLatin1String(name)));
    return module->ClientDataSet();
}

// Every plant module exists before any is opened.
dataset::ClientDataSet &plants()
{
    // Called by the first initializer of the constructor, so all four pointers are tested before
    // the others are used.
    required(DataModule_PLANTALIAS, "plant alias");
    required(DataModule_PLANTPROPERTIES, "plant properties");
    required(DataModule_PLANTUSER, "plant user field");
    return required(DataModule_PLANT, "plant");
}

} // namespace

// The four datasets open while the module lives: PLANT first, so that its
// details follow it; closed in the reverse order.
struct TReportModule_Plant::Opened {
    OpenForWorkScope plant{*DataModule_PLANT};
    OpenForWorkScope alias{*DataModule_PLANTALIAS};
    OpenForWorkScope properties{*DataModule_PLANTPROPERTIES};
    OpenForWorkScope user{*DataModule_PLANTUSER};
};

// Set-up follows the order of declaration in the class: m_opened has to stay ahead of the
// registrations there, so that the datasets are open for as long as the views are registered.
TReportModule_Plant::TReportModule_Plant()
    : RvDataSetConnection_Plant(QStringLiteral("RvDataSetConnection_Plant"), plants()),
      RvDataSetConnection_PlantProperties(QStringLiteral("RvDataSetConnection_PlantProperties"),
                                          DataModule_PLANTPROPERTIES->ClientDataSet()),
      RvDataSetConnection_PlantUser(QStringLiteral("RvDataSetConnection_PlantUser"),
                                    DataModule_PLANTUSER->ClientDataSet()),
      m_opened(std::make_unique<Opened>()), m_r1(&RvDataSetConnection_Plant),
      m_r2(&RvDataSetConnection_PlantProperties), m_r3(&RvDataSetConnection_PlantUser)
{
}

// Defined here because Opened has to be a complete type where its unique_ptr is destroyed.
TReportModule_Plant::~TReportModule_Plant() = default;

void TReportModule_Plant::PrintPlantSummary()
{
    diagnostics::TraceRoutine t(QStringLiteral("TReportModule_Plant.PrintPlantSummary"));
    auto module = std::make_unique<TReportModule_Plant>();
    ReportModule_Plant = module.get();
    struct Release {
        std::unique_ptr<TReportModule_Plant> &module;
        ~Release()
        {
            // The pointer is cleared before the module goes, so it does not refer to a freed one.
            // This also runs when RunReport throws.
            ReportModule_Plant = nullptr;
            module.reset();
        }
    } release{module};
    ReportModule_Application->RunReport(ReportsStrings::ReportPlantSummary(), QString(), false);
}
