// Product categories and their makeup against real embedded databases in
// both data stores: the name rules, the makeup's uniqueness and vocabulary,
// the drop-down following the category, a category's makeup going with it,
// and a category with makeup kept from being renamed.
#include "plantsfixture.h"
#include "prefstests.h"
#include "tablemodules/fakewindow.h"

#include "global/applicationglobal.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "settings/datamodule_productcategory.h"
#include "settings/datamodule_productmakeup.h"
#include "support/scriptedprompt.h"

#include <QtTest>

using namespace plantstests;
using testsupport::ScriptedPrompt;

namespace {

// Keys 1 and 4 share the name Plant, and key 3 differs from them only in letter case, so the tests
// can tell a rule tied to the name from one tied to the key. The counter stands at 5, the first
// key not taken, which is why a new category is expected as 5.
const QStringList Catalogue = {"insert into product_category values (1, 'Plant')",
                               "insert into product_category values (2, 'Item')",
                               "insert into product_category values (3, 'plant')",
                               "insert into product_category values (4, 'Plant')",
                               "insert into auto_increment values ('PRODUCT_CATEGORY', 5)",
                               "insert into product_makeup values (1, 1, 'Botanical Name')",
                               "insert into product_makeup values (1, 2, 'Size')",
                               "insert into product_makeup values (2, 1, 'Name')"};

dataset::ClientDataSet &Categories() { return DataModule_PRODUCTCATEGORY->ClientDataSet_ProductCategory; }
dataset::ClientDataSet &Makeup() { return DataModule_PRODUCTMAKEUP->ClientDataSet_ProductMakeup; }

// The Preferences window's makeup page as the modules see it.
struct MakeupPage {
    tablemodules::FakeWindow categoryWindow{&DataModule_PRODUCTCATEGORY->DataSource_ProductCategory};
    tablemodules::FakeWindow makeupWindow{&DataModule_PRODUCTMAKEUP->DataSource_ProductMakeup};
    QStringList dropDown;

    // Windows and callback are set before the data sets open, so what the modules report while
    // opening already arrives here. AttemptPopulate comes last, once both sets are open, and
    // dropDown is expected to be filled when the constructor returns.
    MakeupPage()
    {
        ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePreferences;
        DataModule_PRODUCTCATEGORY->SetWindow(&categoryWindow);
        DataModule_PRODUCTMAKEUP->SetWindow(&makeupWindow);
        DataModule_PRODUCTMAKEUP->MakeupListChanged = [this](const QStringList &list) { dropDown = list; };
        DataModule_PRODUCTCATEGORY->DataSetOpen();
        DataModule_PRODUCTMAKEUP->DataSetOpen();
        DataModule_PRODUCTMAKEUP->AttemptPopulate();
    }
    ~MakeupPage()
    {
        // The callback captures this page, so it goes first, before closing the sets could call
        // it. The sets close in the reverse of their opening order, and the windows are detached
        // before the members behind those pointers are destroyed.
        DataModule_PRODUCTMAKEUP->MakeupListChanged = nullptr;
        DataModule_PRODUCTMAKEUP->DataSetClose();
        DataModule_PRODUCTCATEGORY->DataSetClose();
        DataModule_PRODUCTMAKEUP->SetWindow(nullptr);
        DataModule_PRODUCTCATEGORY->SetWindow(nullptr);
    }
};

void GoToCategory(int key)
{
    // A failing QVERIFY returns from this helper only; the failure is recorded, but the calling
    // test carries on at its next line.
    QVERIFY(Categories().locate(TDataModule_PRODUCTCATEGORY::KeyField(), key, {}));
}

// The order matters: rows are compared as text joined by bars, so category 1, sequence 2, Size
// reads "1|2|Size".
QStringList MakeupColumns() { return {"product_cat_key", "product_makeup_sequence_key", "product_makeup"}; }

} // namespace

// Qt Test runs each private slot as a test, except initTestCase, cleanup and the _data slots,
// which feed the test of the same name. Q_OBJECT in a .cpp file needs the moc include at the end.
class ProductCategoryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void makeupRules_data();
    void makeupRules();
    void categoryNames_data();
    void categoryNames();
    void dropDownFollowsTheCategory();
    void deletingACategoryDeletesItsMakeup_data();
    void deletingACategoryDeletesItsMakeup();

private:
    PlantsFixture m_fixture;
};

void ProductCategoryTest::initTestCase()
{
    QString reason;
    // Skipping in initTestCase skips every test of the class, so a machine without a usable
    // database reports the reason instead of failures.
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
}

void ProductCategoryTest::cleanup()
{
    // Qt Test calls this after each data row, also when a check has returned early, so no row
    // leaves its databases to the next.
    m_fixture.finish();
}

