// The table-module contract on the vendor tables: captions only for the
// entity's window, sort indexes, keys from the counter, the duplicate-key
// text, the questions before close, cancel and delete, the cascade in
// briefcase mode, and what an open window is told.
#include "allmodules.h"
#include "fakewindow.h"
#include "fixture.h"
#include "tablemodulestests.h"

#include "app/datamodule_applicationnotes.h"
#include "global/applicationglobal.h"
#include "data/datamodule_autoincrement.h"
#include "data/datamodule_briefcasecontainer.h"
#include "data/datamodule_database.h"
#include "parties/datamodule_vendor.h"
#include "parties/datamodule_vendoraddress.h"
#include "settings/datamodule_vendoruser.h"
#include "support/scriptedprompt.h"

#include <QFile>
#include <QtTest>

using namespace tablemodules;
using testsupport::ScriptedPrompt;

namespace {

// Gives one "name=label/width" text per visible field, in the order of ds.fields(). Names are
// lowercased, so the expected lists do not depend on the case in which the dataset reports them. A
// dataset whose fields are all hidden gives an empty list.
QStringList visibleFields(dataset::ClientDataSet &ds)
{
    QStringList out;
    for (const auto &field : ds.fields())
        if (field->isVisible())
            out << field->fieldName().toLower() + "=" + field->displayLabel() + "/"
                    + QString::number(field->displayWidth());
    return out;
}

// The key values a table module's dataset shows, in its order.
QList<int> keys(TTableModule &module, const QString &field)
{
    QList<int> out;
    dataset::ClientDataSet &ds = module.ClientDataSet();
    // A dataset the caller already opened is read as it stands, with its current sort index, and
    // left open. A closed one is opened for the read and closed again, which makes the result a
    // check of what was stored, since opening loads the rows afresh.
    const bool wasOpen = ds.isActive();
    if (!wasOpen)
        module.DataSetOpen();
    // The walk ends at eof and the cursor is not put back, so a caller with an open dataset must
    // reposition before relying on the current record.
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.fieldByName(field)->asInteger();
    if (!wasOpen)
        module.DataSetClose();
    return out;
}

} // namespace

// The fixture is built once for the run, while the modules are rebuilt for every test by init()
// and dropped by cleanup(). A test calls prepare() before it touches a module, because prepare()
// inserts the rows and selects the mode.
class TableModuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void captionsOnlyForTheEntityWindow();
    void sortIndexes();
    void newRowsTakeCounterKeys_data();
    void newRowsTakeCounterKeys();
    void closingWithAnUnpostedEdit_data();
    void closingWithAnUnpostedEdit();
    void cancelQuestion_data();
    void cancelQuestion();
    void deleteRemovesDependants_data();
    void deleteRemovesDependants();
    void windowIsToldTheState();
    void notesWithoutTheirFile();

private:
    // Two vendors with addresses and user fields; server or briefcase mode.
    void prepare(bool briefcase);

    std::unique_ptr<DatabaseFixture> m_fixture;
    // Declared after m_fixture, so the modules are destroyed first if both are still alive when
    // the test object goes.
    std::unique_ptr<AllTableModules> m_modules;
};

void TableModuleTest::initTestCase()
{
    m_fixture = std::make_unique<DatabaseFixture>();
}

void TableModuleTest::init()
{
    QString reason;
    // A database that cannot be reset skips the test with its reason instead of reporting a
    // failure.
    if (!m_fixture->reset(&reason))
        QSKIP(qPrintable(reason));
    m_modules = std::make_unique<AllTableModules>();
    // The active screen code is global, so it is set before every test and again in cleanup(); a
    // test that switches it cannot influence the next one.
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeMain;
}

void TableModuleTest::cleanup()
{
    // The FakeWindow objects are locals of the test functions and are gone by now. The modules
    // must drop their pointers before they are destroyed, or closing a dataset might still address
    // a dead window. The casts give both entries one type, which the braced list needs.
    for (TTableModule *module : {static_cast<TTableModule *>(DataModule_VENDOR),
                                 static_cast<TTableModule *>(DataModule_VENDORADDRESS)})
        if (module)
            module->SetWindow(nullptr);
    // The modules go while the connection still stands, and the fixture object itself is kept for
    // the next test.
    m_modules.reset();
    m_fixture->disconnect();
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeMain;
}

