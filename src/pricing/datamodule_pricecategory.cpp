/*
 * Keeps the price categories and guards their names, because plants refer to a category by its
 * text and not by its key. Deletes and posts pass through checks that ask the plant module whether
 * the name is in use, and an exception stops the operation when it is. Moving to another category
 * also regenerates its price breaks while their page is registered as a window. The name list and
 * the search by name work on the same dataset, the list through a cursor of its own.
 */
#include "pricing/datamodule_pricecategory.h"

#include "global/applicationglobal.h"
#include "data/ientitywindow.h"
#include "data/prompt.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "plants/datamodule_plant.h"
#include "data/workscopes.h"
#include "pricing/datamodule_pricecategorybreak.h"
#include "pricing/pricingstrings.h"

TDataModule_PRICECATEGORY *DataModule_PRICECATEGORY = nullptr;

namespace {

QString NameField() { return QStringLiteral("price_cat"); }

// Both guards ask here. Without a plant module the answer is no, so the null test must stay ahead
// of the call.
bool PlantsName(const QString &category)
{
    return DataModule_PLANT && DataModule_PLANT->PriceCategoryInUse(category);
}

} // namespace

TDataModule_PRICECATEGORY::TDataModule_PRICECATEGORY()
    : TTableModule({.table = QStringLiteral("PRICE_CATEGORY"),
                    .keyColumn = QStringLiteral("price_cat_key"),
                    .sortColumns = {QStringLiteral("price_cat_key")},
                    .screenCode = ApplicationGlobal::ScreenCodePreferences,
                    .counter = QStringLiteral("PRICE_CATEGORY"),
                    .gridColumns = {{.field = NameField(), .caption = PricingStrings::CaptionValue()}},
                    .requiredTexts = {{NameField(), PricingStrings::CaptionPriceCategory()}},
                    .deleteQuestion = PricingStrings::DeletePriceCategory(),
                    .cascades = {QStringLiteral("PRICE_CATEGORY_LEVEL"), QStringLiteral("PRICE_CATEGORY_BREAK")}}),
      DataSetProvider_PriceCategory(DataSetProvider()),
      ClientDataSet_PriceCategory(ClientDataSet()),
      DataSource_PriceCategory(DataSource())
{
}

void TDataModule_PRICECATEGORY::PopulateList()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateList")));
    // Cleared first, so that a repeated call refills the list instead of doubling it.
    CategoryList.clear();
    OpenForWorkScope open(*this);
    // A second cursor: the dataset's own position (and the breaks that
    // follow it) stays where it is.
    dataset::ClientDataSet cursor;
    // The cursor is declared after the open scope and so is destroyed before that scope can close
    // the dataset it was cloned from.
    cursor.cloneCursor(ClientDataSet_PriceCategory);
    // Fetched once: the field reads whichever row the cursor stands on, so the loop needs no new
    // lookup.
    const dataset::Field *name = cursor.fieldByName(NameField());
    for (cursor.first(); !cursor.eof(); cursor.next())
        CategoryList << name->asString();
}

bool TDataModule_PRICECATEGORY::SetPriceCatagoryByCatagoryName(const QString &name)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SetPriceCatagoryByCatagoryName")));
    return ClientDataSet_PriceCategory.locate(NameField(), name, {.caseInsensitive = true});
}

void TDataModule_PRICECATEGORY::ClientDataSetAfterScroll(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetAfterScroll(dataSet);
    // The Price Split page shows the breaks of the category now current.
    if (DataModule_PRICECATEGORYBREAK && DataModule_PRICECATEGORYBREAK->Window())
        DataModule_PRICECATEGORYBREAK->AttemptPopulate();
}

void TDataModule_PRICECATEGORY::ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                                       dataset::DataAction &action)
{
    TraceLine(PricingStrings::PostErrorLine() + error.message());
    TTableModule::ClientDataSetPostError(dataSet, error, action);
}

void TDataModule_PRICECATEGORY::CheckBeforeDelete(dataset::ClientDataSet &dataSet)
{
    const QString name = dataSet.fieldByName(NameField())->asString();
    if (!PlantsName(name))
        return;
    // The user is told first, as the abort that follows only ends the delete and carries no text
    // of its own.
    Prompt::Information(PricingStrings::CategoryInUseDelete().arg(name));
    core::Abort();
}

void TDataModule_PRICECATEGORY::ClientDataSetBeforePost(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetBeforePost(dataSet);
    // Plants find their category by its name.
    if (dataSet.state() != dataset::dsEdit)
        return;
    const dataset::Field *name = dataSet.fieldByName(NameField());
    const QString old = name->oldValue().toString();
    // The comparison is exact, so changing "Retail" to "retail" counts as a rename and is refused
    // while plants name "Retail". It is the old name that is looked up, since that is the text the
    // plants hold.
    if (old == name->asString() || !PlantsName(old))
        return;
    // The focus is set before the throw, which leaves the method and keeps the row from being
    // posted.
    if (Window())
        Window()->FocusField(NameField());
    throw core::Exception(PricingStrings::CategoryInUseRename().arg(old));
}
