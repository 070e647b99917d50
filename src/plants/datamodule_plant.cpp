#include "plants/datamodule_plant.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/ientitywindow.h"
#include "data/prompt.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "platform/dataset/provider.h"
#include "plants/datamodule_plantalias.h"
#include "plants/iplantwindow.h"
#include "plants/plantdependants.h"
#include "plants/plantsstrings.h"
#include "data/tablerows.h"
#include "settings/datamodule_plantproperties.h"
#include "settings/datamodule_plantuser.h"


TDataModule_PLANT *DataModule_PLANT = nullptr;

namespace {

QString LatinNameField() { return QStringLiteral("plant_latin_name"); }
QString PriceCategoryField() { return QStringLiteral("plant_price_category"); }
QString KeyField() { return QStringLiteral("plant_key"); }

} // namespace

TDataModule_PLANT::TDataModule_PLANT()
    : TTableModule({.table = QStringLiteral("PLANT"),
                    .keyColumn = KeyField(),
                    .initialIndex = LatinNameIndexName(),
                    .screenCode = ApplicationGlobal::ScreenCodePlant,
                    .counter = QStringLiteral("PLANT"),
                    .gridColumns = {{.field = LatinNameField(), .caption = PlantsStrings::CaptionLatinName(),
                                     .width = 50}},
                    .requiredTexts = {{LatinNameField(), PlantsStrings::CaptionLatinName()},
                                      {PriceCategoryField(), PlantsStrings::CaptionPriceCategory()}},
                    .navigateQuestion = PlantsStrings::NavigateWithoutPosting(),
                    // Common names, properties and user fields, in that order.
                    .cascades = {QStringLiteral("PLANT_ALIAS"), QStringLiteral("PLANT_PROPERTIES"),
                                 QStringLiteral("PLANT_USER")}}),
      DataSetProvider_Plant(DataSetProvider()),
      ClientDataSet_Plant(ClientDataSet()),
      DataSource_Plant(DataSource())
{
    ClientDataSet_Plant.addIndex(PrimaryIndexName(), KeyField(), dataset::ixPrimary | dataset::ixUnique);
    ClientDataSet_Plant.addIndex(LatinNameIndexName(), LatinNameField(),
                                 dataset::ixUnique | dataset::ixCaseInsensitive);
}

bool TDataModule_PLANT::HasRows() const
{
    return ClientDataSet_Plant.isActive() && !ClientDataSet_Plant.isEmpty();
}

IPlantWindow *TDataModule_PLANT::PlantWindow() const
{
    return dynamic_cast<IPlantWindow *>(Window());
}

QString TDataModule_PLANT::PlantWindowCaption()
{
    const QString name = GetCurrentPlantName();
    return name.isEmpty() ? PlantsStrings::PlantCaption()
                          : PlantsStrings::PlantCaption() + PlantsStrings::CaptionJoin() + name;
}

// ---- lookups

bool TDataModule_PLANT::SetCurrentPlantRecordByPlantName(const QString &name)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SetCurrentPlantRecordByPlantName")));
    return ClientDataSet_Plant.locate(LatinNameField(), name, {.caseInsensitive = true});
}

bool TDataModule_PLANT::SetCurrentPlantRecordByPlantKey(int plantKey)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SetCurrentPlantRecordByPlantKey")));
    return ClientDataSet_Plant.locate(KeyField(), plantKey);
}

int TDataModule_PLANT::GetCurrentPlantId()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("GetCurrentPlantId")));
    const int key = HasRows() ? ClientDataSet_Plant.fieldByName(KeyField())->asInteger() : 0;
    TraceLine(PlantsStrings::ResultLine() + QString::number(key));
    return key;
}

QString TDataModule_PLANT::GetCurrentPlantName()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("GetCurrentPlantName")));
    return HasRows() ? ClientDataSet_Plant.fieldByName(LatinNameField())->asString() : QString();
}

QString TDataModule_PLANT::GetCurrentPlantPriceCategory()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("GetCurrentPlantPriceCategory")));
    return HasRows() ? ClientDataSet_Plant.fieldByName(PriceCategoryField())->asString() : QString();
}