void TableModuleTest::prepare(bool briefcase)
{
    // The rows are chosen so that orders and owners can be told apart. Birch Ltd sorts before Oak
    // Farm although its key is higher, vendor 1 has two addresses and vendor 2 has one, and the
    // counter stands at 3, the first key not yet used.
    for (const char *sql : {"insert into vendor (vndr_key, vndr_business_name) values (1, 'Oak Farm')",
                            "insert into vendor (vndr_key, vndr_business_name) values (2, 'Birch Ltd')",
                            "insert into vendor_address (vndr_key, vndr_address_id_key, vndr_address_1) values (1, 0, 'A')",
                            "insert into vendor_address (vndr_key, vndr_address_id_key, vndr_address_1) values (1, 1, 'B')",
                            "insert into vendor_address (vndr_key, vndr_address_id_key, vndr_address_1) values (2, 0, 'C')",
                            "insert into vendor_user (vndr_key, vndr_user_id_key, vndr_user_value_key) values (1, 'Fax', '1')",
                            "insert into vendor_user (vndr_key, vndr_user_id_key, vndr_user_value_key) values (2, 'Fax', '2')",
                            "insert into auto_increment values ('VENDOR', 3)"})
        m_fixture->execute(QLatin1String(sql));
    m_fixture->connect();
    // The local files are generated while the server can still be reached. Only then is the
    // connection dropped, which leaves the modules working on those files.
    if (briefcase) {
        TDataModule_BRIEFCASECONTAINER().LocalDataSetGenerate();
        m_fixture->disconnect();
    }
}

void TableModuleTest::captionsOnlyForTheEntityWindow()
{
    prepare(false);
    TDataModule_VENDOR &vendor = *DataModule_VENDOR;
    // A lookup while another window is in front leaves every field hidden.
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeCustomer;
    vendor.DataSetOpen();
    QCOMPARE(visibleFields(vendor.ClientDataSet()), QStringList{});
    vendor.DataSetClose();

    // The code changes while the dataset is closed, so the second open runs completely under the
    // vendor window's code. The exact list also proves that the remaining vendor fields stay
    // hidden.
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeVendor;
    vendor.DataSetOpen();
    QCOMPARE(visibleFields(vendor.ClientDataSet()),
             (QStringList{"vndr_key=Vendor Id/10", "vndr_business_name=Business Name/24",
                          "vndr_last_name=Last Name/18", "vndr_first_name=First Name/11"}));
    vendor.DataSetClose();
}

void TableModuleTest::sortIndexes()
{
    prepare(false);
    TDataModule_VENDOR &vendor = *DataModule_VENDOR;
    vendor.DataSetOpen();
    dataset::ClientDataSet &ds = vendor.ClientDataSet();
    // Index names are built from X, the direction and the field name in upper case: direction 1 on
    // vndr_key gives X1VNDR_KEY, and direction -1 gives X-1VNDR_KEY.
    QCOMPARE(ds.indexName(), QStringLiteral("X1VNDR_KEY"));
    QCOMPARE(keys(vendor, "vndr_key"), (QList<int>{1, 2}));

    vendor.SelectSortIndex(QStringLiteral("vndr_business_name"), 1);
    QCOMPARE(ds.indexName(), QStringLiteral("X1VNDR_BUSINESS_NAME"));
    // By name, Birch Ltd (key 2) comes before Oak Farm (key 1). The next check expects the same
    // order from a different cause, the descending key.
    QCOMPARE(keys(vendor, "vndr_key"), (QList<int>{2, 1}));
    vendor.SelectSortIndex(QStringLiteral("VNDR_KEY"), -1);
    QCOMPARE(keys(vendor, "vndr_key"), (QList<int>{2, 1}));

    const dataset::IndexDef *key = ds.indexDefs().find(QStringLiteral("X-1VNDR_KEY"));
    QVERIFY(key);
    // Only the key index may be unique. Last names can repeat, and both prepared vendors have
    // none, so a unique index on them would reject ordinary rows.
    QVERIFY(key->options & dataset::ixUnique);
    QVERIFY(key->options & dataset::ixDescending);
    const dataset::IndexDef *name = ds.indexDefs().find(QStringLiteral("X1VNDR_LAST_NAME"));
    QVERIFY(name);
    QVERIFY(!(name->options & dataset::ixUnique));
    vendor.DataSetClose();

    // Every open starts again from the key.
    vendor.DataSetOpen();
    QCOMPARE(ds.indexName(), QStringLiteral("X1VNDR_KEY"));
    vendor.DataSetClose();
}

