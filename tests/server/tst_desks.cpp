// Two desks on one Firebird server, one of them the program with its own
// modules: the copies the windows write back as a whole (common names,
// user fields, addresses) never write over what the other desk saved, a
// refusal refills them from the server keeping the user's own edits, and
// the retry after it saves exactly those edits.
#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/pendingchanges.h"
#include "data/tableregistry.h"
#include "orders/datamodule_customerorder.h"
#include "orders/datamodule_customerorderdetail.h"
#include "parties/datamodule_customer.h"
#include "parties/datamodule_customeraddress.h"
#include "platform/core/exception.h"
#include "platform/dataset/field.h"
#include "platform/dataset/firebirdconnection.h"
#include "platform/dataset/firebirdquery.h"
#include "plants/datamodule_plant.h"
#include "plants/datamodule_plantalias.h"
#include "oneorder.h"
#include "programdesk.h"
#include "settings/datamodule_customeruser.h"
#include "settings/datamodule_plantproperties.h"
#include "settings/datamodule_plantuser.h"
#include "support/firebirdserver.h"
#include "support/scriptedprompt.h"
#include "tablemodules/fakewindow.h"

#include <QtTest>

#include <algorithm>
#include <memory>

using servertests::PartyWindow;
using servertests::PlantWindow;
using servertests::ProgramDesk;
using servertests::errorOf;

namespace {

// The text the user sees for a refusal. It reaches the tests by two ways, through the reconcile
// window or as the message of an exception, and both are compared with it.
const QString Refused = QStringLiteral("Record not found or changed by another user");

// Plant 1 with two common names and one user field, so each copy has a row to clash over. The
// counter stands at 2 because key 1 is already taken.
const QStringList OnePlant = {
    "insert into plant (plant_key, plant_latin_name, plant_price_category, plant_blob) "
    "values (1, 'Acer saccharum', 'Trees', '<p>Sun.</p>')",
    "insert into plant_alias values (1, 'Rock Maple')",
    "insert into plant_alias values (1, 'Sugar Maple')",
    "insert into plant_user values (1, 'Hardiness Zone', '3-7')",
    "insert into auto_increment values ('PLANT', 2)",
};

// The address has id 0, a real key here and not a sign for "none": the tests locate it by that
// value.
const QStringList OneCustomer = {
    "insert into customer (cstmr_key, cstmr_business_name, cstmr_last_name) values (1, 'Greenway', 'Hale')",
    "insert into customer_address (cstmr_key, cstmr_address_id_key, cstmr_address_1, cstmr_address_city, "
    "cstmr_address_use) values (1, 0, 'PO Box 77', 'Salem', 0)",
    "insert into auto_increment values ('CUSTOMER', 2)",
};

using servertests::OneOrder;

// Walks the whole copy and therefore moves its cursor, which ends on the first row. The values are
// sorted so that a comparison does not depend on the order in which the copy was filled.
QStringList proxyColumn(dataset::ClientDataSet &proxy, const QString &field)
{
    QStringList out;
    for (proxy.first(); !proxy.eof(); proxy.next())
        out << proxy.fieldByName(field)->asString();
    proxy.first();
    std::sort(out.begin(), out.end());
    return out;
}

QStringList names()
{
    return proxyColumn(DataModule_PLANTALIAS->kbmMemTable_PlantAliasProxy, QStringLiteral("fieldvalue"));
}

// Changes one field of a copy the way a window does, with locate, edit and post. The post matters:
// the tests expect it to put the master record into edit. A missing row throws, since a QVERIFY in
// here would only leave this helper and let the test go on.
void setProxyValue(dataset::ClientDataSet &proxy, const QString &keyField, const QVariant &key, const QString &field,
                   const QString &value)
{
    if (!proxy.locate(keyField, key))
        throw core::Exception(QStringLiteral("the copy has no row %1").arg(key.toString()));
    proxy.edit();
    proxy.fieldByName(field)->setAsString(value);
    proxy.post();
}

QString userValue(const QString &name)
{
    dataset::ClientDataSet &proxy = DataModule_PLANTUSER->Proxy();
    return proxy.locate(QStringLiteral("fieldid"), name) ? proxy.fieldByName(QStringLiteral("fieldvalue"))->asString()
                                                        : QStringLiteral("<none>");
}

} // namespace

