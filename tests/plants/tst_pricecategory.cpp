// Price categories, levels and breaks against real embedded databases:
// break generation from the levels (pairs keep their thresholds through
// renames and removals), the level rules, categories that plants name, the
// cascade of a category delete and the lists.
#include "plantsfixture.h"
#include "tablemodules/fakewindow.h"
#include "plantstests.h"

#include "global/applicationglobal.h"
#include "platform/core/exception.h"
#include "pricing/datamodule_pricecategory.h"
#include "pricing/datamodule_pricecategorybreak.h"
#include "pricing/datamodule_pricecategorylevel.h"
#include "support/scriptedprompt.h"

#include <QtTest>

using namespace plantstests;
using testsupport::ScriptedPrompt;

namespace {

// Trees (1) with the levels given, Shrubs (2) with the one level Retail.
QStringList Categories(const QStringList &levels, const QStringList &breaks)
{
    // The keys are fixed by hand, so the counter row is set to 3, past both of them. Shrubs holds
    // a single level and so has no pair unless a test adds a second one.
    QStringList sql = {"insert into price_category values (1, 'Trees')",
                       "insert into price_category values (2, 'Shrubs')",
                       "insert into price_category_level values (2, 1, 'Retail')",
                       "insert into auto_increment values ('PRICE_CATEGORY', 3)"};
    // Level sequences start at 1 because of the pre-increment, while the break rows passed in
    // carry their own sequence, starting at 0. Names go into the SQL text unescaped, so they must
    // not contain a single quote.
    int sequence = 0;
    for (const QString &level : levels)
        sql << QStringLiteral("insert into price_category_level values (1, %1, '%2')").arg(++sequence).arg(level);
    // A row is sequence:name:count with an optional fourth part that defaults to 0. "0:A to B:10"
    // becomes the values (1, 0, 'A to B', 10, 0). The first three parts are read with at(), so
    // they must be there, and a name cannot contain a colon.
    for (const QString &row : breaks) {
        const QStringList parts = row.split(QLatin1Char(':'));
        sql << QStringLiteral("insert into price_category_break values (1, %1, '%2', %3, %4)")
                   .arg(parts.at(0), parts.at(1), parts.at(2), parts.value(3, QStringLiteral("0")));
    }
    return sql;
}

// The screen code is set before anything opens, and the category opens before its detail, because
// the levels and breaks shown are those of the current category.
void openPreferencesOn(TTableModule &detail)
{
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePreferences;
    DataModule_PRICECATEGORY->DataSetOpen();
    detail.DataSetOpen();
}

} // namespace

// QtTest runs the private slots in order and feeds each test from the slot of the same name ending
// in _data. Each test starts with prepare() on the shared fixture, which takes the store to use
// and the SQL that fills it, so no test relies on the rows of another.
class PriceCategoryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void breakGeneration_data();
    void breakGeneration();
    void generationFollowsTheCategory();
    void levelRules_data();
    void levelRules();
    void categoryThatPlantsName();
    void deletingACategoryDeletesItsLevelsAndBreaks_data();
    void deletingACategoryDeletesItsLevelsAndBreaks();
    void listsAndLookup();

private:
    PlantsFixture m_fixture;
};

void PriceCategoryTest::initTestCase()
{
    QString reason;
    // A skip in initTestCase() skips the whole class, so a machine that cannot run the databases
    // reports the given reason instead of failures.
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
}

void PriceCategoryTest::cleanup()
{
    // QtTest calls this after each data row, also when a failed check made the test return early,
    // so the next prepare() always follows a finish().
    m_fixture.finish();
}