void TableModuleTest::newRowsTakeCounterKeys_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::newRow("server") << false;
    QTest::newRow("briefcase") << true;
}

void TableModuleTest::newRowsTakeCounterKeys()
{
    QFETCH(bool, briefcase);
    prepare(briefcase);
    TDataModule_VENDOR &vendor = *DataModule_VENDOR;
    dataset::ClientDataSet &ds = vendor.ClientDataSet();
    vendor.DataSetOpen();
    ds.insert();
    ds.fieldByName("vndr_business_name")->setAsString("Elm & Co");
    ds.post();
    // The row was posted without a key, so the 3 can only come from the counter that prepare()
    // set.
    QCOMPARE(ds.fieldByName("vndr_key")->asInteger(), 3);
    vendor.DataSetClose();
    // The dataset is closed here, so keys() opens it again and shows that the new row reached the
    // store and not just the memory of the open dataset.
    QCOMPARE(keys(vendor, "vndr_key"), (QList<int>{1, 2, 3}));

    // A counter that points at a used key: the post fails with the
    // entity's text, the record stays in insert, the number is used up.
    m_fixture->disconnect();
    // The counter is set back where the mode keeps it: by SQL on the server, before connecting
    // again, or through the counter's own module when the rows live in local files.
    if (!briefcase) {
        m_fixture->execute("update auto_increment set autoincrement_value = 2");
        m_fixture->connect();
    } else {
        DataModule_AUTOINCREMENT->DataSetOpen();
        DataModule_AUTOINCREMENT->ClientDataSet().edit();
        DataModule_AUTOINCREMENT->ClientDataSet().fieldByName("AUTOINCREMENT_VALUE")->setAsInteger(2);
        DataModule_AUTOINCREMENT->ClientDataSet().post();
        DataModule_AUTOINCREMENT->DataSetClose();
    }
    vendor.DataSetOpen();
    ds.insert();
    try {
        ds.post();
        QFAIL("a duplicate key was posted");
    } catch (const core::Exception &e) {
        QCOMPARE(e.message(), QStringLiteral("Duplicate name value"));
    }
    // A failed post must leave the user's entry in place so that it can be corrected or cancelled.
    QCOMPARE(ds.state(), dataset::dsInsert);
    ds.cancel();
    vendor.DataSetClose();
    // The counter stood at 2, the failed post took 2, and so the next number handed out is 3.
    QCOMPARE(DataModule_AUTOINCREMENT->AutoIncrement(1, "VENDOR"), 3);
}

void TableModuleTest::closingWithAnUnpostedEdit_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("Cancel keeps the window open and the edit") << false;
    QTest::newRow("OK discards the edit") << true;
}

void TableModuleTest::closingWithAnUnpostedEdit()
{
    QFETCH(bool, ok);
    prepare(false);
    TDataModule_VENDOR &vendor = *DataModule_VENDOR;
    FakeWindow window(&vendor.DataSource());
    vendor.SetWindow(&window);
    vendor.DataSetOpen();
    dataset::ClientDataSet &ds = vendor.ClientDataSet();
    ds.edit();
    ds.fieldByName("vndr_business_name")->setAsString("Changed");

    ScriptedPrompt prompt;
    // The answer is queued before the call that asks for it. EvaluateFormClose() then returns that
    // same answer.
    prompt.answer(ok);
    QCOMPARE(vendor.EvaluateFormClose(), ok);
    // The navigate question is not asked on top of the close question.
    QCOMPARE(prompt.texts(), QStringList{"Are you sure you want to close without posting data entry?"});
    QCOMPARE(ds.state(), ok ? dataset::dsBrowse : dataset::dsEdit);
    QCOMPARE(ds.fieldByName("vndr_business_name")->asString(), ok ? QStringLiteral("Oak Farm") : QStringLiteral("Changed"));
    QVERIFY(!vendor.ClosingWithoutPosting);
    // Declining here leaves WasEditing false, because the edit was not cancelled. In
    // cancelQuestion() a declined cancel leaves it true.
    QCOMPARE(vendor.WasEditing, ok);

    // Nothing to post: no question.
    if (ok)
        QVERIFY(vendor.EvaluateFormClose());
    else
        ds.post();
    QCOMPARE(prompt.texts().size(), 1);
    vendor.DataSetClose();
}

