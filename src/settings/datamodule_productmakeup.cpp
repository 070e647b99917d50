/*
 * Keeps the ordered attributes of the current product category and holds them to a fixed
 * vocabulary chosen by the category's name. That name is read from the category module's current
 * row, both when the drop-down list is built and when a row is posted, so the category cursor must
 * stand on the right row at both times. The category module calls AttemptPopulate after each
 * scroll.
 */
#include "settings/datamodule_productmakeup.h"

#include "global/applicationglobal.h"
#include "data/ientitywindow.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "settings/datamodule_productcategory.h"
#include "settings/settingsstrings.h"

TDataModule_PRODUCTMAKEUP *DataModule_PRODUCTMAKEUP = nullptr;

namespace {

// Turns a missing category module into an error with a readable message instead of a null
// dereference.
dataset::ClientDataSet &Categories()
{
    if (!DataModule_PRODUCTCATEGORY)
        throw core::Exception(QStringLiteral("The product category module does not exist"));
    return DataModule_PRODUCTCATEGORY->ClientDataSet_ProductCategory;
}

} // namespace

TDataModule_PRODUCTMAKEUP::TDataModule_PRODUCTMAKEUP()
    : TTableModule({.table = QStringLiteral("PRODUCT_MAKEUP"),
                    .keyColumn = SequenceField(),
                    .initialIndex = PrimaryIndexName(),
                    .screenCode = ApplicationGlobal::ScreenCodePreferences,
                    .gridColumns = {{.field = SequenceField(), .caption = SettingsStrings::CaptionSequence()},
                                    {.field = NameField(), .caption = SettingsStrings::CaptionValue()}},
                    .requiredTexts = {{NameField(), SettingsStrings::CaptionProductMakeup()}},
                    .deleteQuestion = SettingsStrings::DeleteProductMakeup(),
                    .duplicateMessage = SettingsStrings::MakeupAlreadyExists().arg(SettingsStrings::CaptionSequence(),
                                                                                   SettingsStrings::CaptionValue()),
                    .masterTable = QStringLiteral("PRODUCT_CATEGORY"),
                    .masterFields = CategoryField()}),
      DataSetProvider_ProductMakeup(DataSetProvider()),
      ClientDataSet_ProductMakeup(ClientDataSet()),
      DataSource_ProductMakeup(DataSource())
{
    // Sequence numbers are unique within a category only: Plant 1 and Item 1 can stand side by
    // side, a second Plant 1 cannot.
    ClientDataSet_ProductMakeup.addIndex(PrimaryIndexName(), CategoryField() + QLatin1Char(';') + SequenceField(),
                                         dataset::ixPrimary | dataset::ixUnique);
    // The name alone is unique across all categories, so an attribute entered under one category
    // cannot be entered under another.
    ClientDataSet_ProductMakeup.addIndex(UniqueIndexName(), NameField(), dataset::ixUnique);
}

QStringList TDataModule_PRODUCTMAKEUP::Vocabulary(const QString &category)
{
    // Case and blanks count: "Plant" gives five attributes, while "plant" gives an empty list, and
    // BeforePost then refuses whatever attribute is entered.
    if (category == SettingsStrings::CategoryPlant())
        return {QStringLiteral("Age"), QStringLiteral("Botanical Name"), QStringLiteral("Grade"),
                QStringLiteral("Size"), QStringLiteral("Source Region")};
    if (category == SettingsStrings::CategoryItem())
        return {QStringLiteral("Name")};
    return {};
}

void TDataModule_PRODUCTMAKEUP::AttemptPopulate()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("AttemptPopulate")));
    // With the table closed or no page listening, MakeupList keeps its former content.
    if (!ClientDataSet_ProductMakeup.isActive() || !MakeupListChanged)
        return;
    dataset::ClientDataSet &categories = Categories();
    // A closed or empty category table gives an empty list, which is still passed on, so that the
    // drop-down does not keep the attributes of an earlier category.
    MakeupList = categories.isActive() && !categories.isEmpty()
        ? Vocabulary(categories.fieldByName(TDataModule_PRODUCTCATEGORY::NameField())->asString())
        : QStringList();
    MakeupListChanged(MakeupList);
}

void TDataModule_PRODUCTMAKEUP::ClientDataSetBeforePost(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetBeforePost(dataSet);
    dataset::ClientDataSet &categories = Categories();
    // A new row takes its key from the category that is current at the post; an edited row keeps
    // the one it has.
    if (dataSet.state() == dataset::dsInsert)
        dataSet.fieldByName(CategoryField())->setValue(categories.fieldByName(CategoryField())->value());
    // Only the category's own attributes, as its drop-down offers them.
    const QString category = categories.fieldByName(TDataModule_PRODUCTCATEGORY::NameField())->asString();
    const QString name = dataSet.fieldByName(NameField())->asString();
    // An empty name passes here, because blanks are the business of the requiredTexts rule. With
    // category "Item" the name "Size" is refused and "Name" is accepted.
    if (!name.isEmpty() && !Vocabulary(category).contains(name)) {
        if (Window())
            Window()->FocusField(NameField());
        throw core::Exception(SettingsStrings::NotAMakeupOf().arg(name, category));
    }
}

void TDataModule_PRODUCTMAKEUP::ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                                       dataset::DataAction &action)
{
    TraceLine(SettingsStrings::PostErrorLine() + error.message());
    // Decided before the base handler is called, since that receives the error by reference and
    // may change its message.
    const bool duplicate = IsDuplicateKeyError(error.message());
    TTableModule::ClientDataSetPostError(dataSet, error, action);
    if (duplicate && Window())
        Window()->FocusField(NameField());
}