void PriceCategoryTest::breakGeneration_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<QStringList>("breaks");   // sequence:name:count
    // The action is split at spaces: "rename old new", "delete name" or "insert sequence name".
    // Level names used here must therefore be single words. An empty action goes straight to the
    // generation.
    QTest::addColumn<QString>("action");       // on the levels of Trees before the Price Split page opens
    QTest::addColumn<QStringList>("expected"); // category|sequence|name|count

    const QStringList abc = {"A", "B", "C"};
    // The two counts differ so that the result shows which pair a threshold came from.
    const QStringList set = {"0:A to B:10", "1:B to C:50"};
    QTest::newRow("three levels, two new pairs") << false << abc << QStringList{} << ""
                                                 << QStringList{"1|0|A to B|0", "1|1|B to C|0"};
    // A pair needs two neighbouring levels, so n levels give n - 1 rows. With one level nothing is
    // left to generate, and the stored row has to be removed.
    QTest::newRow("one level: no pair, a stale row goes") << false << QStringList{"A"} << QStringList{"0:A to B:10"}
                                                          << "" << QStringList{};
    QTest::newRow("no level") << true << QStringList{} << QStringList{} << "" << QStringList{};
    QTest::newRow("unchanged levels keep their thresholds") << true << abc << set << ""
                                                            << QStringList{"1|0|A to B|10", "1|1|B to C|50"};
    // Neither "A to X" nor "X to C" matches a stored name, so comparing names during generation
    // alone would yield 0 and 0 here instead of 10 and 50.
    QTest::newRow("renaming B keeps the thresholds, server") << false << abc << set << "rename B X"
                                                             << QStringList{"1|0|A to X|10", "1|1|X to C|50"};
    QTest::newRow("renaming B keeps the thresholds, briefcase") << true << abc << set << "rename B X"
                                                                << QStringList{"1|0|A to X|10", "1|1|X to C|50"};
    QTest::newRow("removing C drops its pair") << false << abc << set << "delete C"
                                               << QStringList{"1|0|A to B|10"};
    // Its thresholds stay with B to C, which moves to the front.
    QTest::newRow("removing A, server") << false << abc << set << "delete A" << QStringList{"1|0|B to C|50"};
    // B to C moves from sequence 1 to 0 and must bring its 50 along. Matching by position would
    // give it the 10 of the removed A to B.
    QTest::newRow("removing A, briefcase") << true << abc << set << "delete A" << QStringList{"1|0|B to C|50"};
    // Only the pair at sequence 1 is stored. The missing one is added in front of it with a count
    // of 0, and the stored 50 is left alone.
    QTest::newRow("a deleted row comes back with no thresholds") << true << abc << QStringList{"1:B to C:50"} << ""
                                                                 << QStringList{"1|0|A to B|0", "1|1|B to C|50"};
    // A and C have sequences 1 and 2, so Z at 0 sorts before them. The pair A to C shifts from 0
    // to 1 and keeps its 10.
    QTest::newRow("a new first level: the old pair keeps its thresholds")
        << false << QStringList{"A", "C"} << QStringList{"0:A to C:10"} << "insert 0 Z"
        << QStringList{"1|0|Z to A|0", "1|1|A to C|10"};
}

void PriceCategoryTest::breakGeneration()
{
    QFETCH(bool, briefcase);
    QFETCH(QStringList, levels);
    QFETCH(QStringList, breaks);
    QFETCH(QString, action);
    QFETCH(QStringList, expected);
    m_fixture.prepare(briefcase, Categories(levels, breaks));

    // The change is made through the level module and not by SQL, so whatever the module does when
    // a level is posted or deleted takes part in the test.
    if (!action.isEmpty()) {
        // The Price Level page.
        openPreferencesOn(*DataModule_PRICECATEGORYLEVEL);
        dataset::ClientDataSet &ds = DataModule_PRICECATEGORYLEVEL->ClientDataSet_PriceCategoryLevel;
        const QStringList words = action.split(QLatin1Char(' '));
        ScriptedPrompt prompt;
        if (words.at(0) == QLatin1String("rename")) {
            QVERIFY(ds.locate("price_cat_level", words.at(1)));
            ds.edit();
            ds.fieldByName("price_cat_level")->setAsString(words.at(2));
            ds.post();
        } else if (words.at(0) == QLatin1String("delete")) {
            QVERIFY(ds.locate("price_cat_level", words.at(1)));
            // The answer must be queued first, since the question comes up inside deleteRecord().
            prompt.answer(true);
            ds.deleteRecord();
            QCOMPARE(prompt.texts(), QStringList{"Delete Price Level?"});
        } else {
            ds.append();
            ds.fieldByName("price_cat_level_sequence_key")->setAsInteger(words.at(1).toInt());
            ds.fieldByName("price_cat_level")->setAsString(words.at(2));
            ds.post();
        }
        // Both lists are closed, detail first, so that the next step opens them afresh. It also
        // means that a level list found open at the end could only have been left so by the
        // generation.
        DataModule_PRICECATEGORYLEVEL->DataSetClose();
        DataModule_PRICECATEGORY->DataSetClose();
    }

    // The Price Split page: opening the breaks generates them.
    openPreferencesOn(*DataModule_PRICECATEGORYBREAK);
    // The stored table is compared, not the open dataset. Shrubs must not appear, as its one level
    // makes no pair.
    QCOMPARE(m_fixture.rows("PRICE_CATEGORY_BREAK", {"price_cat_key", "price_cat_break_sequence_key",
                                                     "price_cat_break", "price_cat_break_by_count"}),
             expected);
    // The level list is closed again.
    QVERIFY(!DataModule_PRICECATEGORYLEVEL->ClientDataSet().isActive());
}