void TableModuleTest::cancelQuestion_data()
{
    QTest::addColumn<bool>("windowOpen");
    QTest::addColumn<bool>("fromNavigator");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("window open, declined") << true << false << QList<bool>{false} << false;
    QTest::newRow("window open, confirmed") << true << false << QList<bool>{true} << true;
    QTest::newRow("from the navigator: no question") << true << true << QList<bool>{} << true;
    QTest::newRow("no window: no question") << false << false << QList<bool>{} << true;
}

// The question depends on two things: a window must be attached, and the cancel must not come from
// the navigator. A data row without answers stands for a cancel that goes through unasked.
void TableModuleTest::cancelQuestion()
{
    QFETCH(bool, windowOpen);
    QFETCH(bool, fromNavigator);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, cancelled);
    prepare(false);
    TDataModule_VENDOR &vendor = *DataModule_VENDOR;
    FakeWindow window(&vendor.DataSource());
    if (windowOpen)
        vendor.SetWindow(&window);
    vendor.DataSetOpen();
    dataset::ClientDataSet &ds = vendor.ClientDataSet();
    ds.edit();
    ScriptedPrompt prompt;
    for (bool answer : answers)
        prompt.answer(answer);
    // The flag is raised just for this one cancel and lowered again before the checks, as the post
    // and close below are not navigator actions.
    vendor.NavigatorAction = fromNavigator;
    try {
        ds.cancel();
        QVERIFY(cancelled);
    } catch (const core::EAbort &) {
        // A declined question reaches the caller as EAbort. The dataset is then still in edit with
        // its changes.
        QVERIFY(!cancelled);
    }
    vendor.NavigatorAction = false;
    QCOMPARE(prompt.texts(), answers.isEmpty() ? QStringList{}
                                                : QStringList{"Do you want to navigate to another vendor without posting?"});
    QCOMPARE(ds.state(), cancelled ? dataset::dsBrowse : dataset::dsEdit);
    QVERIFY(vendor.WasEditing);
    // Ends the edit by posting, since another cancel would put the question again.
    if (ds.state() == dataset::dsEdit)
        ds.post();
    vendor.DataSetClose();
}

void TableModuleTest::deleteRemovesDependants_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("server, confirmed") << false << true;
    QTest::newRow("briefcase, confirmed") << true << true;
    QTest::newRow("briefcase, declined") << true << false;
}

void TableModuleTest::deleteRemovesDependants()
{
    QFETCH(bool, briefcase);
    QFETCH(bool, confirm);
    prepare(briefcase);
    TDataModule_VENDOR &vendor = *DataModule_VENDOR;
    vendor.DataSetOpen();
    dataset::ClientDataSet &ds = vendor.ClientDataSet();
    // The delete works on the current record, so vendor 1, the one with two addresses, has to be
    // selected first.
    QVERIFY(ds.locate("vndr_key", 1));
    // The address module is open (the window shows it), the user fields
    // are not.
    DataModule_VENDORADDRESS->DataSetOpen();
    // While the vendor dataset is open, the address module shows just the current vendor's rows:
    // ids 0 and 1 of vendor 1, without vendor 2's address.
    QCOMPARE(keys(*DataModule_VENDORADDRESS, "vndr_address_id_key"), (QList<int>{0, 1}));

    ScriptedPrompt prompt;
    prompt.answer(confirm);
    try {
        ds.deleteRecord();
        QVERIFY(confirm);
    } catch (const core::EAbort &) {
        QVERIFY(!confirm);
    }
    QCOMPARE(prompt.texts(), QStringList{"Delete Vendor?"});
    DataModule_VENDORADDRESS->DataSetClose();
    vendor.DataSetClose();
    // The cascade reaches the user fields although their module was closed, and it must leave that
    // module closed.
    QVERIFY(!DataModule_VENDORUSER->ClientDataSet().isActive());

    // What the store holds now (the files in briefcase mode).
    const QList<int> remaining = confirm ? QList<int>{2} : QList<int>{1, 1, 2};
    QCOMPARE(keys(vendor, "vndr_key"), confirm ? QList<int>{2} : (QList<int>{1, 2}));
    QCOMPARE(keys(*DataModule_VENDORADDRESS, "vndr_key"), remaining);
    QCOMPARE(keys(*DataModule_VENDORUSER, "vndr_key"), confirm ? QList<int>{2} : (QList<int>{1, 2}));
}

