/*
 * Keeps one price break for each pair of neighbouring levels in a category, generated from the
 * level list instead of typed in. AttemptPopulate fetches the levels and the current category key,
 * and CarryOutPopulation then removes, renumbers or inserts rows until they match. Rows are
 * matched by their name, which is built from the two level names, so a renamed level has to go
 * through RenameLevel before the next generation. Otherwise its breaks would be deleted and
 * inserted again with zero limits. Two flags mark the module's own work: one around its deletes,
 * one while the table is opened for a rename.
 */
#include "pricing/datamodule_pricecategorybreak.h"

#include "global/applicationglobal.h"
#include "data/ientitywindow.h"
#include "data/tableregistry.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "data/workscopes.h"
#include "pricing/datamodule_pricecategorylevel.h"
#include "pricing/pricingstrings.h"

#include <optional>

TDataModule_PRICECATEGORYBREAK *DataModule_PRICECATEGORYBREAK = nullptr;

namespace {

QString CategoryField() { return QStringLiteral("price_cat_key"); }
QString SequenceField() { return QStringLiteral("price_cat_break_sequence_key"); }
QString NameField() { return QStringLiteral("price_cat_break"); }
QString CountField() { return QStringLiteral("price_cat_break_by_count"); }
QString AmountField() { return QStringLiteral("price_cat_break_by_amount"); }

// "<lower> to <higher>" with a level renamed; unchanged when it names
// neither side.
QString RenamedBreak(const QString &name, const QString &oldName, const QString &newName)
{
    const QString join = PricingStrings::BreakJoin();
    // The split is at the first join text. With B renamed to X, "A to B" becomes "A to X" and "B
    // to C" becomes "X to C"; a side changes only when it equals the old name exactly, so "B2 to
    // C" stays.
    const int at = name.indexOf(join);
    if (at < 0)
        return name;
    QString lower = name.left(at);
    QString higher = name.mid(at + join.size());
    if (lower == oldName)
        lower = newName;
    if (higher == oldName)
        higher = newName;
    return lower + join + higher;
}

} // namespace

// Rows sort by category and then by sequence, so the breaks of a category appear in the order of
// its levels and not by name.
TDataModule_PRICECATEGORYBREAK::TDataModule_PRICECATEGORYBREAK()
    : TTableModule({.table = QStringLiteral("PRICE_CATEGORY_BREAK"),
                    .keyColumn = NameField(),
                    .sortColumns = {SequenceField()},
                    .sortLeadingFields = CategoryField(),
                    .initialIndex = SortIndexName(SequenceField(), 1),
                    .screenCode = ApplicationGlobal::ScreenCodePreferences,
                    .gridColumns = {{.field = NameField(), .caption = PricingStrings::CaptionPriceBreak(), .width = 50},
                                    {.field = CountField(), .caption = PricingStrings::CaptionProductCount(),
                                     .width = 12},
                                    {.field = AmountField(), .caption = PricingStrings::CaptionOrderAmount(),
                                     .width = 12, .requiredDecimals = 2}},
                    .requiredTexts = {{NameField(), PricingStrings::CaptionPriceBreak()}},
                    .deleteQuestion = PricingStrings::DeletePriceBreak(),
                    .masterTable = QStringLiteral("PRICE_CATEGORY"),
                    .masterFields = CategoryField()}),
      DataSetProvider_PriceCategoryBreak(DataSetProvider()),
      ClientDataSet_PriceCategoryBreak(ClientDataSet()),
      DataSource_PriceCategoryBreak(DataSource())
{
}

void TDataModule_PRICECATEGORYBREAK::AttemptPopulate()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("AttemptPopulate")));
    dataset::ClientDataSet &category = TableRegistry::Get(QStringLiteral("PRICE_CATEGORY")).ClientDataSet();
    // Without an open break table, a current category and the level module there is nothing to
    // generate from, and the stored breaks stay untouched.
    if (!ClientDataSet_PriceCategoryBreak.isActive() || !category.isActive() || category.isEmpty()
        || !DataModule_PRICECATEGORYLEVEL)
        return;
    // Refilled at each call, as the levels may have changed since the last one.
    DataModule_PRICECATEGORYLEVEL->PopulateList();
    const QStringList &levels = DataModule_PRICECATEGORYLEVEL->LevelList;
    TraceLine(PricingStrings::LevelCountLine() + QString::number(levels.size()));
    CarryOutPopulation(levels, category.fieldByName(CategoryField())->asInteger());
}

void TDataModule_PRICECATEGORYBREAK::DeleteGenerated()
{
    // The flag is up for this one delete and drops again on leaving, also when the delete throws.
    FlagScope cascading(m_cascading);
    ClientDataSet_PriceCategoryBreak.deleteRecord();
}