// Each data row runs on a new database. init opens the other desk's connection, the test then
// calls one of the open...Window helpers, which stores the records first and builds the program's
// desk after, and cleanup takes both down again.
class DesksTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void retryAfterARefusedPlantPost_data();
    void retryAfterARefusedPlantPost();
    void plantCopyWrittenOverAnotherDesk_data();
    void plantCopyWrittenOverAnotherDesk();
    void addressWrittenOverAnotherDesk_data();
    void addressWrittenOverAnotherDesk();
    void deleteOfAPlantWhoseNoteChanged();
    void copyEditedWhileTheServerIsDown_data();
    void copyEditedWhileTheServerIsDown();
    void orderLinesWrittenOverAnotherDesk_data();
    void orderLinesWrittenOverAnotherDesk();
    void anotherDeskSavesDuringTheSave_data();
    void anotherDeskSavesDuringTheSave();

private:
    void other(const QString &sql);
    QStringList stored(const QString &sql);
    void openPlantWindow(PlantWindow &window);
    void openCustomerWindow(PartyWindow &window);
    void openOrderWindow();

    // The order of these three matters on destruction, which runs backwards: the program's desk
    // goes first, then the other connection, and the server last.
    testsupport::FirebirdServer m_server;
    std::unique_ptr<dataset::FirebirdConnection> m_other;
    std::unique_ptr<ProgramDesk> m_desk;
};

void DesksTest::initTestCase()
{
    QString reason;
    if (!m_server.start(&reason))
        QSKIP(qPrintable(reason));
}

void DesksTest::cleanupTestCase()
{
    m_server.stop();
}

void DesksTest::init()
{
    QString reason;
    // The tests compare whole tables, often without a where clause, so rows left by an earlier run
    // would break them.
    QVERIFY2(m_server.createDatabase(QStringLiteral("VERDANTA.IB"), &reason), qPrintable(reason));
    m_other = std::make_unique<dataset::FirebirdConnection>();
    m_other->Open(m_server.databaseLocation(), m_server.user(), m_server.password());
}

void DesksTest::cleanup()
{
    // QtTest calls this after each data row, also after a failed one, so both connections are gone
    // before init creates the next database.
    m_desk.reset();
    m_other.reset();
}

// The other desk saves: one statement committed on a connection of its own.
void DesksTest::other(const QString &sql)
{
    dataset::FirebirdQuery(*m_other).Execute(sql);
}

