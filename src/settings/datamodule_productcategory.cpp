/*
 * Keeps the product categories and guards their names, on which the permitted makeup attributes
 * depend. Each scroll to another category has the makeup module rebuild its list of attributes,
 * and each post of an edited category is checked for a rename while makeup rows exist. The two
 * modules reach each other through their global pointers, which are tested here before use.
 */
#include "settings/datamodule_productcategory.h"

#include "global/applicationglobal.h"
#include "data/ientitywindow.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "settings/datamodule_productmakeup.h"
#include "settings/settingsstrings.h"

TDataModule_PRODUCTCATEGORY *DataModule_PRODUCTCATEGORY = nullptr;

namespace {

// Whether the category `key` has makeup rows, read without moving the
// makeup's own cursor (a second cursor over the whole table).
bool HasMakeup(int key)
{
    // Without a makeup module there is nothing to look in, and the rename goes through.
    if (!DataModule_PRODUCTMAKEUP)
        return false;
    TTableModule &makeup = *DataModule_PRODUCTMAKEUP;
    const bool wasOpen = makeup.ClientDataSet().isActive();
    if (!wasOpen)
        makeup.DataSetOpen();
    bool found = false;
    try {
        dataset::ClientDataSet cursor;
        // The makeup table is a detail of the current category; the clone looks past that range,
        // so the key is found wherever the makeup stands.
        cursor.cloneCursor(makeup.ClientDataSet(), true);
        found = cursor.locate(TDataModule_PRODUCTMAKEUP::CategoryField(), key, {});
    } catch (...) {
        if (!wasOpen)
            makeup.DataSetClose();
        throw;
    }
    // The clone ended with the try block, so it no longer hangs on the table being closed. A table
    // that was open beforehand stays open.
    if (!wasOpen)
        makeup.DataSetClose();
    return found;
}

} // namespace

TDataModule_PRODUCTCATEGORY::TDataModule_PRODUCTCATEGORY()
    : TTableModule({.table = QStringLiteral("PRODUCT_CATEGORY"),
                    .keyColumn = KeyField(),
                    .sortColumns = {KeyField()},
                    .screenCode = ApplicationGlobal::ScreenCodePreferences,
                    .counter = QStringLiteral("PRODUCT_CATEGORY"),
                    .gridColumns = {{.field = NameField(), .caption = SettingsStrings::CaptionValue()}},
                    .requiredTexts = {{NameField(), SettingsStrings::CaptionProductCategory()}},
                    .deleteQuestion = SettingsStrings::DeleteProductCategory(),
                    .cascades = {QStringLiteral("PRODUCT_MAKEUP")}}),
      DataSetProvider_ProductCategory(DataSetProvider()),
      ClientDataSet_ProductCategory(ClientDataSet()),
      DataSource_ProductCategory(DataSource())
{
}

void TDataModule_PRODUCTCATEGORY::ClientDataSetBeforePost(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetBeforePost(dataSet);
    // The makeup's attributes are those of the category's name.
    if (dataSet.state() != dataset::dsEdit)
        return;
    const dataset::Field *name = dataSet.fieldByName(NameField());
    // The comparison is exact, as in Vocabulary: changing "Plant" to "plant" counts as a rename,
    // since it would leave the makeup without permitted attributes. HasMakeup comes second because
    // it may have to open a table.
    const QString old = name->oldValue().toString();
    if (old == name->asString() || !HasMakeup(dataSet.fieldByName(KeyField())->asInteger()))
        return;
    if (Window())
        Window()->FocusField(NameField());
    // Throwing from this handler is what stops the post; the focus has to be moved before it.
    throw core::Exception(SettingsStrings::CategoryInUseRename().arg(old));
}

void TDataModule_PRODUCTCATEGORY::ClientDataSetAfterScroll(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetAfterScroll(dataSet);
    if (DataModule_PRODUCTMAKEUP)
        DataModule_PRODUCTMAKEUP->AttemptPopulate();
}

void TDataModule_PRODUCTCATEGORY::ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                                         dataset::DataAction &action)
{
    // Traced before the base handler runs, so the log has the message as it arrived.
    TraceLine(SettingsStrings::PostErrorLine() + error.message());
    TTableModule::ClientDataSetPostError(dataSet, error, action);
}