void PriceCategoryTest::generationFollowsTheCategory()
{
    // Trade gives Shrubs a second level, so both categories have a pair to generate.
    m_fixture.prepare(false, Categories({"A", "B"}, {}) << "insert into price_category_level values (2, 2, 'Trade')");
    openPreferencesOn(*DataModule_PRICECATEGORYBREAK);
    dataset::ClientDataSet &breaks = DataModule_PRICECATEGORYBREAK->ClientDataSet_PriceCategoryBreak;
    // Opening generates for the current category, Trees, and shows one row although Shrubs could
    // have one too.
    QCOMPARE(breaks.recordCount(), 1);
    QCOMPARE(breaks.fieldByName("price_cat_break")->displayLabel(), QStringLiteral("Price Break"));
    QCOMPARE(breaks.fieldByName("price_cat_break_by_amount")->displayLabel(), QStringLiteral("Order Amount"));
    QVERIFY(breaks.fieldByName("price_cat_break_by_amount")->isVisible());
    QVERIFY(!breaks.fieldByName("price_cat_break_sequence_key")->isVisible());

    // Moving to another category on the Price Split page generates its rows.
    tablemodules::FakeWindow page(&DataModule_PRICECATEGORYBREAK->DataSource());
    DataModule_PRICECATEGORYBREAK->SetWindow(&page);
    // The last category is Shrubs. The breaks are not reopened by the test, so their new content
    // comes from the move itself.
    DataModule_PRICECATEGORY->ClientDataSet().last();
    QCOMPARE(breaks.recordCount(), 1);
    QCOMPARE(breaks.fieldByName("price_cat_break")->asString(), QStringLiteral("Retail to Trade"));
    // The page is a local object while the module is global, so it is detached before it goes out
    // of scope.
    DataModule_PRICECATEGORYBREAK->SetWindow(nullptr);
    // The row of Trees is still stored after the move: generating for one category leaves the
    // others' rows in place.
    QCOMPARE(m_fixture.rows("PRICE_CATEGORY_BREAK", {"price_cat_key", "price_cat_break"}),
             (QStringList{"1|A to B", "2|Retail to Trade"}));
}