void TableModuleTest::windowIsToldTheState()
{
    prepare(false);
    TDataModule_VENDOR &vendor = *DataModule_VENDOR;
    FakeWindow window(&vendor.DataSource());
    vendor.SetWindow(&window);
    dataset::ClientDataSet &ds = vendor.ClientDataSet();

    vendor.DataSetOpen();
    QCOMPARE(window.statusText, QStringLiteral("Database BROWSE mode"));
    QCOMPARE(window.navigator, NavigatorSetting::For(dataset::dsBrowse, 2, 0));
    // The comparison is with an optional, so a window that was never told about searching fails
    // the check as well.
    QCOMPARE(window.searchEnabled, std::optional<bool>(true));

    ds.edit();
    QCOMPARE(window.statusText, QStringLiteral("Database EDIT mode"));
    QCOMPARE(window.navigator, NavigatorSetting::For(dataset::dsEdit, 2, 0));
    QCOMPARE(window.searchEnabled, std::optional<bool>(false));
    ds.post();
    QCOMPARE(window.focused.last(), QStringLiteral("<grid>"));
    QCOMPARE(window.statusText, QStringLiteral("Database BROWSE mode"));

    // Scrolling empties the search boxes unless one of them has the focus.
    const int clears = window.searchClears;
    ds.next();
    QCOMPARE(window.searchClears, clears + 1);
    window.searchHasFocus = true;
    // This is a real move from the second row back to the first, so the unchanged count is due to
    // the focus and not to a missing scroll.
    ds.first();
    QCOMPARE(window.searchClears, clears + 1);

    // The close is not shown; the flag is spent by it.
    window.statusText = QStringLiteral("unchanged");
    const int evaluations = window.buttonEvaluations;
    vendor.DataSetClose();
    QCOMPARE(window.statusText, QStringLiteral("unchanged"));
    QCOMPARE(window.buttonEvaluations, evaluations);
    QVERIFY(!vendor.Closing);
}

void TableModuleTest::notesWithoutTheirFile()
{
    // Briefcase mode, and the notes have never been written.
    prepare(true);
    const QString file = m_fixture->dataFolder() + "cdsAPPLICATION_NOTES.xml";
    QVERIFY(!QFile::exists(file));
    TDataModule_APPLICATIONNOTES &notes = *DataModule_APPLICATIONNOTES;
    // A missing file is not an error: the open succeeds with an empty dataset, and the file exists
    // once the first note is posted and the dataset closed.
    QVERIFY(notes.DataSetOpen());
    dataset::ClientDataSet &ds = notes.ClientDataSet();
    QVERIFY(ds.isEmpty());
    ds.insert();
    ds.fieldByName("note_key")->setAsString("Frost dates");
    ds.fieldByName("note_blob")->setAsString("<p>late May</p>");
    ds.post();
    notes.DataSetClose();
    QVERIFY(QFile::exists(file));

    QVERIFY(notes.DataSetOpen());
    QCOMPARE(ds.recordCount(), 1);
    QCOMPARE(ds.fieldByName("note_blob")->asString(), QStringLiteral("<p>late May</p>"));
    // The identification stays unique.
    ds.insert();
    ds.fieldByName("note_key")->setAsString("Frost dates");
    // The duplicate is refused on post, and the insert is cancelled before the dataset closes.
    QVERIFY_THROWS_EXCEPTION(core::Exception, ds.post());
    ds.cancel();
    notes.DataSetClose();
}

// Returns the result of qExec, which is 0 when no test failed.
int runTableModuleTests(int argc, char **argv)
{
    TableModuleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tablemodule.moc"