void TDataModule_PRICECATEGORYBREAK::CarryOutPopulation(const QStringList &levels, int categoryKey)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("CarryOutPopulation")));
    dataset::ClientDataSet &ds = ClientDataSet_PriceCategoryBreak;
    QStringList pairs;
    // Levels A, B, C give "A to B" and "B to C", with sequences 0 and 1. One level or none gives
    // no pairs, and the loop below then removes every break of the category.
    for (int i = 0; i + 1 < levels.size(); ++i)
        pairs << levels.at(i) + PricingStrings::BreakJoin() + levels.at(i + 1);

    ControlsDisabledScope disabled(ds);
    const dataset::Field *name = ds.fieldByName(NameField());
    // Rows of pairs that no longer exist would go on moving lines to levels
    // that are no longer next to each other.
    ds.first();
    // A delete brings the following row under the cursor, so next is called only for rows that
    // stay; calling it after a delete would skip one. Rows of other categories are passed over.
    while (!ds.eof()) {
        if (ds.fieldByName(CategoryField())->asInteger() == categoryKey && !pairs.contains(name->asString()))
            DeleteGenerated();
        else
            ds.next();
    }
    // The loop runs over the pairs and locates each row afresh, since posting a new sequence can
    // move a row within the sort order. A row that is found keeps its count and amount; at most
    // its sequence changes.
    for (int i = 0; i < pairs.size(); ++i) {
        if (ds.locate(CategoryField() + QLatin1Char(';') + NameField(), QVariantList{categoryKey, pairs.at(i)})) {
            // The null test matters for pair 0, where a missing sequence read as the integer 0
            // would pass for the right one. Rows already in place are not posted again.
            if (ds.fieldByName(SequenceField())->asInteger() == i && !ds.fieldByName(SequenceField())->isNull())
                continue;
            ds.edit();
            ds.fieldByName(SequenceField())->setAsInteger(i);
            ds.post();
            continue;
        }
        // A new pair starts with both limits at zero, for the user to fill in.
        ds.insert();
        ds.fieldByName(CategoryField())->setAsInteger(categoryKey);
        ds.fieldByName(SequenceField())->setAsInteger(i);
        ds.fieldByName(NameField())->setAsString(pairs.at(i));
        ds.fieldByName(CountField())->setAsInteger(0);
        ds.fieldByName(AmountField())->setAsFloat(0.0);
        ds.post();
    }
    ds.first();
}

// Renames the breaks in place, so they keep the count and amount the user entered. Both neighbours
// of a level can be affected: for A, B, C with B renamed, two rows change.
void TDataModule_PRICECATEGORYBREAK::RenameLevel(int categoryKey, const QString &oldName, const QString &newName)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("RenameLevel")));
    dataset::ClientDataSet &ds = ClientDataSet_PriceCategoryBreak;
    // Held in an optional so that the table can be opened inside the flag's block and still stay
    // open until the method ends.
    std::optional<OpenForWorkScope> open;
    {
        // Opened for the rename only: no generation from the new names.
        FlagScope renaming(m_renaming);
        open.emplace(*this);
    }
    ControlsDisabledScope disabled(ds);
    const dataset::Field *name = ds.fieldByName(NameField());
    // The names are collected before anything is changed, because deleting and renaming rows
    // during the scan would move the cursor under it.
    QStringList renamed;
    for (ds.first(); !ds.eof(); ds.next())
        if (ds.fieldByName(CategoryField())->asInteger() == categoryKey
            && RenamedBreak(name->asString(), oldName, newName) != name->asString())
            renamed << name->asString();
    for (const QString &before : renamed) {
        const QString after = RenamedBreak(before, oldName, newName);
        // A row already named like that is left over from an earlier pair;
        // the renamed row is the pair now.
        if (ds.locate(CategoryField() + QLatin1Char(';') + NameField(), QVariantList{categoryKey, after}))
            DeleteGenerated();
        // Located again by the old name, as the search and delete above may have left the cursor
        // on another row.
        if (!ds.locate(CategoryField() + QLatin1Char(';') + NameField(), QVariantList{categoryKey, before}))
            continue;
        ds.edit();
        ds.fieldByName(NameField())->setAsString(after);
        ds.post();
    }
}

void TDataModule_PRICECATEGORYBREAK::ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet)
{
    // The flag keeps RenameLevel's own opening from generating breaks while the rows still carry
    // the old level name.
    if (WindowShowsTable() && !m_renaming)
        AttemptPopulate();
    TTableModule::ClientDataSetAfterOpen(dataSet);
}

void TDataModule_PRICECATEGORYBREAK::ClientDataSetAfterInsert(dataset::ClientDataSet &)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("AfterInsert")));
    // The focus moves only for an insert made through the navigator, so that rows inserted by the
    // generation leave it where it is.
    if (NavigatorAction && Window())
        Window()->FocusField(NameField());
}

void TDataModule_PRICECATEGORYBREAK::ClientDataSetAfterEdit(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("AfterEdit")));
    // Edits follow the same focus rule as inserts, which also covers the renumbering and renaming
    // edits made here.
    ClientDataSetAfterInsert(dataSet);
}

void TDataModule_PRICECATEGORYBREAK::ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                                            dataset::DataAction &action)
{
    // Logged before the base handling, which decides the action.
    TraceLine(PricingStrings::PostErrorLine() + error.message());
    TTableModule::ClientDataSetPostError(dataSet, error, action);
}