// The rows the server holds, each row's values joined by '|', sorted.
QStringList DesksTest::stored(const QString &sql)
{
    const dataset::DataPacket packet = dataset::FirebirdQuery(*m_other).Fetch(sql);
    QStringList out;
    for (const dataset::PacketRow &row : packet.rows) {
        QStringList values;
        // A null value turns into an empty text here and cannot be told from an empty one in the
        // comparisons.
        for (const QVariant &value : row.values)
            values << value.toString();
        out << values.join(QLatin1Char('|'));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The records are stored before the desk is built and the datasets are opened, so the program
// reads them as its starting state. What the other desk changes after this call is unknown to the
// program, and the tests rest on that.
void DesksTest::openPlantWindow(PlantWindow &window)
{
    for (const QString &sql : OnePlant)
        other(sql);
    m_desk = std::make_unique<ProgramDesk>(m_server);
    // The screen code is shared by the process, so each opener sets its own and does not rely on
    // what the last test left.
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePlant;
    DataModule_PLANT->DataSetOpen();
    DataModule_PLANTALIAS->DataSetOpen();
    DataModule_PLANTPROPERTIES->DataSetOpen();
    DataModule_PLANTUSER->DataSetOpen();
    DataModule_PLANT->SetWindow(&window);
    // Making plant 1 current fills the copies. The two checks after it prove that they hold the
    // old rows before a test lets the other desk change them.
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(1));
    QCOMPARE(names(), (QStringList{"Rock Maple", "Sugar Maple"}));
    QCOMPARE(userValue(QStringLiteral("Hardiness Zone")), QStringLiteral("3-7"));
}

void DesksTest::retryAfterARefusedPlantPost_data()
{
    QTest::addColumn<QString>("otherDesk");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("zone");

    // The copy was read with Rock Maple and Sugar Maple. After the refusal it must hold Sugar
    // Maple from the server plus the user's Hard Maple; Rock Maple coming back would mean the old
    // copy was written over the delete.
    QTest::newRow("common name deleted") << "delete from plant_alias where plant_alias_key = 'Rock Maple'"
                                         << QStringList{"Hard Maple", "Sugar Maple"} << "3-7";
    QTest::newRow("common name added") << "insert into plant_alias values (1, 'Black Maple')"
                                       << QStringList{"Black Maple", "Hard Maple", "Rock Maple", "Sugar Maple"}
                                       << "3-7";
    // Here the clash is in a copy the user did not touch, so the other desk's 4-8 has to replace
    // the 3-7 read earlier.
    QTest::newRow("user field changed") << "update plant_user set plant_user_value_key = '4-8'"
                                        << QStringList{"Hard Maple", "Rock Maple", "Sugar Maple"} << "4-8";
}

// Both desks rename the plant; the other desk also changed a copy. The
// program's post is refused (the reconcile window, Refresh); its copies
// then show the other desk's rows with the user's own new name on top, and
// the next post keeps both.
void DesksTest::retryAfterARefusedPlantPost()
{
    QFETCH(QString, otherDesk);
    QFETCH(QStringList, names);
    QFETCH(QString, zone);
    PlantWindow window;
    openPlantWindow(window);
    dataset::ClientDataSet &plants = DataModule_PLANT->ClientDataSet_Plant;

    // Changes the very field the program edits below, so that the plant's own post is refused and
    // not only a copy's write-back.
    other(QStringLiteral("update plant set plant_latin_name = 'Acer saccharum ssp.' where plant_key = 1"));
    other(otherDesk);

    dataset::ClientDataSet &aliases = DataModule_PLANTALIAS->kbmMemTable_PlantAliasProxy;
    aliases.append();
    aliases.fieldByName(QStringLiteral("fieldvalue"))->setAsString(QStringLiteral("Hard Maple"));
    aliases.post();
    // Nothing has called edit on the plant: the post in the copy did it. Without that, a change
    // made only in a copy would not be saved with the plant.
    QCOMPARE(plants.state(), dataset::dsEdit);
    plants.fieldByName(QStringLiteral("plant_latin_name"))->setAsString(QStringLiteral("Acer saccharinum"));
    plants.post();

    // One message only, although a copy differs from the server too.
    QCOMPARE(m_desk->dialog.messages, QStringList{Refused});
    // Refresh gives up the user's edit of the plant itself, Acer saccharinum, for the server's
    // value. The edit in the copy is treated differently and survives.
    QCOMPARE(plants.fieldByName(QStringLiteral("plant_latin_name"))->asString(), QStringLiteral("Acer saccharum ssp."));
    // The local variable `names` hides the helper of that name, hence the "::".
    QCOMPARE(::names(), names);
    QCOMPARE(userValue(QStringLiteral("Hardiness Zone")), zone);

    // The retry: the user edits the note and posts again.
    plants.edit();
    plants.fieldByName(QStringLiteral("plant_blob"))->setAsString(QStringLiteral("<p>Sun or half shade.</p>"));
    plants.post();
    // Still the one message from before, so the retry passed without a new refusal.
    QCOMPARE(m_desk->dialog.messages, QStringList{Refused});

    // `names` is in sorted order in the test data and each entry gets the same "1|" in front, so
    // the list matches the sorted result of stored.
    QStringList expected;
    for (const QString &name : names)
        expected << QStringLiteral("1|") + name;
    QCOMPARE(stored(QStringLiteral("select * from plant_alias")), expected);
    QCOMPARE(stored(QStringLiteral("select plant_user_value_key from plant_user where plant_user_id_key = 'Hardiness Zone'")),
             QStringList{zone});
    QCOMPARE(stored(QStringLiteral("select plant_latin_name, plant_blob from plant")),
             QStringList{"Acer saccharum ssp.|<p>Sun or half shade.</p>"});
}

void DesksTest::plantCopyWrittenOverAnotherDesk_data()
{
    QTest::addColumn<bool>("commonNames");
    QTest::newRow("common names") << true;
    QTest::newRow("user fields") << false;
}

// Only the copies differ: the plant's own post goes through, the copy's
// write-back finds the other desk's change and is refused as a whole with
// the reason; the copy then shows the other desk's rows and the user's
// edit, which the retry saves.
void DesksTest::plantCopyWrittenOverAnotherDesk()
{
    QFETCH(bool, commonNames);
    PlantWindow window;
    openPlantWindow(window);
    dataset::ClientDataSet &plants = DataModule_PLANT->ClientDataSet_Plant;

    // In both branches only copies are edited and the plant's own fields stay as read, so the
    // refusal has to come from the write-back of a copy.
    if (commonNames) {
        other(QStringLiteral("delete from plant_alias where plant_alias_key = 'Rock Maple'"));
        // The user renames Sugar Maple while the other desk deletes Rock Maple. Put together this
        // leaves Hard Maple alone.
        setProxyValue(DataModule_PLANTALIAS->kbmMemTable_PlantAliasProxy, QStringLiteral("fieldvalue"),
                      QStringLiteral("Sugar Maple"), QStringLiteral("fieldvalue"), QStringLiteral("Hard Maple"));
    } else {
        other(QStringLiteral("update plant_user set plant_user_value_key = '4-8'"));
        // A second change, in the copy the user does not edit. If the save wrote that copy back as
        // it was read, Black Maple would vanish.
        other(QStringLiteral("insert into plant_alias values (1, 'Black Maple')"));
        setProxyValue(DataModule_PLANTUSER->Proxy(), QStringLiteral("fieldid"), QStringLiteral("Hardiness Zone"),
                      QStringLiteral("fieldvalue"), QStringLiteral("5-9"));
    }
    // Taken after the other desk's changes and before the post: a refused save has to leave
    // exactly these rows, with nothing written in part.
    const QStringList namesBefore = stored(QStringLiteral("select * from plant_alias"));
    const QStringList zoneBefore = stored(QStringLiteral("select plant_user_value_key from plant_user"));
    QCOMPARE(plants.state(), dataset::dsEdit);

    // The plant's row has no clash, so the reconcile window is not asked. The refusal arrives as
    // an exception, whose message errorOf returns.
    const QString error = errorOf([&] { plants.post(); });
    QVERIFY2(error.contains(Refused), qPrintable(error));
    // The copy's edit is not stored: the plant stays in edit, so closing
    // the window would ask before losing it.
    QCOMPARE(plants.state(), dataset::dsEdit);
    QCOMPARE(stored(QStringLiteral("select * from plant_alias")), namesBefore);
    QCOMPARE(stored(QStringLiteral("select plant_user_value_key from plant_user")), zoneBefore);
    if (commonNames) {
        QCOMPARE(names(), (QStringList{"Hard Maple"}));
    } else {
        // The copy without an edit of the user's is refilled as well and now shows Black Maple, so
        // the retry cannot remove it.
        QCOMPARE(names(), (QStringList{"Black Maple", "Rock Maple", "Sugar Maple"}));
        QCOMPARE(userValue(QStringLiteral("Hardiness Zone")), QStringLiteral("5-9"));
    }

    plants.edit();
    plants.post();
    if (commonNames) {
        // The renamed name replaces its old row: Sugar Maple must not stay beside Hard Maple.
        QCOMPARE(stored(QStringLiteral("select * from plant_alias")), QStringList{"1|Hard Maple"});
    } else {
        QCOMPARE(stored(QStringLiteral("select * from plant_alias")),
                 (QStringList{"1|Black Maple", "1|Rock Maple", "1|Sugar Maple"}));
        QCOMPARE(stored(QStringLiteral("select plant_user_value_key from plant_user")), QStringList{"5-9"});
    }
    // Covers both posts: neither the refusal nor the retry went through the reconcile window.
    QVERIFY(m_desk->dialog.messages.isEmpty());
}

// The order window's modules on order 5 of OneOrder, its lines in the copy.
void DesksTest::openOrderWindow()
{
    for (const QString &sql : OneOrder)
        other(sql);
    m_desk = std::make_unique<ProgramDesk>(m_server);
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeOrder;
    DataModule_PLANT->DataSetOpen();
    DataModule_CUSTOMER->DataSetOpen();
    DataModule_CUSTOMERORDER->DataSetOpen();
    // The order is made current before its lines are opened, and PopulateProxy comes last because
    // it fills the copy that the tests read and compare.
    QVERIFY(DataModule_CUSTOMERORDER->ClientDataSet().locate(QStringLiteral("cstmr_ord_key"), 5));
    QVERIFY(DataModule_CUSTOMERORDERDETAIL->DataSetOpen(TDataModule_CUSTOMERORDERDETAIL::OrderWindowMode));
    DataModule_CUSTOMERORDERDETAIL->PopulateProxy();
}

// Works like openPlantWindow, but makes the customer current with a plain locate on its key.
void DesksTest::openCustomerWindow(PartyWindow &window)
{
    for (const QString &sql : OneCustomer)
        other(sql);
    m_desk = std::make_unique<ProgramDesk>(m_server);
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeCustomer;
    DataModule_CUSTOMER->DataSetOpen();
    DataModule_CUSTOMERUSER->DataSetOpen();
    DataModule_CUSTOMERADDRESS->DataSetOpen();
    DataModule_CUSTOMER->SetWindow(&window);
    QVERIFY(DataModule_CUSTOMER->ClientDataSet().locate(QStringLiteral("cstmr_key"), 1));
}

void DesksTest::addressWrittenOverAnotherDesk_data()
{
    QTest::addColumn<bool>("customerRefused");
    // With the customer clashing too, the refusal comes through the reconcile window. With the
    // address alone it comes as an exception, so the two rows check different ways to the same
    // result.
    QTest::newRow("customer refused too") << true;
    QTest::newRow("address only") << false;
}

// The other desk moves the mailing address to PO Box 78; the program,
// which read PO Box 77, changes the city. Nothing writes PO Box 77 back.
void DesksTest::addressWrittenOverAnotherDesk()
{
    QFETCH(bool, customerRefused);
    PartyWindow window;
    openCustomerWindow(window);
    dataset::ClientDataSet &customers = DataModule_CUSTOMER->ClientDataSet();
    dataset::ClientDataSet &proxy = DataModule_CUSTOMERADDRESS->Proxy();
    const QString line1 = QStringLiteral("proxy_address_1");
    const QString city = QStringLiteral("proxy_address_city");
    QCOMPARE(proxy.locate(QStringLiteral("proxy_id_key"), 0), true);
    QCOMPARE(proxy.fieldByName(line1)->asString(), QStringLiteral("PO Box 77"));

    other(QStringLiteral("update customer_address set cstmr_address_1 = 'PO Box 78'"));
    if (customerRefused)
        other(QStringLiteral("update customer set cstmr_last_name = 'Hale-Smith'"));
    setProxyValue(proxy, QStringLiteral("proxy_id_key"), 0, city, QStringLiteral("Eugene"));
    // As with the plant's copies, the post in the address copy has put the customer into edit.
    QCOMPARE(customers.state(), dataset::dsEdit);
    if (customerRefused)
        customers.fieldByName(QStringLiteral("cstmr_last_name"))->setAsString(QStringLiteral("Hale-Jones"));
    const QString error = errorOf([&] { customers.post(); });
    if (customerRefused)
        QCOMPARE(m_desk->dialog.messages, QStringList{Refused});
    else
        QVERIFY2(error.contains(Refused), qPrintable(error));
    // Only the address case states that the customer stays in edit; after a refusal of the
    // customer itself the state is left unchecked.
    if (!customerRefused)
        QCOMPARE(customers.state(), dataset::dsEdit);
    // The city is still Salem: the refused save stored no part of the address, not even the field
    // that nobody else had changed.
    QCOMPARE(stored(QStringLiteral("select cstmr_address_1, cstmr_address_city from customer_address")),
             QStringList{"PO Box 78|Salem"});
    QVERIFY(proxy.locate(QStringLiteral("proxy_id_key"), 0));
    QCOMPARE(proxy.fieldByName(line1)->asString(), QStringLiteral("PO Box 78"));
    QCOMPARE(proxy.fieldByName(city)->asString(), QStringLiteral("Eugene"));

    customers.edit();
    customers.post();
    // Only the mailing address is compared here, so the check says nothing about other address
    // rows of the customer.
    QCOMPARE(stored(QStringLiteral("select cstmr_address_1, cstmr_address_city from customer_address "
                                   "where cstmr_address_id_key = 0")),
             QStringList{"PO Box 78|Eugene"});
    // Hale-Jones was given up at the refresh, and the retry must not send it after all. Only edits
    // in the copies are carried over a refusal.
    if (customerRefused)
        QCOMPARE(stored(QStringLiteral("select cstmr_last_name from customer")), QStringList{"Hale-Smith"});
}

// The other desk edits only the plant's note; the program, which read the
// plant before, deletes it: the delete is refused and the note stays.
void DesksTest::deleteOfAPlantWhoseNoteChanged()
{
    PlantWindow window;
    openPlantWindow(window);
    // Only the note differs from what the program read, so the refusal shows that a delete
    // compares the note as well and not just the key and the short fields.
    other(QStringLiteral("update plant set plant_blob = '<p>Sun. Mulch in autumn.</p>' where plant_key = 1"));
    testsupport::ScriptedPrompt prompt;
    // The answer is queued before the delete, so a question asked on the way is answered with yes
    // and the delete goes on to the server.
    prompt.answer(true);
    DataModule_PLANT->ClientDataSet_Plant.deleteRecord();
    QCOMPARE(m_desk->dialog.messages, QStringList{Refused});
    QCOMPARE(stored(QStringLiteral("select plant_key, plant_blob from plant")),
             QStringList{"1|<p>Sun. Mulch in autumn.</p>"});
    // The refused delete may not take the plant's common names with it: both are still stored.
    QCOMPARE(stored(QStringLiteral("select * from plant_alias")).size(), 2);
    // The plant must be back in the program's own data too, with the other desk's note and not the
    // one read at the start.
    QVERIFY(DataModule_PLANT->SetCurrentPlantRecordByPlantKey(1));
    QCOMPARE(DataModule_PLANT->ClientDataSet_Plant.fieldByName(QStringLiteral("plant_blob"))->asString(),
             QStringLiteral("<p>Sun. Mulch in autumn.</p>"));
}

void DesksTest::copyEditedWhileTheServerIsDown_data()
{
    QTest::addColumn<bool>("commonNames");
    QTest::newRow("common name added") << true;
    QTest::newRow("user field changed") << false;
}

// With the server stopped the copy's edit is not shown as saved: it counts
// as a change not saved, closing would ask, and Reconnect writes it.
void DesksTest::copyEditedWhileTheServerIsDown()
{
    QFETCH(bool, commonNames);
    PlantWindow window;
    openPlantWindow(window);
    dataset::ClientDataSet &plants = DataModule_PLANT->ClientDataSet_Plant;
    // The test's own connection is dropped before the server stops. A new one is opened after the
    // restart for the checks.
    m_other.reset();
    m_server.stop();

    if (commonNames) {
        dataset::ClientDataSet &aliases = DataModule_PLANTALIAS->kbmMemTable_PlantAliasProxy;
        aliases.append();
        aliases.fieldByName(QStringLiteral("fieldvalue"))->setAsString(QStringLiteral("Hard Maple"));
        aliases.post();
    } else {
        setProxyValue(DataModule_PLANTUSER->Proxy(), QStringLiteral("fieldid"), QStringLiteral("Hardiness Zone"),
                      QStringLiteral("fieldvalue"), QStringLiteral("4-8"));
    }
    const QString error = errorOf([&] { plants.post(); });
    QVERIFY2(error.contains(QStringLiteral("connection to the database server is lost")), qPrintable(error));
    // The count runs over all registered modules, so an edit that exists only in a copy has to be
    // counted through its module.
    QVERIFY(PendingChanges::Count(TableRegistry::Modules()) > 0);
    {
        // The prompt lives only in this block and holds a single answer, no. The discard is then
        // not confirmed, and exactly one question was asked.
        testsupport::ScriptedPrompt prompt;
        prompt.answer(false);
        QVERIFY(!PendingChanges::ConfirmDiscard(TableRegistry::Modules()));
        QCOMPARE(prompt.texts().size(), 1);
    }
    // The failed save must not have refilled or emptied the copy: it still shows the old rows
    // together with the user's edit.
    if (commonNames)
        QCOMPARE(names(), (QStringList{"Hard Maple", "Rock Maple", "Sugar Maple"}));
    else
        QCOMPARE(userValue(QStringLiteral("Hardiness Zone")), QStringLiteral("4-8"));

    QString reason;
    // The order is fixed: the server has to run before Reconnect can succeed, and Apply needs the
    // new connection. Apply returns 0 when no change was refused.
    QVERIFY2(m_server.restart(&reason), qPrintable(reason));
    QVERIFY(m_desk->database().Reconnect());
    QCOMPARE(PendingChanges::Apply(TableRegistry::Modules()), 0);
    m_other = std::make_unique<dataset::FirebirdConnection>();
    m_other->Open(m_server.databaseLocation(), m_server.user(), m_server.password());
    // The edit went out through Apply alone, without another post by the user.
    if (commonNames)
        QCOMPARE(stored(QStringLiteral("select plant_alias_key from plant_alias")),
                 (QStringList{"Hard Maple", "Rock Maple", "Sugar Maple"}));
    else
        QCOMPARE(stored(QStringLiteral("select plant_user_value_key from plant_user")), QStringList{"4-8"});
    QVERIFY(m_desk->dialog.messages.isEmpty());
}

void DesksTest::orderLinesWrittenOverAnotherDesk_data()
{
    QTest::addColumn<bool>("headerRefused");
    // In the first case the order's own row clashes too, in the second only its lines and the
    // request do.
    QTest::newRow("order refused too") << true;
    QTest::newRow("lines only") << false;
}

// The other desk raises the order's count to 20 (and its request); the
// program, which read 10, changes the terms. Neither the refused save nor
// the retry after it writes 10 back.
void DesksTest::orderLinesWrittenOverAnotherDesk()
{
    QFETCH(bool, headerRefused);
    openOrderWindow();
    dataset::ClientDataSet &orders = DataModule_CUSTOMERORDER->ClientDataSet();
    dataset::ClientDataSet &lines = DataModule_CUSTOMERORDERDETAIL->ClientDataSet_CustomerOrderDetailProxy;
    // Makes sure the program holds the old count before the other desk changes it; otherwise the
    // checks for 20 would prove nothing.
    QCOMPARE(proxyColumn(lines, QStringLiteral("proxy_count")), QStringList{"10"});

    // The count is stored in two tables, the order's line and the plant's request. Both are
    // changed and both are checked, since writing back either one would restore 10 there.
    other(QStringLiteral("update customer_order_detail set cstmr_ord_det_count = 20"));
    other(QStringLiteral("update plant_request set plant_req_count = 20"));
    // Neither of these fields is the terms, which the program edits, so the other desk never
    // changes the terms in this test.
    if (headerRefused)
        other(QStringLiteral("update customer_order set cstmr_ord_total_amt = 50, "
                             "cstmr_ord_date_modify = '2026-12-01 10:00'"));
    orders.edit();
    orders.fieldByName(QStringLiteral("cstmr_ord_terms"))->setAsString(QStringLiteral("Net 10"));
    const QString error = errorOf([&] { orders.post(); });
    // The refusal may come as an exception or through the reconcile window, depending on the row.
    // Both texts are joined so that one check covers the two ways.
    QVERIFY2((error + m_desk->dialog.messages.join(QLatin1Char(' '))).contains(Refused), qPrintable(error));
    QCOMPARE(stored(QStringLiteral("select cstmr_ord_det_count from customer_order_detail")), QStringList{"20"});
    QCOMPARE(stored(QStringLiteral("select plant_req_count from plant_request")), QStringList{"20"});
    // The terms stay as they were even when only the lines clash: the order is not saved ahead of
    // lines that are then refused.
    QCOMPARE(stored(QStringLiteral("select cstmr_ord_terms from customer_order")), QStringList{"Net 30"});
    // The lines shown are the server's again.
    QCOMPARE(proxyColumn(lines, QStringLiteral("proxy_count")), QStringList{"20"});

    // The refusal may leave the order in edit or not, depending on which part clashed, so edit is
    // called only when it is needed.
    if (orders.state() != dataset::dsEdit)
        orders.edit();
    // The terms are entered again, because a refused order may have been refreshed from the server
    // and have lost them.
    orders.fieldByName(QStringLiteral("cstmr_ord_terms"))->setAsString(QStringLiteral("Net 10"));
    orders.post();
    QCOMPARE(stored(QStringLiteral("select cstmr_ord_terms from customer_order")), QStringList{"Net 10"});
    // By now the copy holds 20, so saving the lines along with the order leaves both counts
    // unchanged.
    QCOMPARE(stored(QStringLiteral("select cstmr_ord_det_count from customer_order_detail")), QStringList{"20"});
    QCOMPARE(stored(QStringLiteral("select plant_req_count from plant_request")), QStringList{"20"});
}

void DesksTest::anotherDeskSavesDuringTheSave_data()
{
    // The window, the statement the other desk commits just before the
    // program writes the rows it touches too, and what the server holds
    // after the refusal and after the retry.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("otherDesk");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QStringList>("retried");

    // The address goes from "PO Box 77|Salem" to "PO Box 78|Salem" by the other desk. The retry
    // then changes only the city and gives "PO Box 78|Eugene".
    QTest::newRow("address") << "customer" << "update customer_address set cstmr_address_1 = 'PO Box 78'"
                             << "select cstmr_address_1, cstmr_address_city from customer_address "
                                "where cstmr_address_id_key = 0"
                             << QStringList{"PO Box 78|Salem"} << QStringList{"PO Box 78|Eugene"};
    QTest::newRow("common names") << "common names" << "delete from plant_alias where plant_alias_key = 'Rock Maple'"
                                  << "select plant_alias_key from plant_alias" << QStringList{"Sugar Maple"}
                                  << QStringList{"Hard Maple", "Sugar Maple"};
    // Both desks store the plant's first row of a field: the server refuses
    // the second as a duplicate key.
    QTest::newRow("first user field row") << "user field" << "insert into plant_user values (1, 'Colour', 'Blue')"
                                          << "select plant_user_value_key from plant_user "
                                             "where plant_user_id_key = 'Colour'"
                                          << QStringList{"Blue"} << QStringList{"Red"};
    // Both desks change the same order but different fields. The refusal leaves "Net 30|Call
    // first"; the retry adds the user's terms and keeps the other desk's text.
    QTest::newRow("order") << "order" << "update customer_order set cstmr_ord_blob = 'Call first'"
                           << "select cstmr_ord_terms, cstmr_ord_blob, cstmr_ord_det_count from customer_order "
                              "join customer_order_detail using (cstmr_key, cstmr_ord_key)"
                           << QStringList{"Net 30|Call first|10"} << QStringList{"Net 10|Call first|10"};
}

// The other desk commits its change after the program's save began and
// before the program writes the same rows: the server reports the clash
// in its own words ("update conflicts with concurrent update", a
// transaction number); the user sees the same refusal as for a change
// made before, the copies show the other desk's rows with the user's edit,
// and the retry saves both.
void DesksTest::anotherDeskSavesDuringTheSave()
{
    QFETCH(QString, window);
    QFETCH(QString, otherDesk);
    QFETCH(QString, select);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, retried);
    // Each row uses one of these windows at most. They are declared here and not in the branches
    // so that a window handed to a module still exists during both posts.
    PlantWindow plantWindow;
    PartyWindow customerWindow;
    tablemodules::FakeWindow orderWindow;
    testsupport::ScriptedPrompt prompt;
    dataset::ClientDataSet *master = nullptr;
    // The dataset whose write the other desk gets ahead of. `master` is what the user posts; for
    // the address, the common names and the user fields the two differ.
    const dataset::ClientDataSet *clashing = nullptr;
    if (window == QLatin1String("customer")) {
        openCustomerWindow(customerWindow);
        master = &DataModule_CUSTOMER->ClientDataSet();
        clashing = &DataModule_CUSTOMERADDRESS->ClientDataSet();
        setProxyValue(DataModule_CUSTOMERADDRESS->Proxy(), QStringLiteral("proxy_id_key"), 0,
                      QStringLiteral("proxy_address_city"), QStringLiteral("Eugene"));
    } else if (window == QLatin1String("common names")) {
        openPlantWindow(plantWindow);
        master = &DataModule_PLANT->ClientDataSet_Plant;
        clashing = &DataModule_PLANTALIAS->ClientDataSet_PlantAlias;
        dataset::ClientDataSet &aliases = DataModule_PLANTALIAS->kbmMemTable_PlantAliasProxy;
        aliases.append();
        aliases.fieldByName(QStringLiteral("fieldvalue"))->setAsString(QStringLiteral("Hard Maple"));
        aliases.post();
    } else if (window == QLatin1String("user field")) {
        // Defines the field before the window opens, so that the copy offers a row for Colour
        // although the plant has no stored value for it. Both desks then insert the first one.
        other(QStringLiteral("insert into application_fields (application_section_key, application_field_sequence_key, "
                             "application_field_key) values ('UserPlant', 1, 'Colour')"));
        openPlantWindow(plantWindow);
        master = &DataModule_PLANT->ClientDataSet_Plant;
        clashing = &DataModule_PLANTUSER->ClientDataSet();
        setProxyValue(DataModule_PLANTUSER->Proxy(), QStringLiteral("fieldid"), QStringLiteral("Colour"),
                      QStringLiteral("fieldvalue"), QStringLiteral("Red"));
    } else {
        openOrderWindow();
        DataModule_CUSTOMERORDER->SetWindow(&orderWindow);
        master = &DataModule_CUSTOMERORDER->ClientDataSet();
        // For the order the clash is on the posted row itself, not on a copy written along with
        // it.
        clashing = master;
        master->edit();
        master->fieldByName(QStringLiteral("cstmr_ord_terms"))->setAsString(QStringLiteral("Net 10"));
    }
    // Makes the other desk save once only. The retry also passes through the hook, and a second
    // save there would make it clash again.
    bool committed = false;
    m_desk->database().BeforeServerApply = [&](const dataset::ClientDataSet &dataSet) {
        // Datasets are compared by address. The hook is called for others in the same save too,
        // and the change must come right before the one that clashes.
        if (&dataSet == clashing && !committed) {
            committed = true;
            other(otherDesk);
        }
    };
    // The edit in a copy, or the order branch above, may already have put the master into edit.
    if (master->state() == dataset::dsBrowse)
        master->edit();
    // Four times yes is queued ahead, enough for the questions that both posts may ask.
    for (int answer = 0; answer < 4; ++answer)
        prompt.answer(true);
    const QString error = errorOf([&] { master->post(); });
    // Without this check a hook that never ran would leave an ordinary save, and the row would not
    // test a clash during it.
    QVERIFY(committed);
    const QString shown = error + QLatin1Char('\n') + m_desk->dialog.messages.join(QLatin1Char('\n'));
    QVERIFY2(shown.contains(Refused), qPrintable(shown));
    // The server's own wording for such a clash must reach the user neither in the exception nor
    // in the reconcile window.
    QVERIFY2(!shown.contains(QLatin1String("concurrent"), Qt::CaseInsensitive)
                 && !shown.contains(QLatin1String("deadlock"), Qt::CaseInsensitive),
             qPrintable(shown));
    // The statement of the other desk is stored and nothing of the program's save, including parts
    // written before the clash.
    QCOMPARE(stored(select), refused);

    if (master->state() == dataset::dsBrowse)
        master->edit();
    // An empty text means that the post raised nothing.
    QCOMPARE(errorOf([&] { master->post(); }), QString());
    // For the first user field this is Red: the retry knows the other desk's row by now and
    // changes it, where a second insert would be a duplicate key again.
    QCOMPARE(stored(select), retried);
    // The hook refers to locals of this function, while the desk lives on until cleanup.
    m_desk->database().BeforeServerApply = nullptr;
}

QTEST_GUILESS_MAIN(DesksTest)
#include "tst_desks.moc"