QString TDataModule_PLANT::GetPlantNameByPlantKey(int plantKey)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("GetPlantNameByPlantKey")));
    TraceLine(PlantsStrings::PlantKeyLine() + QString::number(plantKey));
    dataset::ClientDataSet &ds = ClientDataSet_Plant;
    const QString remembered = ds.indexName();
    if (remembered.compare(PrimaryIndexName(), Qt::CaseInsensitive) != 0)
        ds.setIndexName(PrimaryIndexName());
    QString result;
    try {
        if (ds.findKey({plantKey}))
            result = ds.fieldByName(LatinNameField())->asString();
    } catch (...) {
        ds.setIndexName(remembered);
        throw;
    }
    if (remembered.compare(ds.indexName(), Qt::CaseInsensitive) != 0)
        ds.setIndexName(remembered);
    TraceLine(PlantsStrings::NameResultLine() + result + PlantsStrings::NameResultEnd());
    return result;
}

bool TDataModule_PLANT::PriceCategoryInUse(const QString &category)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PriceCategoryInUse")));
    return TableRows::Exist(TableName(), PriceCategoryField(), category, true);
}

// ---- the plant window

void TDataModule_PLANT::BtnEnable()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("BtnEnable")));
    IPlantWindow *window = PlantWindow();
    if (!window)
        return;
    const bool source = ClientDataSet_Plant.state() == dataset::dsBrowse && HasRows();
    bool inventory = false;
    try {
        inventory = source && PlantDependants::HasInventory(GetCurrentPlantId());
    } catch (const dataset::ProviderError &error) {
        // The buttons follow every state change, also the one that ends a
        // post whose apply then finds the server gone: that apply, not the
        // button, reports the loss and keeps the change pending.
        if (!error.connectionLost())
            throw;
    }
    window->EnablePlantButtons(source, inventory, source);
}

void TDataModule_PLANT::SetCommonSettings(dataset::ClientDataSet &dataSet)
{
    // The search boxes' activation also switches the common-name Search
    // button (the plant window's SetSearchBoxesEnabled).
    TTableModule::SetCommonSettings(dataSet);
    if (Window())
        BtnEnable();
}

// ---- handlers

void TDataModule_PLANT::ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("AfterOpen")));
    // Lookups for other windows leave the fields as they come.
    if (!WindowShowsTable())
        return;
    Database().SetFieldVisible(dataSet, false);
    ShowGridColumns(dataSet);
    Database().SetFieldDisplayName(dataSet, PriceCategoryField(), PlantsStrings::CaptionPriceCategory());
}

void TDataModule_PLANT::ClientDataSetAfterDelete(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetAfterDelete(dataSet);
    GridSetFocus();
}

void TDataModule_PLANT::ShowCaption()
{
    if (IPlantWindow *window = PlantWindow())
        window->ShowPlantCaption(PlantWindowCaption());
}

void TDataModule_PLANT::ClientDataSetAfterScroll(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetAfterScroll(dataSet);
    if (!Window())
        return;
    BtnEnable();
    ShowCaption();
}

void TDataModule_PLANT::ClientDataSetAfterPost(dataset::ClientDataSet &dataSet)
{
    // A new or renamed plant is named in the caption at once, not at the
    // next scroll.
    TTableModule::ClientDataSetAfterPost(dataSet);
    ShowCaption();
}

void TDataModule_PLANT::ClientDataSetAfterCancel(dataset::ClientDataSet &dataSet)
{
    // A cancelled insert is back on the plant it was made on, with no
    // scroll to name it.
    TTableModule::ClientDataSetAfterCancel(dataSet);
    ShowCaption();
}

void TDataModule_PLANT::ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                               dataset::DataAction &action)
{
    TraceLine(PlantsStrings::PostErrorLine() + error.message());
    const bool duplicate = IsDuplicateKeyError(error.message());
    TTableModule::ClientDataSetPostError(dataSet, error, action);
    if (duplicate)
        GridSetFocus();
}

QString TDataModule_PLANT::DuplicateKeyMessage(dataset::ClientDataSet &dataSet) const
{
    return PlantsStrings::AlreadyExists().arg(PlantsStrings::CaptionLatinName(),
                                              dataSet.fieldByName(LatinNameField())->asString());
}