void ProductCategoryTest::makeupRules_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("sequence");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");   // empty: stored
    const QString duplicate = "A Sequence or Value already exists";
    for (bool briefcase : {false, true}) {
        const char *store = briefcase ? ", briefcase" : ", server";
        // Returns the row with briefcase already streamed in, so the cases below supply the other
        // four columns. The store suffix keeps row names distinct: seven cases in two stores make
        // fourteen rows.
        auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(QString(name) + store)) << briefcase; };
        row("a new attribute, trimmed") << 1 << 3 << "  Grade " << "";
        // Age is still unused, so only sequence 2, held by Size in category 1, can cause the
        // refusal. The next case turns this round with a free sequence and a taken name.
        row("the sequence of another row") << 1 << 2 << "Age" << duplicate;
        row("a name of this category") << 1 << 5 << "Size" << duplicate;
        // Category 4 has no makeup, so its sequence 1 is free; the clash comes from Size under
        // category 1, whose name is also Plant.
        row("a name of another category") << 4 << 1 << "Size" << duplicate;
        row("blank") << 1 << 4 << "   " << "Product Makeup cannot be blank.";
        // Neither the sequence nor the name is taken here, which leaves the category's vocabulary
        // as the only ground for refusal.
        row("not of the category") << 2 << 2 << "Age" << "Age is not a makeup of the product category Item.";
        row("a category in other letters has none") << 3 << 1 << "Age"
                                                    << "Age is not a makeup of the product category plant.";
    }
}

void ProductCategoryTest::makeupRules()
{
    QFETCH(bool, briefcase);
    QFETCH(int, category);
    QFETCH(int, sequence);
    QFETCH(QString, name);
    QFETCH(QString, error);
    m_fixture.prepare(briefcase, Catalogue);
    // Read before the page opens, as the baseline: a refused post must leave exactly these rows.
    QStringList expected = m_fixture.rows("PRODUCT_MAKEUP", MakeupColumns());
    {
        // The inner scope closes the page, and with it both data sets, before the stored rows are
        // read back.
        MakeupPage page;
        GoToCategory(category);
        dataset::ClientDataSet &makeup = Makeup();
        // The category key is never set by the test; the new row must take it from the category
        // made current just before.
        makeup.insert();
        makeup.fieldByName(TDataModule_PRODUCTMAKEUP::SequenceField())->setAsInteger(sequence);
        makeup.fieldByName(TDataModule_PRODUCTMAKEUP::NameField())->setAsString(name);
        QCOMPARE(ErrorOf([&] { makeup.post(); }), error);
        if (!error.isEmpty()) {
            // Nothing written; the row waits to be mended.
            QCOMPARE(makeup.state(), dataset::dsInsert);
            // Focus is expected on the name even when the sequence is what clashed.
            QCOMPARE(page.makeupWindow.focused.value(0), TDataModule_PRODUCTMAKEUP::NameField());
            makeup.cancel();
        } else {
            expected << QStringLiteral("%1|%2|%3").arg(category).arg(sequence).arg(name.trimmed());
            // The appended "1|3|Grade" stands after "2|1|Name" until the sort moves it to where
            // the fixture's sorted rows have it.
            expected.sort();
        }
    }
    QCOMPARE(m_fixture.rows("PRODUCT_MAKEUP", MakeupColumns()), expected);
}

void ProductCategoryTest::categoryNames_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<int>("category");   // 0: a new one
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("stored");   // key|name after the post
    for (bool briefcase : {false, true}) {
        const char *store = briefcase ? ", briefcase" : ", server";
        auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(QString(name) + store)) << briefcase; };
        row("new, trimmed, key from the counter") << 0 << " Bulbs  " << "" << "5|Bulbs";
        row("new, blank") << 0 << "  " << "Product Category cannot be blank." << "";
        // Key 3 has no makeup in the catalogue, so nothing holds its name in place.
        row("renaming one without makeup") << 3 << "Tools" << "" << "3|Tools";
        row("renaming one with makeup") << 1 << "Plants"
            << "The product category Plant has its makeup entered and cannot be renamed. Delete its makeup first."
            << "1|Plant";
        // Trimmed, the name equals the stored one, so this does not count as a rename although
        // category 1 has makeup.
        row("blanks around the same name") << 1 << " Plant " << "" << "1|Plant";
    }
}

