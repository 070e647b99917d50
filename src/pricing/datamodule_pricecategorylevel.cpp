/*
 * Keeps the levels of a price category and guards their names, because the break rows are found
 * through names joined from two levels. Before a post the name is checked, a new row gets the key
 * of the current category, and a changed name is remembered together with its category.
 * WriteDependentCopies then hands that remembered rename to the break module, so it depends on the
 * before-post step having run for the same row. PopulateList separately reads the level names into
 * LevelList.
 */
#include "pricing/datamodule_pricecategorylevel.h"

#include "global/applicationglobal.h"
#include "data/ientitywindow.h"
#include "data/tableregistry.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "pricing/datamodule_pricecategorybreak.h"
#include "pricing/pricingstrings.h"

TDataModule_PRICECATEGORYLEVEL *DataModule_PRICECATEGORYLEVEL = nullptr;

namespace {

QString CategoryField() { return QStringLiteral("price_cat_key"); }
QString SequenceField() { return QStringLiteral("price_cat_level_sequence_key"); }
QString NameField() { return QStringLiteral("price_cat_level"); }

// Why the name cannot be a level, or empty. A break is named lower + " to "
// + higher: a lower level ending in " to", or any level holding " to ",
// would put a second join in some break's name; one beginning with "to "
// (or being "to") reads as one. Letter case aside, as levels are compared.
QString AmbiguousNameError(const QString &name)
{
    const QString join = PricingStrings::BreakJoin();
    // The join without its blanks, "to", serves for the tests at the edges of a name, where one of
    // the blanks would come from the neighbouring text.
    const QString word = join.trimmed();
    if (name.contains(join, Qt::CaseInsensitive))
        return PricingStrings::LevelNameHasJoin().arg(name);
    const QString plain = name.trimmed();
    // "Up to" is refused here: with "Bulk" it would give "Up to to Bulk", which splits as "Up" and
    // "to Bulk" or as "Up to" and "Bulk". "Tomato" passes, since the word must stand apart by a
    // blank.
    if (plain.compare(word, Qt::CaseInsensitive) == 0 || plain.startsWith(word + QLatin1Char(' '), Qt::CaseInsensitive)
        || plain.endsWith(QLatin1Char(' ') + word, Qt::CaseInsensitive))
        return PricingStrings::LevelNameEdgeJoin().arg(name);
    return QString();
}

} // namespace

TDataModule_PRICECATEGORYLEVEL::TDataModule_PRICECATEGORYLEVEL()
    : TTableModule({.table = QStringLiteral("PRICE_CATEGORY_LEVEL"),
                    .keyColumn = SequenceField(),
                    .initialIndex = PrimaryIndexName(),
                    .screenCode = ApplicationGlobal::ScreenCodePreferences,
                    .gridColumns = {{.field = SequenceField(), .caption = PricingStrings::CaptionSequence()},
                                    {.field = NameField(), .caption = PricingStrings::CaptionValue()}},
                    .requiredTexts = {{NameField(), PricingStrings::CaptionPriceLevel()}},
                    .deleteQuestion = PricingStrings::DeletePriceLevel(),
                    .duplicateMessage = PricingStrings::LevelAlreadyExists().arg(PricingStrings::CaptionSequence(),
                                                                                 PricingStrings::CaptionValue()),
                    .masterTable = QStringLiteral("PRICE_CATEGORY"),
                    .masterFields = CategoryField()}),
      DataSetProvider_PriceCategoryLevel(DataSetProvider()),
      ClientDataSet_PriceCategoryLevel(ClientDataSet()),
      DataSource_PriceCategoryLevel(DataSource())
{
    // The sequence is unique only within its category: two categories may both have a level 1.
    // Within one category this index runs in sequence order, which the pairing of neighbouring
    // levels relies on.
    ClientDataSet_PriceCategoryLevel.addIndex(PrimaryIndexName(), CategoryField() + QLatin1Char(';') + SequenceField(),
                                              dataset::ixPrimary | dataset::ixUnique);
    // The name stands alone in this index, without the category, so "Bulk" and "BULK" collide even
    // under different category keys.
    ClientDataSet_PriceCategoryLevel.addIndex(UniqueIndexName(), NameField(),
                                              dataset::ixUnique | dataset::ixCaseInsensitive);
}

void TDataModule_PRICECATEGORYLEVEL::PopulateList()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateList")));
    LevelList.clear();
    dataset::ClientDataSet &ds = ClientDataSet_PriceCategoryLevel;
    // Opened outside the try block: when opening fails, the list stays empty and the error goes
    // straight to the caller.
    DataSetOpen();
    try {
        const dataset::Field *name = ds.fieldByName(NameField());
        for (ds.first(); !ds.eof(); ds.next()) {
            TraceLine(PricingStrings::LevelListLine() + name->asString());
            LevelList << name->asString();
        }
    } catch (...) {
        // A failed walk must close the dataset too; LevelList then holds just the names read
        // before the failure.
        DataSetClose();
        throw;
    }
    DataSetClose();
}

void TDataModule_PRICECATEGORYLEVEL::ClientDataSetBeforePost(dataset::ClientDataSet &dataSet)
{
    // Cleared before any check can throw, so a rename remembered from an earlier post that did not
    // complete cannot be applied to this row.
    m_renamedFrom.clear();
    TTableModule::ClientDataSetBeforePost(dataSet);
    dataset::Field *name = dataSet.fieldByName(NameField());
    if (const QString error = AmbiguousNameError(name->asString()); !error.isEmpty()) {
        if (Window())
            Window()->FocusField(NameField());
        throw core::Exception(error);
    }
    if (dataSet.state() == dataset::dsInsert) {
        // A new level belongs to the category on which the category module's dataset stands at
        // this moment.
        dataset::ClientDataSet &category = TableRegistry::Get(QStringLiteral("PRICE_CATEGORY")).ClientDataSet();
        dataSet.fieldByName(CategoryField())->setValue(category.fieldByName(CategoryField())->value());
    } else {
        const QString old = name->oldValue().toString();
        // The comparison heeds letter case, so "bulk" changed to "Bulk" is also a rename and
        // reaches the break names.
        if (!old.isEmpty() && old != name->asString()) {
            m_renamedFrom = old;
            m_renamedCategory = dataSet.fieldByName(CategoryField())->asInteger();
        }
    }
}

void TDataModule_PRICECATEGORYLEVEL::ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                                            dataset::DataAction &action)
{
    TraceLine(PricingStrings::PostErrorLine() + error.message());
    // Read before the inherited handler runs, since that receives the error by a changeable
    // reference.
    const bool duplicate = IsDuplicateKeyError(error.message());
    TTableModule::ClientDataSetPostError(dataSet, error, action);
    if (duplicate && Window())
        Window()->FocusField(NameField());
}

void TDataModule_PRICECATEGORYLEVEL::WriteDependentCopies(dataset::ClientDataSet &dataSet)
{
    if (m_renamedFrom.isEmpty() || !DataModule_PRICECATEGORYBREAK)
        return;
    // The old name is copied and the member cleared before the call, so one rename is passed on
    // once, even when RenameLevel throws.
    const QString from = m_renamedFrom;
    m_renamedFrom.clear();
    DataModule_PRICECATEGORYBREAK->RenameLevel(m_renamedCategory, from,
                                               dataSet.fieldByName(NameField())->asString());
}