void TDataModule_PLANT::CheckBeforeDelete(dataset::ClientDataSet &dataSet)
{
    const int key = dataSet.fieldByName(KeyField())->asInteger();
    const QString name = dataSet.fieldByName(LatinNameField())->asString();
    // The inventory is asked only when there are no sources.
    QString refusal;
    if (PlantDependants::HasSources(key) || PlantDependants::HasInventory(key))
        refusal = PlantsStrings::PlantHasSourceOrInventory().arg(name);
    // Orders reserve plants through their requests; a deleted plant would
    // leave reservations no window can reach.
    else if (TableRows::Exist(QStringLiteral("PLANT_REQUEST"), KeyField(), key))
        refusal = PlantsStrings::PlantHasOrders().arg(name);
    if (!refusal.isEmpty()) {
        Prompt::Information(refusal);
        if (Window())
            Window()->FocusField(LatinNameField());
        core::Abort();
    }
    if (!Prompt::ConfirmOkCancel(PlantsStrings::DeletePlant().arg(name)))
        core::Abort();
    // The price items and their level prices go with the plant (the
    // database's cascades do it on the server), level prices first.
    if (!Connected()) {
        TableRows::Delete(QStringLiteral("PLANT_PRICE_LEVEL"), KeyField(), key);
        TableRows::Delete(QStringLiteral("PLANT_PRICE"), KeyField(), key);
    }
}

void TDataModule_PLANT::SettleDependentCopies(dataset::ClientDataSet &)
{
    if (!Window())
        return;
    // The properties' pending value is settled by their write-back.
    if (DataModule_PLANTALIAS)
        DataModule_PLANTALIAS->EvaluateProxyState();
    if (DataModule_PLANTUSER)
        DataModule_PLANTUSER->EvaluateProxyState();
}

void TDataModule_PLANT::WriteDependentCopies(dataset::ClientDataSet &)
{
    // Each copy is written as a unit of its own; a refused one keeps the
    // user's rows in its copy.
    QList<std::function<void()>> steps;
    if (DataModule_PLANTALIAS)
        steps << [] { DataModule_PLANTALIAS->UpdatePhysicalFromProxy(); };
    if (DataModule_PLANTUSER)
        steps << [] { DataModule_PLANTUSER->UpdatePhysicalFromProxy(); };
    if (DataModule_PLANTPROPERTIES)
        steps << [] { DataModule_PLANTPROPERTIES->UpdatePhysicalFromProxy(); };
    RunEachRaisingFirstFailure(steps);
}

void TDataModule_PLANT::CancelDependentCopies(dataset::ClientDataSet &)
{
    if (DataModule_PLANTALIAS)
        DataModule_PLANTALIAS->CancelProxyEdit();
    if (DataModule_PLANTUSER)
        DataModule_PLANTUSER->CancelProxyEdit();
    if (DataModule_PLANTPROPERTIES)
        DataModule_PLANTPROPERTIES->CancelProxyEdit();
}

void TDataModule_PLANT::RefillDependentCopies(dataset::ClientDataSet &)
{
    // Copies that are closed belong to no window; a copy with a pending row
    // keeps it.
    if (DataModule_PLANTALIAS && DataModule_PLANTALIAS->ProxyBrowsing())
        DataModule_PLANTALIAS->PopulateProxy();
    if (DataModule_PLANTUSER && DataModule_PLANTUSER->ProxyBrowsing())
        DataModule_PLANTUSER->PopulateProxy();
    if (DataModule_PLANTPROPERTIES && DataModule_PLANTPROPERTIES->ProxyBrowsing())
        DataModule_PLANTPROPERTIES->PopulateProxy();
}

void TDataModule_PLANT::RefreshDependentCopies(dataset::ClientDataSet &)
{
    QList<std::function<void()>> steps;
    if (DataModule_PLANTALIAS)
        steps << [] { DataModule_PLANTALIAS->RefillKeepingEdits(); };
    if (DataModule_PLANTUSER)
        steps << [] { DataModule_PLANTUSER->RefillKeepingEdits(); };
    if (DataModule_PLANTPROPERTIES)
        steps << [] { DataModule_PLANTPROPERTIES->RefillKeepingEdits(); };
    RunEachRaisingFirstFailure(steps);
}

void TDataModule_PLANT::KeepDependentCopiesPending(dataset::ClientDataSet &)
{
    if (DataModule_PLANTALIAS)
        DataModule_PLANTALIAS->KeepPendingIfEdited();
    if (DataModule_PLANTUSER)
        DataModule_PLANTUSER->KeepPendingIfEdited();
    if (DataModule_PLANTPROPERTIES)
        DataModule_PLANTPROPERTIES->KeepPendingIfEdited();
}