void PriceCategoryTest::levelRules_data()
{
    // An empty error means that the post must succeed. Sequence 5 is free in Trees, so in those
    // rows only the name can be refused.
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<int>("sequence");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    const QString exists = QStringLiteral("A Sequence or Value already exists");
    QTest::newRow("a name joining two names") << false << 5 << "Up to 10"
        << "Price Level \"Up to 10\" cannot contain \" to \": the price breaks join level names with it.";
    const QString edge = QStringLiteral("Price Level \"%1\" cannot begin or end with the word \"to\": the price "
                                        "breaks join level names with \" to \".");
    // Joined with a next level X this would read "Up to to X", which splits equally well into "Up"
    // and "to X" or "Up to" and "X".
    QTest::newRow("a name ending with the word to") << true << 5 << "Up to" << edge.arg("Up to");
    QTest::newRow("a name beginning with the word to") << false << 5 << "To go" << edge.arg("To go");
    QTest::newRow("the word to alone") << false << 5 << "to" << edge.arg("to");
    QTest::newRow("a join in capitals") << false << 5 << "Up TO 10"
        << "Price Level \"Up TO 10\" cannot contain \" to \": the price breaks join level names with it.";
    // Tomato both begins and ends with the letters "to", yet it is accepted: the rule looks at
    // whole words.
    QTest::newRow("to inside a word") << false << 5 << "Tomato" << "";
    // Level names are unique across categories and regardless of case: Retail belongs to Shrubs,
    // and the new level goes to Trees.
    QTest::newRow("a name of another category, server") << false << 5 << "RETAIL" << exists;
    QTest::newRow("a name of another category, briefcase") << true << 5 << "retail" << exists;
    // Sequence 1 is taken by A in Trees. Sequences are unique within a category only, as Retail
    // has 1 in Shrubs as well.
    QTest::newRow("a sequence taken") << true << 1 << "Wholesale" << exists;
    QTest::newRow("a new level") << false << 5 << "Wholesale" << "";
}

void PriceCategoryTest::levelRules()
{
    QFETCH(bool, briefcase);
    QFETCH(int, sequence);
    QFETCH(QString, name);
    QFETCH(QString, error);
    m_fixture.prepare(briefcase, Categories({"A"}, {}));
    openPreferencesOn(*DataModule_PRICECATEGORYLEVEL);
    tablemodules::FakeWindow page(&DataModule_PRICECATEGORYLEVEL->DataSource());
    DataModule_PRICECATEGORYLEVEL->SetWindow(&page);
    dataset::ClientDataSet &ds = DataModule_PRICECATEGORYLEVEL->ClientDataSet_PriceCategoryLevel;
    ds.append();
    ds.fieldByName("price_cat_level_sequence_key")->setAsInteger(sequence);
    ds.fieldByName("price_cat_level")->setAsString(name);
    // ErrorOf() gives an empty text when nothing is thrown, so one comparison covers both accepted
    // and refused levels.
    QCOMPARE(ErrorOf([&] { ds.post(); }), error);
    if (!error.isEmpty()) {
        // A refused post keeps the new record pending, so the user can correct it. The focus goes
        // to the name, even when the sequence is what clashes.
        QCOMPARE(ds.state(), dataset::dsInsert);
        QCOMPARE(page.focused.value(0), QStringLiteral("price_cat_level"));
        ds.cancel();
    }
    DataModule_PRICECATEGORYLEVEL->SetWindow(nullptr);
    // The test never sets the category key, so the leading 1 of the new row shows that the module
    // took it from the current category.
    const QStringList stored = error.isEmpty() ? QStringList{"1|A", "1|" + name, "2|Retail"}
                                               : QStringList{"1|A", "2|Retail"};
    QCOMPARE(m_fixture.rows("PRICE_CATEGORY_LEVEL", {"price_cat_key", "price_cat_level"}), stored);
}

void PriceCategoryTest::categoryThatPlantsName()
{
    // The plant refers to the category by name, not by key, and in other capitals. It must still
    // count as a use of Trees.
    m_fixture.prepare(false, Categories({"A"}, {}) << "insert into plant (plant_key, plant_latin_name, "
                                                      "plant_price_category) values (1, 'Acer rubrum', 'TREES')");
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePreferences;
    DataModule_PRICECATEGORY->DataSetOpen();
    dataset::ClientDataSet &ds = DataModule_PRICECATEGORY->ClientDataSet_PriceCategory;
    QVERIFY(ds.locate("price_cat", "Trees"));
    ScriptedPrompt prompt;
    // The refusal is shown as a prompt and the delete then ends in a silent abort, which ErrorOf()
    // reports as "<abort>". No answer is queued.
    QCOMPARE(ErrorOf([&] { ds.deleteRecord(); }), QStringLiteral("<abort>"));
    QCOMPARE(prompt.texts(), QStringList{"Price Category Trees cannot be deleted because \"Plant\" records are based on it."});

    ds.edit();
    ds.fieldByName("price_cat")->setAsString("Big trees");
    // Unlike the delete, the rename puts its text in the exception. The message names the stored
    // Trees, not the new name, and the record stays in edit state until it is cancelled.
    QCOMPARE(ErrorOf([&] { ds.post(); }),
             QStringLiteral("Price Category Trees cannot be renamed because \"Plant\" records are based on it."));
    QCOMPARE(ds.state(), dataset::dsEdit);
    ds.cancel();
    QCOMPARE(m_fixture.rows("PRICE_CATEGORY", {"price_cat"}), (QStringList{"Shrubs", "Trees"}));
}