void ProductCategoryTest::categoryNames()
{
    QFETCH(bool, briefcase);
    QFETCH(int, category);
    QFETCH(QString, name);
    QFETCH(QString, error);
    QFETCH(QString, stored);
    m_fixture.prepare(briefcase, Catalogue);
    {
        MakeupPage page;
        dataset::ClientDataSet &categories = Categories();
        if (category == 0) {
            categories.insert();
        } else {
            GoToCategory(category);
            categories.edit();
        }
        categories.fieldByName(TDataModule_PRODUCTCATEGORY::NameField())->setAsString(name);
        QCOMPARE(ErrorOf([&] { categories.post(); }), error);
        if (!error.isEmpty()) {
            // A refused post keeps the record open: dsInsert for a new category, dsEdit for an
            // existing one.
            QVERIFY(categories.state() == dataset::dsInsert || categories.state() == dataset::dsEdit);
            categories.cancel();
        }
    }
    const QStringList rows = m_fixture.rows("PRODUCT_CATEGORY", {"product_cat_key", "product_cat"});
    // Only the Bulbs case adds a row to the four of the catalogue; the blank new name has no
    // stored text, so this count is its whole check.
    QCOMPARE(rows.size(), stored.startsWith("5|") ? 5 : 4);
    if (!stored.isEmpty())
        QVERIFY2(rows.contains(stored), qPrintable(rows.join(", ")));
}

void ProductCategoryTest::dropDownFollowsTheCategory()
{
    m_fixture.prepare(false, Catalogue);
    MakeupPage page;
    const QStringList plant = {"Age", "Botanical Name", "Grade", "Size", "Source Region"};
    // No category has been chosen yet, so this checks the list delivered while the page was built.
    // Botanical Name and Size are in it although category 1 already uses them.
    QCOMPARE(page.dropDown, plant);
    const struct {
        int key;
        // The list is what the category may have, makeup what it has. The steps pass through the
        // empty category 3 and return to 1, so the list must both empty and refill.
        QStringList list;
        QStringList makeup;
    } steps[] = {{2, {"Name"}, {"Name"}}, {3, {}, {}}, {1, plant, {"Botanical Name", "Size"}}};
    for (const auto &step : steps) {
        GoToCategory(step.key);
        QCOMPARE(page.dropDown, step.list);
        QStringList shown;
        for (Makeup().first(); !Makeup().eof(); Makeup().next())
            shown << Makeup().fieldByName(TDataModule_PRODUCTMAKEUP::NameField())->asString();
        QCOMPARE(shown, step.makeup);
    }
    QCOMPARE(Makeup().fieldByName(TDataModule_PRODUCTMAKEUP::SequenceField())->displayLabel(), QString("Sequence"));
    QCOMPARE(Categories().fieldByName(TDataModule_PRODUCTCATEGORY::NameField())->displayLabel(), QString("Value"));
}

void ProductCategoryTest::deletingACategoryDeletesItsMakeup_data()
{
    AddDataStoreRows();
}

void ProductCategoryTest::deletingACategoryDeletesItsMakeup()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, Catalogue);
    {
        MakeupPage page;
        ScriptedPrompt prompt;
        // Answers are used in order: the first delete is refused, the second confirmed.
        prompt.answer(false);
        prompt.answer(true);
        GoToCategory(1);
        QCOMPARE(ErrorOf([] { Categories().deleteRecord(); }), QString("<abort>"));   // Cancel: nothing goes
        QCOMPARE(Categories().recordCount(), 4);
        // No new move to category 1 is needed, as the cancelled delete must leave it current.
        Categories().deleteRecord();
        QCOMPARE(prompt.texts(), (QStringList{"Delete Product Category?", "Delete Product Category?"}));
    }
    // The Plant still listed is key 4; sharing a name with the deleted category must not take it
    // along.
    QCOMPARE(m_fixture.rows("PRODUCT_CATEGORY", {"product_cat"}), (QStringList{"Item", "Plant", "plant"}));
    QCOMPARE(m_fixture.rows("PRODUCT_MAKEUP", MakeupColumns()), QStringList{"2|1|Name"});

    // Its attributes are free again for a new Plant category.
    m_fixture.reopen();
    {
        MakeupPage page;
        GoToCategory(4);
        QCOMPARE(page.dropDown.size(), 5);
        Makeup().insert();
        Makeup().fieldByName(TDataModule_PRODUCTMAKEUP::SequenceField())->setAsInteger(1);
        // makeupRules has this same row, category 4 with sequence 1 and Size, refused while
        // category 1 still holds the name.
        Makeup().fieldByName(TDataModule_PRODUCTMAKEUP::NameField())->setAsString("Size");
        Makeup().post();
    }
    QCOMPARE(m_fixture.rows("PRODUCT_MAKEUP", MakeupColumns()), (QStringList{"2|1|Name", "4|1|Size"}));
}

int runProductCategoryTests(int argc, char **argv)
{
    ProductCategoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_productcategory.moc"