void PriceCategoryTest::deletingACategoryDeletesItsLevelsAndBreaks_data()
{
    AddDataStoreRows();
}

void PriceCategoryTest::deletingACategoryDeletesItsLevelsAndBreaks()
{
    QFETCH(bool, briefcase);
    // Shrubs gets levels and a break of its own, so a cascade that reached beyond the deleted key
    // would show.
    m_fixture.prepare(briefcase, Categories({"A", "B"}, {"0:A to B:10"})
                                     << "insert into price_category_level values (2, 2, 'Trade')"
                                     << "insert into price_category_break values (2, 0, 'Retail to Trade', 5, 0)");
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePreferences;
    DataModule_PRICECATEGORY->DataSetOpen();
    dataset::ClientDataSet &ds = DataModule_PRICECATEGORY->ClientDataSet_PriceCategory;
    QVERIFY(ds.locate("price_cat", "Trees"));
    ScriptedPrompt prompt;
    prompt.answer(true);
    ds.deleteRecord();
    // One question covers the category and its details; the levels and breaks going with it ask
    // nothing further.
    QCOMPARE(prompt.texts(), QStringList{"Delete Price Category?"});
    QCOMPARE(m_fixture.rows("PRICE_CATEGORY", {"price_cat"}), QStringList{"Shrubs"});
    QCOMPARE(m_fixture.rows("PRICE_CATEGORY_LEVEL", {"price_cat_level"}), (QStringList{"Retail", "Trade"}));
    QCOMPARE(m_fixture.rows("PRICE_CATEGORY_BREAK", {"price_cat_break"}), QStringList{"Retail to Trade"});
}

void PriceCategoryTest::listsAndLookup()
{
    m_fixture.prepare(false, Categories({"B", "A"}, {}));
    TDataModule_PRICECATEGORY &category = *DataModule_PRICECATEGORY;
    // The list is filled while the dataset is closed, and the dataset must be closed again
    // afterwards. Trees comes before Shrubs, so the order is not alphabetical.
    category.PopulateList();
    QCOMPARE(category.CategoryList, (QStringList{"Trees", "Shrubs"}));
    QVERIFY(!category.ClientDataSet().isActive());

    category.DataSetOpen();
    // This time the dataset was open already, and filling the list must leave it open.
    category.PopulateList();
    QVERIFY(category.ClientDataSet().isActive());
    QVERIFY(category.SetPriceCatagoryByCatagoryName("shrubs"));
    QCOMPARE(category.ClientDataSet().fieldByName("price_cat_key")->asInteger(), 2);
    // A failed lookup returns false and leaves the cursor on Shrubs, where the lookup before it,
    // which ignores case, had put it.
    QVERIFY(!category.SetPriceCatagoryByCatagoryName("Hedges"));
    QCOMPARE(category.ClientDataSet().fieldByName("price_cat_key")->asInteger(), 2);

    QVERIFY(category.SetPriceCatagoryByCatagoryName("Trees"));
    // The level list covers the current category, so Retail is absent, and it follows the
    // sequence: B has 1 and A has 2. Unlike the category's, this PopulateList() leaves the dataset
    // closed even though it was open before.
    DataModule_PRICECATEGORYLEVEL->DataSetOpen();
    DataModule_PRICECATEGORYLEVEL->PopulateList();
    QCOMPARE(DataModule_PRICECATEGORYLEVEL->LevelList, (QStringList{"B", "A"}));
    QVERIFY(!DataModule_PRICECATEGORYLEVEL->ClientDataSet().isActive());
}

int runPriceCategoryTests(int argc, char **argv)
{
    // The result is the value of qExec(), which is 0 when no test failed.
    PriceCategoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pricecategory.moc"
