// The user-defined-field modules against real embedded databases: the copy
// filled for the master's record, written back as one unit (the record's
// rows replaced, other records' rows left), refused write-backs that leave
// the stored rows and the copy as they were, the pending-row rules before
// the master posts, the customer's pricing text, the reporting copies and
// the briefcase cascades.
#include "tablemodules/allmodules.h"
#include "tablemodules/fixture.h"

#include "global/applicationglobal.h"
#include "data/datamodule_briefcasecontainer.h"
#include "data/datamodule_database.h"
#include "data/ireconcileerrordialog.h"
#include "data/tableregistry.h"
#include "platform/core/exception.h"
#include "parties/datamodule_customer.h"
#include "platform/dataset/datasource.h"
#include "platform/dataset/firebirdquery.h"
#include "settings/datamodule_businessuser.h"
#include "settings/datamodule_customerorderaddressuser.h"
#include "settings/datamodule_customerorderuser.h"
#include "settings/datamodule_customeruser.h"
#include "settings/datamodule_plantproperties.h"
#include "settings/datamodule_plantuser.h"
#include "settings/datamodule_vendoruser.h"

#include <QRegularExpression>
#include <QtTest>

#include <memory>
#include <utility>

using namespace tablemodules;

namespace {

// The cast to a reference throws std::bad_cast when the table's module is not a user-field module,
// so a wrong table name in a data row fails at once and no null has to be checked.
TUserFieldModule &member(const QString &table)
{
    return dynamic_cast<TUserFieldModule &>(TableRegistry::Get(table));
}

// Makes an SQL text literal: quotes inside are doubled, so O'Neil becomes 'O''Neil'. The
// replacement works on a copy and leaves the argument alone.
QString quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// "keys:name=value", the master keys joined by '/'.
QString rowText(const UserFieldRules &rules, const dataset::ClientDataSet &rows)
{
    // The master fields come as one list separated by semicolons. A row of order 10 of customer 1
    // with Alpha set to a1 reads "1/10:Alpha=a1", the same key form that the data rows use.
    QStringList keys;
    for (const QString &field : rules.masterFields.split(QLatin1Char(';')))
        keys << rows.fieldByName(field)->asString();
    return keys.join(QLatin1Char('/')) + QLatin1Char(':') + rows.fieldByName(rules.nameColumn)->asString()
        + QLatin1Char('=') + rows.fieldByName(rules.valueColumn)->asString();
}

// Walks the cursor to the end and leaves it there. Callers that must keep a position pass a second
// cursor or a dataset of their own.
QStringList allRows(const UserFieldRules &rules, dataset::ClientDataSet &rows)
{
    QStringList out;
    for (rows.first(); !rows.eof(); rows.next())
        out << rowText(rules, rows);
    return out;
}

// The rows the module's table shows for the master's record, in its order
// (through a second cursor, so the table keeps its position).
QStringList shownRows(TUserFieldModule &module)
{
    dataset::ClientDataSet rows;
    rows.cloneCursor(module.ClientDataSet());
    return allRows(module.UserRules(), rows);
}

// What the store holds, sorted: the server's table, or the briefcase file
// (the table is closed for it, so it writes what it holds, and opened again
// without touching the copy).
QStringList storedRows(TUserFieldModule &module, bool briefcase)
{
    // Reads through a dataset of its own, so what is returned comes from the store and not from
    // what the module holds in memory.
    dataset::ClientDataSet rows;
    if (briefcase) {
        dataset::ClientDataSet &table = module.ClientDataSet();
        if (table.isActive()) {
            // Opening a member while its own window's screen code is active fills the copy again
            // and would lose what a test has entered there. The main screen's code prevents this
            // during the reopening; the former code is put back afterwards.
            const int code = ApplicationGlobal::ActiveScreenCode;
            ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeMain;
            table.close();
            table.open();
            ApplicationGlobal::ActiveScreenCode = code;
        }
        rows.setFileName(module.GetXMLTableName());
        rows.open();
    } else {
        // The query gives no order, so the rows may arrive in any; the sort at the end makes the
        // result comparable for both kinds of store.
        rows.setData(dataset::FirebirdQuery(DataModule_Database->Connection())
                         .Fetch(QStringLiteral("select * from ") + module.TableName()));
    }
    QStringList out = allRows(module.UserRules(), rows);
    out.sort();
    return out;
}

// The copy's rows in its order as "name=value", a row being inserted
// included.
QStringList copyRows(dataset::ClientDataSet &proxy)
{
    QStringList out;
    if (!proxy.isActive())
        return out;
    // Rows are read by number through the view, so the cursor does not move and a row being edited
    // or inserted is not posted by looking at it. A copy that is not open gives an empty list.
    const int id = proxy.fieldByName(QStringLiteral("fieldid"))->index();
    const int value = proxy.fieldByName(QStringLiteral("fieldvalue"))->index();
    for (int r = 0; r < proxy.viewRowCount(); ++r)
        out << proxy.viewValue(r, id).toString() + QLatin1Char('=') + proxy.viewValue(r, value).toString();
    return out;
}

// Takes the list by value, so sorting leaves the caller's list in its order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Field names (lower case), types and required flags, in order.
QStringList structure(const dataset::ClientDataSet &dataSet)
{
    // One text per field: name, colon, the type's number and "!" when a value is required.
    // Lowering the names keeps a mere difference in letter case from counting; a different order
    // of the fields does count.
    QStringList out;
    for (const auto &field : dataSet.fields())
        out << field->fieldName().toLower() + QLatin1Char(':') + QString::number(int(field->dataType()))
                + (field->isRequired() ? "!" : "");
    return out;
}

// Records the refusals it is shown.
class CountingReconcileDialog : public IReconcileErrorDialog {
public:
    // Answers Skip so that the caller can go on without a user. The test that installs this dialog
    // expects it not to be asked at all.
    dataset::ReconcileAction Execute(dataset::ClientDataSet &, dataset::ReconcileError &error,
                                     dataset::UpdateKind) override
    {
        messages << error.message();
        return dataset::ReconcileAction::Skip;
    }
    // One entry per call, in the order of the calls; an empty list means that the dialog was not
    // used.
    QStringList messages;
};

// Stands for a control bound to the copy that holds a change the user made
// and has not written yet (a grid cell's open editor): it writes the change
// when the dataset asks for pending changes.
class PendingControl : public dataset::DataLink {
public:
    // Registers itself with the source, which is how the dataset's request for pending changes
    // reaches updateData(). The change counts as pending from this moment.
    PendingControl(dataset::DataSource &source, QString field, QString value)
        : m_source(source), m_field(std::move(field)), m_value(std::move(value))
    {
        m_source.addLink(this);
    }
    // Takes the link back so that the source does not keep a pointer to a destroyed control. The
    // source must therefore outlive the control.
    ~PendingControl() override { m_source.removeLink(this); }
    // A copy would not be registered with the source, yet its destructor would still remove a
    // link, so copying is ruled out.
    PendingControl(const PendingControl &) = delete;
    PendingControl &operator=(const PendingControl &) = delete;

    void updateData() override
    {
        // The flag is cleared before the field is set. A request that arrives while the value is
        // being written, or any later one, finds nothing pending, so the value is written once.
        if (std::exchange(m_pending, false))
            m_source.dataSet()->fieldByName(m_field)->setAsString(m_value);
    }

private:
    dataset::DataSource &m_source;
    QString m_field;
    QString m_value;
    bool m_pending = true;
};

} // namespace

// Most tests take the same path: prepare() seeds and connects, the screen code of the member's
// window is set, openMasters() goes to the master's record, and the member is opened, which fills
// its copy. The test then works on the copy or the module and compares copy, table and store. The
// order matters, because the copy is filled for the current master and only under the right screen
// code.
class UserFieldsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void copyFollowsTheMastersRecord_data();
    void copyFollowsTheMastersRecord();
    void writeBackThroughTheProtocol_data();
    void writeBackThroughTheProtocol();
    void refusedWriteBackChangesNothing_data();
    void refusedWriteBackChangesNothing();
    void pendingRowBeforeTheMasterPosts_data();
    void pendingRowBeforeTheMasterPosts();
    void changeStillInAControl_data();
    void changeStillInAControl();
    void searchForPricing_data();
    void searchForPricing();
    void reportingCopy_data();
    void reportingCopy();
    void briefcaseCascade_data();
    void briefcaseCascade();

private:
    // Runs the statements, connects, and in briefcase mode writes every
    // table's briefcase file and disconnects.
    void prepare(const QStringList &sql, bool briefcase);
    // Opens each "TABLE:field=value" master with its module and goes to
    // the row; the last one is the member's master.
    void openMasters(const QStringList &masters);
    // The seed of one member: its masters, two master records (current and
    // other) and the section's configured names.
    QStringList memberSeed(const QString &table, const QStringList &masterSql, const QString &current,
                           const QString &other, const QStringList &currentRows, const QStringList &otherRows,
                           const QStringList &names) const;

    // One master record (its insert statement and "TABLE:field=value") with
    // the configured name "Alpha"; the member opened as its window opens it,
    // and a pending copy row: a new one named "New", or Alpha's in edit.
    void startPendingRow(const QString &table, const QString &masterInsert, const QString &master, bool newRow);

    // One fixture for the whole run; init() resets its database before each test.
    std::unique_ptr<DatabaseFixture> m_fixture;
    // Built anew for each test. Declared after the fixture, so it is also destroyed before it.
    std::unique_ptr<AllTableModules> m_modules;
    QStringList m_openMasters;
};

void UserFieldsTest::initTestCase()
{
    m_fixture = std::make_unique<DatabaseFixture>();
}

void UserFieldsTest::init()
{
    // When the database cannot be set up, the test is skipped with the fixture's reason and not
    // reported as failed.
    QString reason;
    if (!m_fixture->reset(&reason))
        QSKIP(qPrintable(reason));
    // The widths the start-up measures from CUSTOMER_USER.
    ApplicationGlobal::dbpwUserFieldId = 41;
    ApplicationGlobal::dbpwUserFieldValue = 101;
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeMain;
    // New modules for each test, so no open table, copy or cursor position is carried over.
    m_modules = std::make_unique<AllTableModules>();
}

void UserFieldsTest::cleanup()
{
    // The reconcile dialog is a local object of the test that installed it and is gone by now. The
    // pointer must be cleared before closing modules could use it.
    if (DataModule_Database)
        DataModule_Database->SetReconcileErrorDialog(nullptr);
    // For the same reason: the function set in writeBackThroughTheProtocol refers to that test's
    // local counter.
    if (DataModule_CUSTOMERORDERADDRESSUSER)
        DataModule_CUSTOMERORDERADDRESSUSER->EnableApplyButton = nullptr;
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeMain;
    m_openMasters.clear();
    // The modules go while the connection is still there, and the disconnect comes last.
    m_modules.reset();
    m_fixture->disconnect();
}

void UserFieldsTest::prepare(const QStringList &sql, bool briefcase)
{
    // Runs before the modules connect, so rows and constraints are in place when the first table
    // is opened.
    for (const QString &statement : sql)
        m_fixture->execute(statement);
    m_fixture->connect();
    if (briefcase) {
        // Generating the files needs the server, hence the connection above. After the disconnect
        // the modules work from the files just written.
        TDataModule_BRIEFCASECONTAINER().LocalDataSetGenerate();
        m_fixture->disconnect();
    }
}

void UserFieldsTest::openMasters(const QStringList &masters)
{
    // Outer masters must come first in the list: an order, for instance, can be located only while
    // its customer is the current record.
    for (const QString &master : masters) {
        // "CUSTOMER_ORDER:cstmr_ord_key=10" is taken apart into the table CUSTOMER_ORDER, the
        // field cstmr_ord_key and the value 10. The value is read as an integer, so masters with
        // text keys do not fit this form.
        const QString table = master.section(QLatin1Char(':'), 0, 0);
        const QString field = master.section(QLatin1Char(':'), 1).section(QLatin1Char('='), 0, 0);
        const int value = master.section(QLatin1Char('='), 1).toInt();
        TTableModule &module = TableRegistry::Get(table);
        QVERIFY(module.DataSetOpen());
        QVERIFY2(module.ClientDataSet().locate(field, value), qPrintable(master));
        m_openMasters << table;
    }
}

QStringList UserFieldsTest::memberSeed(const QString &table, const QStringList &masterSql, const QString &current,
                                       const QString &other, const QStringList &currentRows,
                                       const QStringList &otherRows, const QStringList &names) const
{
    // The column names and the section come from the module's own rules, so the modules must exist
    // before a seed is made; no connection is needed yet.
    const UserFieldRules &rules = member(table).UserRules();
    QStringList sql = masterSql;
    // Turns the master fields from a semicolon list into an SQL column list and adds the name and
    // value columns, matching the order of the values below.
    const QString columns = QString(rules.masterFields).replace(QLatin1Char(';'), QLatin1Char(',')) + QLatin1Char(',')
        + rules.nameColumn + QLatin1Char(',') + rules.valueColumn;
    // Keys such as "1/10" become "1,10" and so fill as many columns as there are master fields.
    // They go in without quotes, as numbers.
    auto addRows = [&](const QString &keys, const QStringList &rows) {
        // A row is split at its first '=': "size=  " gives the name size and a value of two
        // blanks, and "PRICING=" gives an empty text, not null. All five parts are filled in by a
        // single arg() call, so a percent sign in a value such as "10%" is not taken for a place
        // to fill.
        for (const QString &row : rows)
            sql << QStringLiteral("insert into %1 (%2) values (%3, %4, %5)")
                       .arg(table, columns, QString(keys).replace(QLatin1Char('/'), QLatin1Char(',')),
                            quoted(row.section(QLatin1Char('='), 0, 0)), quoted(row.section(QLatin1Char('='), 1)));
    };
    addRows(current, currentRows);
    addRows(other, otherRows);
    // The sequence counts from 1, so the names are configured in the order of the list. Each is an
    // optional field of type STRING.
    for (int i = 0; i < names.size(); ++i)
        sql << QStringLiteral("insert into application_fields (application_section_key, "
                              "application_field_sequence_key, application_field_key, application_field_required, "
                              "application_field_data_type) values (%1, %2, %3, 0, 'STRING')")
                   .arg(quoted(rules.section))
                   .arg(i + 1)
                   .arg(quoted(names.at(i)));
    return sql;
}

void UserFieldsTest::startPendingRow(const QString &table, const QString &masterInsert, const QString &master,
                                     bool newRow)
{
    // Neither master record has stored rows, so the copy begins with nothing but "Alpha=", which
    // comes from the configured name.
    prepare(memberSeed(table, {masterInsert}, "1", "2", {}, {}, {"Alpha"}), false);
    TUserFieldModule &module = member(table);
    dataset::ClientDataSet &proxy = module.Proxy();
    // Set before the member is opened; under another screen's code the opening would not fill the
    // copy.
    ApplicationGlobal::ActiveScreenCode = module.UserRules().screenCode;
    openMasters({master});
    QVERIFY(module.DataSetOpen());
    // Either way the row is left unposted and without a new value. The tests supply the value
    // themselves, directly or through a control.
    if (newRow) {
        proxy.append();
        proxy.fieldByName("fieldid")->setAsString("New");
    } else {
        QVERIFY(proxy.locate("fieldid", "Alpha"));
        proxy.edit();
    }
}

// ---------------------------------------------------------------- filling

void UserFieldsTest::copyFollowsTheMastersRecord_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::newRow("server") << false;
    QTest::newRow("briefcase") << true;
}

void UserFieldsTest::copyFollowsTheMastersRecord()
{
    QFETCH(bool, briefcase);
    QStringList sql{QStringLiteral("insert into customer (cstmr_key, cstmr_business_name) values (1, 'Acorn')"),
                    QStringLiteral("insert into customer (cstmr_key, cstmr_business_name) values (2, 'Birch')"),
                    QStringLiteral("insert into customer (cstmr_key, cstmr_business_name) values (3, 'Cedar')")};
    // A blank stored value, a name stored twice in different letter case,
    // a configured name that differs from a stored one only in case.
    prepare(memberSeed(QStringLiteral("CUSTOMER_USER"), sql, QStringLiteral("1"), QStringLiteral("2"),
                       {"Color=Red", "size=  ", "Old=x", "OLD=second"}, {"Zone=9"}, {"COLOR", "Size", "Zone"}),
            briefcase);
    TDataModule_CUSTOMERUSER &customerUser = *DataModule_CUSTOMERUSER;
    dataset::ClientDataSet &proxy = customerUser.Proxy();

    // Opened for the width measurement: no copy exists yet.
    QVERIFY(customerUser.DataSetOpen());
    // init() has left the main screen's code active, so the table opens and the copy does not.
    QVERIFY(!proxy.isActive());
    customerUser.DataSetClose();

    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeCustomer;
    openMasters({QStringLiteral("CUSTOMER:cstmr_key=1")});
    QVERIFY(customerUser.DataSetOpen());
    // The stored "Color" keeps its spelling over the configured "COLOR". The blank "size" gives
    // way to the configured "Size". Of "Old" and "OLD" the first one counts, so "second" is not
    // shown. "Zone" is configured and has no row for this customer, so it appears empty. The rows
    // are in name order, not in stored order.
    QCOMPARE(copyRows(proxy), (QStringList{"Color=Red", "Old=x", "Size=", "Zone="}));
    QCOMPARE(proxy.fieldByName("fieldid")->displayLabel(), QStringLiteral("Field"));
    QCOMPARE(proxy.fieldByName("fieldid")->displayWidth(), 18);
    QCOMPARE(proxy.fieldByName("fieldvalue")->displayLabel(), QStringLiteral("Value"));
    QCOMPARE(proxy.fieldByName("fieldvalue")->displayWidth(), 24);

    // The master scrolls: the copy follows its record.
    QVERIFY(DataModule_CUSTOMER->ClientDataSet().locate("cstmr_key", 2));
    customerUser.PopulateProxy();
    // Customer 2 has a row for Zone alone; the other names now show as configured, "COLOR" in
    // capitals, because no stored spelling replaces them.
    QCOMPARE(copyRows(proxy), (QStringList{"COLOR=", "Size=", "Zone=9"}));
    QVERIFY(DataModule_CUSTOMER->ClientDataSet().locate("cstmr_key", 3));
    customerUser.PopulateProxy();
    // A customer without any stored rows still gets one empty row for each configured name.
    QCOMPARE(copyRows(proxy), (QStringList{"COLOR=", "Size=", "Zone="}));

    // Opened again while another window is in front: the copy stays.
    QVERIFY(DataModule_CUSTOMER->ClientDataSet().locate("cstmr_key", 1));
    customerUser.PopulateProxy();
    // The copy was just filled for customer 1. The table is closed, the master moves to customer 2
    // and the table is opened under another window's code.
    customerUser.ClientDataSet().close();
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeCustomerList;
    QVERIFY(DataModule_CUSTOMER->ClientDataSet().locate("cstmr_key", 2));
    QVERIFY(customerUser.DataSetOpen());
    // Copy and table now belong to different customers: the copy still has customer 1's rows,
    // while the table shows customer 2's.
    QCOMPARE(copyRows(proxy), (QStringList{"Color=Red", "Old=x", "Size=", "Zone="}));
    QCOMPARE(shownRows(customerUser), QStringList{"2:Zone=9"});
}

// ---------------------------------------------------------------- write-back

void UserFieldsTest::writeBackThroughTheProtocol_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("masterSql");
    QTest::addColumn<QStringList>("masters");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("other");

    // Each data row has two master records, and `current` is the one that gets edited. `other` has
    // a row named Alpha as well, so a write-back that replaced rows by name without minding the
    // key would be noticed.
    const QStringList customers{"insert into customer (cstmr_key, cstmr_business_name) values (1, 'Acorn')",
                                "insert into customer (cstmr_key, cstmr_business_name) values (2, 'Birch')"};
    const QStringList plants{"insert into plant (plant_key, plant_latin_name) values (1, 'Acer rubrum')",
                             "insert into plant (plant_key, plant_latin_name) values (2, 'Betula nigra')"};
    const QStringList sources{"insert into plant (plant_key, plant_latin_name) values (1, 'Acer rubrum')",
                              "insert into plant_source (plant_key, plant_src_key) values (1, 1)",
                              "insert into plant_source (plant_key, plant_src_key) values (1, 2)"};
    const QStringList orders{"insert into customer (cstmr_key, cstmr_business_name) values (1, 'Acorn')",
                             "insert into customer_order (cstmr_key, cstmr_ord_key) values (1, 10)",
                             "insert into customer_order (cstmr_key, cstmr_ord_key) values (1, 11)"};

    QTest::newRow("business") << "BUSINESS_USER"
                              << QStringList{"insert into business (business_key, business_name) values (1, 'Main')",
                                             "insert into business (business_key, business_name) values (2, 'Other')"}
                              << QStringList{"BUSINESS:business_key=1"} << "1" << "2";
    QTest::newRow("plant") << "PLANT_USER" << plants << QStringList{"PLANT:plant_key=1"} << "1" << "2";
    QTest::newRow("plant properties") << "PLANT_PROPERTIES" << plants << QStringList{"PLANT:plant_key=1"} << "1"
                                      << "2";
    // For members with several keys the two records share all but the last part, here 1/1 and 1/2.
    // Deleting by the first key alone would take the other record's rows too.
    QTest::newRow("plant source") << "PLANT_SOURCE_USER" << sources
                                  << QStringList{"PLANT:plant_key=1", "PLANT_SOURCE:plant_src_key=1"} << "1/1"
                                  << "1/2";
    // Takes the plant and its first source from the list above and adds two batches to that
    // source, which gives keys of three parts.
    QTest::newRow("batch") << "PLANT_SOURCE_DETAIL_USER"
                           << (QStringList(sources.mid(0, 2))
                               << "insert into plant_source_detail (plant_key, plant_src_key, plant_src_det_key) "
                                  "values (1, 1, 1)"
                               << "insert into plant_source_detail (plant_key, plant_src_key, plant_src_det_key) "
                                  "values (1, 1, 2)")
                           << QStringList{"PLANT:plant_key=1", "PLANT_SOURCE:plant_src_key=1",
                                          "PLANT_SOURCE_DETAIL:plant_src_det_key=1"}
                           << "1/1/1" << "1/1/2";
    QTest::newRow("vendor") << "VENDOR_USER"
                            << QStringList{"insert into vendor (vndr_key, vndr_business_name) values (1, 'Alder')",
                                           "insert into vendor (vndr_key, vndr_business_name) values (2, 'Birch')"}
                            << QStringList{"VENDOR:vndr_key=1"} << "1" << "2";
    QTest::newRow("customer") << "CUSTOMER_USER" << customers << QStringList{"CUSTOMER:cstmr_key=1"} << "1" << "2";
    QTest::newRow("order") << "CUSTOMER_ORDER_USER" << orders
                           << QStringList{"CUSTOMER:cstmr_key=1", "CUSTOMER_ORDER:cstmr_ord_key=10"} << "1/10"
                           << "1/11";
    // Uses the same masters and keys as the order row; the difference lies in how the master is
    // treated when a value is typed.
    QTest::newRow("alternate shipping") << "CUSTOMER_ORDER_ADDRESS_USER" << orders
                                        << QStringList{"CUSTOMER:cstmr_key=1", "CUSTOMER_ORDER:cstmr_ord_key=10"}
                                        << "1/10" << "1/11";
}

void UserFieldsTest::writeBackThroughTheProtocol()
{
    QFETCH(QString, table);
    QFETCH(QStringList, masterSql);
    QFETCH(QStringList, masters);
    QFETCH(QString, current);
    QFETCH(QString, other);
    // The names cover the possible cases: Alpha is configured and stored, Beta is configured and
    // filled by the test, Delta is configured and left blank, and Gamma is stored without being
    // configured.
    prepare(memberSeed(table, masterSql, current, other, {"Alpha=a1", "Gamma=g1"}, {"Alpha=other"},
                       {"Alpha", "Beta", "Delta"}),
            false);
    TUserFieldModule &module = member(table);
    dataset::ClientDataSet &proxy = module.Proxy();
    const bool alternateShipping = table == QLatin1String("CUSTOMER_ORDER_ADDRESS_USER");
    int applyOffered = 0;
    // Installed for every data row, though just the alternate shipping row checks the counter.
    // cleanup() removes it, as it refers to a local variable.
    DataModule_CUSTOMERORDERADDRESSUSER->EnableApplyButton = [&applyOffered] { ++applyOffered; };

    // The member's window opens the masters, then the member.
    ApplicationGlobal::ActiveScreenCode = module.UserRules().screenCode;
    openMasters(masters);
    QVERIFY(module.DataSetOpen());
    // Gamma is shown although no configuration names it: stored rows are not hidden when a name is
    // no longer configured.
    QCOMPARE(copyRows(proxy), (QStringList{"Alpha=a1", "Beta=", "Delta=", "Gamma=g1"}));

    // Typing a value makes the master record pending (the alternate
    // shipping window offers its Apply instead); the value is not posted.
    QVERIFY(proxy.locate("fieldid", "Beta"));
    proxy.edit();
    proxy.fieldByName("fieldvalue")->setAsString("b1");
    // The last master in the list is the member's direct one, for instance CUSTOMER_ORDER for
    // "1/10"; it is the record that must become pending.
    TTableModule &master = TableRegistry::Get(masters.last().section(QLatin1Char(':'), 0, 0));
    if (alternateShipping) {
        // The order stays in browse state and the Apply offer comes once for the typed value.
        QCOMPARE(master.ClientDataSet().state(), dataset::dsBrowse);
        QCOMPARE(applyOffered, 1);
    } else {
        // The edit state was brought about by the value typed into the copy, as the test itself
        // did not touch the master. It is posted first because the write-back belongs after the
        // master's own record is saved.
        QCOMPARE(master.ClientDataSet().state(), dataset::dsEdit);
        master.ClientDataSet().post();
        QCOMPARE(master.LastApplyErrors(), 0);
    }
    // The test has not posted the Beta row, so the write-back has to take in a row still in edit.
    // The browse state checked below shows that it did.
    module.UpdatePhysicalFromProxy();

    // Exactly the record's rows replaced; a field never filled (Delta) gets
    // no row.
    const QStringList expected = sorted({current + ":Alpha=a1", current + ":Beta=b1", current + ":Gamma=g1",
                                         other + ":Alpha=other"});
    // The other record's row must still be there, and there is no row for Delta.
    QCOMPARE(storedRows(module, false), expected);
    // The sorted list puts the current record's three rows first, because its key sorts before the
    // other's: "1:" before "2:", "1/10:" before "1/11:". The table shows just those three.
    QCOMPARE(sorted(shownRows(module)), expected.mid(0, 3));
    QCOMPARE(proxy.state(), dataset::dsBrowse);
    // Filled again from the table, the copy gets its blank Delta row back from the configuration,
    // so leaving it out of the store loses nothing.
    module.PopulateProxy();
    QCOMPARE(copyRows(proxy), (QStringList{"Alpha=a1", "Beta=b1", "Delta=", "Gamma=g1"}));
}

void UserFieldsTest::refusedWriteBackChangesNothing_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("copy");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("retried");

    // After the duplicate or the nameless row is taken out again, a retry stores what was there
    // before, so both share this list.
    const QStringList unchanged{"1:Color=Red", "1:Old=x", "2:Color=Blue"};
    // These two refusals do not depend on a server rule, so they are tried with both kinds of
    // store. The check constraint exists in the database alone, hence its single row below.
    for (bool briefcase : {false, true}) {
        const char *mode = briefcase ? "briefcase" : "server";
        // The expected copies are given sorted, as the test sorts what it reads. In the nameless
        // case "=lost" comes first because '=' sorts before the letters.
        QTest::addRow("%s: a name twice in the copy", mode)
            << briefcase << "duplicate" << QStringList{"Color=Green", "Color=Red", "Old=x", "Size="}
            << "Key violation" << unchanged;
        QTest::addRow("%s: a copy row without a name", mode)
            << briefcase << "no name" << QStringList{"=lost", "Color=Red", "Old=x", "Size="}
            << "'Field' must have a value" << unchanged;
    }
    QTest::newRow("server: the server refuses a value")
        << false << "server" << QStringList{"Color=Red", "Old=x", "Size=refused"} << "CK_NO_REFUSED"
        << QStringList{"1:Color=Red", "1:Old=x", "1:Size=fine", "2:Color=Blue"};
}

void UserFieldsTest::refusedWriteBackChangesNothing()
{
    QFETCH(bool, briefcase);
    QFETCH(QString, refusal);
    QFETCH(QStringList, copy);
    QFETCH(QString, reason);
    QFETCH(QStringList, retried);
    QStringList sql = memberSeed(
        QStringLiteral("CUSTOMER_USER"),
        {"insert into customer (cstmr_key, cstmr_business_name) values (1, 'Acorn')",
         "insert into customer (cstmr_key, cstmr_business_name) values (2, 'Birch')"},
        QStringLiteral("1"), QStringLiteral("2"), {"Color=Red", "Old=x"}, {"Color=Blue"}, {"Color", "Size"});
    // A rule only the server knows.
    sql << QStringLiteral("alter table customer_user add constraint ck_no_refused "
                          "check (cstmr_user_value_key is null or cstmr_user_value_key <> 'refused')");
    // The constraint is part of the seed and is added after the rows, none of which it refuses.
    prepare(sql, briefcase);
    TDataModule_CUSTOMERUSER &customerUser = *DataModule_CUSTOMERUSER;
    dataset::ClientDataSet &proxy = customerUser.Proxy();
    CountingReconcileDialog dialog;
    DataModule_Database->SetReconcileErrorDialog(&dialog);

    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeCustomer;
    openMasters({QStringLiteral("CUSTOMER:cstmr_key=1")});
    QVERIFY(customerUser.DataSetOpen());
    // The first write-back stores no row for the configured name nobody
    // filled.
    customerUser.UpdatePhysicalFromProxy();
    // The baseline for the later checks, read after one write-back that succeeded. "Size" was
    // shown in the copy with an empty value and is not in the store.
    const QStringList stored = storedRows(customerUser, briefcase);
    QCOMPARE(stored, (QStringList{"1:Color=Red", "1:Old=x", "2:Color=Blue"}));
    // The table shows the current customer's rows while the store has everybody's, so the stored
    // list is cut down to customer 1 before the two are compared. The colon in the pattern keeps a
    // key such as 11 out.
    const auto ofCustomer1 = [](const QStringList &rows) { return rows.filter(QRegularExpression("^1:")); };

    // The copy itself accepts a second "Color", and the post here succeeds. The clash appears when
    // the rows are written back.
    if (refusal == QLatin1String("duplicate")) {
        proxy.append();
        proxy.fieldByName("fieldid")->setAsString("Color");
        proxy.fieldByName("fieldvalue")->setAsString("Green");
        proxy.post();
    } else if (refusal == QLatin1String("no name")) {
        // Left in insert state on purpose: the write-back has to post the row, and the post fails
        // for want of a name. copyRows() lists such a row too, which is how "=lost" gets into the
        // expected copy.
        proxy.append();
        proxy.fieldByName("fieldvalue")->setAsString("lost");
    } else {
        QVERIFY(proxy.locate("fieldid", "Size"));
        proxy.edit();
        proxy.fieldByName("fieldvalue")->setAsString("refused");
        proxy.post();
    }

    // Stays empty when nothing is thrown, so a write-back that passes by mistake fails at the
    // check of the message's beginning.
    QString message;
    try {
        customerUser.UpdatePhysicalFromProxy();
    } catch (const core::EAbort &) {
        QFAIL("a refused write-back must say so");
    } catch (const core::Exception &error) {
        message = error.message();
    }
    QVERIFY2(message.startsWith("The user-defined fields were not saved"), qPrintable(message));
    // Compared without regard to letter case: the constraint was created in small letters, and the
    // server stores unquoted names in capitals.
    QVERIFY2(message.contains(reason, Qt::CaseInsensitive), qPrintable(message));
    // Reported once, by the write-back: no reconcile choice could save a
    // part of it.
    QCOMPARE(dialog.messages, QStringList{});
    // The copy keeps what the user entered; the table and the store hold
    // what they held.
    QCOMPARE(sorted(copyRows(proxy)), copy);
    // The table in memory is checked apart from the store, since a half-finished replacement could
    // leave one changed and the other not.
    QCOMPARE(sorted(shownRows(customerUser)), ofCustomer1(stored));
    QCOMPARE(storedRows(customerUser, briefcase), stored);

    // Another try with the copy put right.
    if (refusal == QLatin1String("duplicate")) {
        // Located by its value, because two rows have the name "Color" and the first one must
        // stay.
        QVERIFY(proxy.locate("fieldvalue", "Green"));
        proxy.deleteRecord();
    } else if (refusal == QLatin1String("no name")) {
        // The row was not posted, so cancelling takes it out of the copy altogether.
        proxy.cancel();
    } else {
        // This row had been posted to the copy, so it takes a new edit to change the value.
        QVERIFY(proxy.locate("fieldid", "Size"));
        proxy.edit();
        proxy.fieldByName("fieldvalue")->setAsString("fine");
        proxy.post();
    }
    // The same module goes on without being closed or filled again, which shows that a refusal
    // leaves it ready for the next attempt.
    customerUser.UpdatePhysicalFromProxy();
    QCOMPARE(storedRows(customerUser, briefcase), retried);
    QCOMPARE(sorted(shownRows(customerUser)), ofCustomer1(retried));
}

// ---------------------------------------------------------------- pending rows

void UserFieldsTest::pendingRowBeforeTheMasterPosts_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("newRow");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("copy");

    // The two members settle a pending row differently. BUSINESS_USER trims the value of a new row
    // and drops the row when nothing remains, but leaves an edited value as typed. VENDOR_USER
    // posts new and edited rows as typed, blanks included. "Alpha=" is there in each new-row case
    // because the name is configured.
    QTest::newRow("business: new row, trimmed") << "BUSINESS_USER" << true << "  x  " << QStringList{"Alpha=", "New=x"};
    QTest::newRow("business: new blank row dropped") << "BUSINESS_USER" << true << "   " << QStringList{"Alpha="};
    QTest::newRow("business: edited row as typed") << "BUSINESS_USER" << false << " y " << QStringList{"Alpha= y "};
    QTest::newRow("vendor: new row as typed") << "VENDOR_USER" << true << "  z " << QStringList{"Alpha=", "New=  z "};
    QTest::newRow("vendor: new blank row kept") << "VENDOR_USER" << true << "   " << QStringList{"Alpha=", "New=   "};
    QTest::newRow("vendor: edited row") << "VENDOR_USER" << false << " y " << QStringList{"Alpha= y "};
}

void UserFieldsTest::pendingRowBeforeTheMasterPosts()
{
    QFETCH(QString, table);
    QFETCH(bool, newRow);
    QFETCH(QString, value);
    QFETCH(QStringList, copy);
    const bool business = table == QLatin1String("BUSINESS_USER");
    const QString master = business ? QStringLiteral("business") : QStringLiteral("vendor");
    const QString key = business ? QStringLiteral("business_key") : QStringLiteral("vndr_key");
    // Builds the statement and the master in the form openMasters() reads, for example
    // "BUSINESS:business_key=1".
    startPendingRow(table, QStringLiteral("insert into %1 (%2) values (1)").arg(master, key),
                    master.toUpper() + QLatin1Char(':') + key + QStringLiteral("=1"), newRow);
    // A failed check inside the helper leaves the helper and not this test, so the test has to
    // stop here itself. Otherwise it would go on with a copy that may not be open.
    if (QTest::currentTestFailed())
        return;
    dataset::ClientDataSet &proxy = member(table).Proxy();
    proxy.fieldByName("fieldvalue")->setAsString(value);
    // Called on the modules themselves, since each of the two has its own rules for settling the
    // row.
    if (business)
        DataModule_BUSINESSUSER->EvaluateProxyState();
    else
        DataModule_VENDORUSER->EvaluateProxyState();
    // Browse state is expected whether the row was posted or dropped; the list below tells which
    // of the two happened.
    QCOMPARE(proxy.state(), dataset::dsBrowse);
    QCOMPARE(copyRows(proxy), copy);
}

// A value the user typed into the copy's grid whose cell editor is still
// open when the master posts: the member's settling and its write-back ask
// the copy's controls for it first.
void UserFieldsTest::changeStillInAControl_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("newRow");
    QTest::addColumn<QStringList>("copy");      // after the step
    QTest::addColumn<QStringList>("stored");    // after the write-back; empty: not written back

    // The empty list makes the test settle the row and leave out the write-back; BUSINESS_USER is
    // the one row that does so.
    QTest::newRow("business: new row settled") << "BUSINESS_USER" << true << QStringList{"Alpha=", "New=x"}
                                               << QStringList{};
    QTest::newRow("customer: edited row written back") << "CUSTOMER_USER" << false << QStringList{"Alpha=x"}
                                                       << QStringList{"1:Alpha=x"};
    // A property check box never ticked gets no row (read back unticked).
    QTest::newRow("plant properties: new row written back")
        << "PLANT_PROPERTIES" << true << QStringList{"Alpha=", "New=x"} << QStringList{"1:New=x"};
}

void UserFieldsTest::changeStillInAControl()
{
    QFETCH(QString, table);
    QFETCH(bool, newRow);
    QFETCH(QStringList, copy);
    QFETCH(QStringList, stored);
    // For each table the statement that inserts the master, then the master in the form
    // openMasters() reads.
    const QMap<QString, QStringList> masters{
        {"BUSINESS_USER", {"insert into business (business_key) values (1)", "BUSINESS:business_key=1"}},
        {"CUSTOMER_USER", {"insert into customer (cstmr_key, cstmr_business_name) values (1, 'Acorn')",
                           "CUSTOMER:cstmr_key=1"}},
        {"PLANT_PROPERTIES", {"insert into plant (plant_key, plant_latin_name) values (1, 'Acer rubrum')",
                              "PLANT:plant_key=1"}}};
    startPendingRow(table, masters[table].at(0), masters[table].at(1), newRow);
    if (QTest::currentTestFailed())
        return;
    TUserFieldModule &module = member(table);
    dataset::ClientDataSet &proxy = module.Proxy();
    // Created once the row is pending. The test sets no value itself, so an "x" in the copy can
    // have come from this control alone. It is destroyed at the end of the test, before cleanup()
    // takes the modules and the source away.
    PendingControl control(module.ProxyDataSource(), QStringLiteral("fieldvalue"), QStringLiteral("x"));
    if (stored.isEmpty())
        DataModule_BUSINESSUSER->EvaluateProxyState();
    else
        module.UpdatePhysicalFromProxy();
    // The control was asked before the row was posted; asked afterwards, its value would be absent
    // from the copy or the row would be in edit again.
    QCOMPARE(proxy.state(), dataset::dsBrowse);
    QCOMPARE(copyRows(proxy), copy);
    if (!stored.isEmpty())
        QCOMPARE(storedRows(module, false), stored);
}

// ---------------------------------------------------------------- pricing text

void UserFieldsTest::searchForPricing_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("pricing");

    QTest::newRow("no rows") << QStringList{} << "";
    QTest::newRow("neither name") << QStringList{"Color=Red", "Terms=30 days"} << "";
    QTest::newRow("PRICING") << QStringList{"Color=Red", "PRICING=Retail"} << "Retail";
    QTest::newRow("any letter case") << QStringList{"pricing=Wholesale"} << "Wholesale";
    QTest::newRow("DISCOUNT") << QStringList{"Discount=10%"} << "10%";
    // The two names rank equally and the later row wins, so the next data row, with the order
    // turned round, gives A and not B.
    QTest::newRow("Pricing, then DISCOUNT") << QStringList{"Pricing=A", "DISCOUNT=B"} << "B";
    QTest::newRow("DISCOUNT, then Pricing") << QStringList{"DISCOUNT=B", "Pricing=A"} << "A";
    // The whole name has to match; one that merely begins with "PRICING" does not count.
    QTest::newRow("a longer name") << QStringList{"PRICING LEVEL=X", "Pricing2=Y"} << "";
    // Every configured name is stored, blank or not: a blank one names no level.
    QTest::newRow("DISCOUNT, then a blank PRICING") << QStringList{"DISCOUNT=10%", "PRICING="} << "10%";
    // Blanks around a value are returned as they are; trimming plays no part in the result.
    QTest::newRow("value kept as stored") << QStringList{"PRICING= Retail "} << " Retail ";
}

void UserFieldsTest::searchForPricing()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, pricing);
    // The second customer has a PRICING row of its own, so a search that went beyond the current
    // customer would return "Other". No names are configured, which leaves the stored rows as the
    // sole source.
    prepare(memberSeed(QStringLiteral("CUSTOMER_USER"),
                       {"insert into customer (cstmr_key, cstmr_business_name) values (1, 'Acorn')",
                        "insert into customer (cstmr_key, cstmr_business_name) values (2, 'Birch')"},
                       "1", "2", rows, {"PRICING=Other"}, {}),
            false);
    TDataModule_CUSTOMERUSER &customerUser = *DataModule_CUSTOMERUSER;
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeCustomer;
    openMasters({QStringLiteral("CUSTOMER:cstmr_key=1")});
    QVERIFY(customerUser.DataSetOpen());
    // The search has to look through the rows; the bookmark shows afterwards that the table's
    // cursor was not moved by it.
    const dataset::Bookmark position = customerUser.ClientDataSet().getBookmark();

    QCOMPARE(customerUser.SearchForPricing(), pricing);
    QVERIFY(customerUser.ClientDataSet().getBookmark() == position);
    // Without a current customer there is nothing to search.
    DataModule_CUSTOMER->DataSetClose();
    // The answer is an empty text, the same as for a customer without pricing, and not an
    // exception.
    QCOMPARE(customerUser.SearchForPricing(), QString());
}

// ---------------------------------------------------------------- reporting copies

void UserFieldsTest::reportingCopy_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("tableOpen");
    QTest::addColumn<QStringList>("rows");

    // The same rows are expected whether the table is open or closed before the call, so the
    // copying must not depend on someone having opened it.
    QTest::newRow("customer, table open") << "CUSTOMER_USER" << true << QStringList{"1:Color=Red", "1:Old=x"};
    QTest::newRow("customer, table closed") << "CUSTOMER_USER" << false << QStringList{"1:Color=Red", "1:Old=x"};
    // At print time BUSINESS is closed: every business row is copied.
    QTest::newRow("business") << "BUSINESS_USER" << false << QStringList{"1:Color=Red", "1:Old=x", "2:Color=Blue"};
}

void UserFieldsTest::reportingCopy()
{
    QFETCH(QString, table);
    QFETCH(bool, tableOpen);
    QFETCH(QStringList, rows);
    const bool business = table == QLatin1String("BUSINESS_USER");
    const QStringList masterSql =
        business ? QStringList{"insert into business (business_key) values (1)",
                               "insert into business (business_key) values (2)"}
                 : QStringList{"insert into customer (cstmr_key, cstmr_business_name) values (1, 'Acorn')",
                               "insert into customer (cstmr_key, cstmr_business_name) values (2, 'Birch')"};
    prepare(memberSeed(table, masterSql, "1", "2", {"Color=Red", "Old=x"}, {"Color=Blue"}, {"Color"}), false);
    TUserFieldModule &module = member(table);
    dataset::ClientDataSet &source = module.ClientDataSet();
    // These methods are called on the two modules that have a reporting copy, so the choice
    // between them is kept in these two small functions.
    auto populate = [&] {
        if (business)
            DataModule_BUSINESSUSER->PopulateReportingProxy();
        else
            DataModule_CUSTOMERUSER->PopulateReportingProxy();
    };
    auto empty = [&] {
        if (business)
            DataModule_BUSINESSUSER->EmptyReportingProxy();
        else
            DataModule_CUSTOMERUSER->EmptyReportingProxy();
    };
    // The reference is taken once and used across filling, emptying and filling again: the dataset
    // object stays the same while its content changes.
    dataset::ClientDataSet &report =
        business ? DataModule_BUSINESSUSER->ReportingProxy() : DataModule_CUSTOMERUSER->ReportingProxy();

    // Customers are limited to the current record, so the master must be open. For BUSINESS_USER
    // it is deliberately left closed, which is why the rows of both businesses are expected.
    if (!business) {
        ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeCustomer;
        openMasters({QStringLiteral("CUSTOMER:cstmr_key=1")});
    }
    dataset::Bookmark position;
    // The cursor is put on the last row, because a walk over the table that forgot to go back
    // could hardly end where it began by chance from a known row.
    if (tableOpen) {
        QVERIFY(module.DataSetOpen());
        source.last();
        position = source.getBookmark();
    }
    // When the table has not been opened the copy is not open either and this is an empty list.
    // Filling the reporting copy must not create the editing copy by the way.
    const QStringList copyBefore = copyRows(module.Proxy());

    populate();
    // A table that had to be opened for the copying is closed again, and one that was open stays
    // open.
    QCOMPARE(source.isActive(), tableOpen);
    if (tableOpen)
        QVERIFY(source.getBookmark() == position);
    QCOMPARE(copyRows(module.Proxy()), copyBefore);
    QVERIFY(report.isActive());
    QVERIFY(report.indexDefs().isEmpty());
    QCOMPARE(sorted(allRows(module.UserRules(), report)), rows);
    // Taken before the module's table is opened for the comparison, so the opening cannot
    // influence what the report held.
    const QStringList reportStructure = structure(report);
    if (!tableOpen)
        QVERIFY(module.DataSetOpen());
    QCOMPARE(reportStructure, structure(source));

    // Emptied after the report; the next print builds it again.
    empty();
    // Emptying closes the dataset and removes its field definitions too. The next filling
    // therefore starts from nothing and must arrive at the same structure, not at doubled fields.
    QVERIFY(!report.isActive());
    QCOMPARE(report.fieldDefs().count(), 0);
    populate();
    QCOMPARE(structure(report), reportStructure);
    empty();
}

// ---------------------------------------------------------------- cascades

void UserFieldsTest::briefcaseCascade_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("briefcase");
    // Three members are tried: two that hang on a plant and one whose key has two parts.
    const QStringList tables{"PLANT_USER", "PLANT_PROPERTIES", "CUSTOMER_ORDER_USER"};
    for (const QString &table : tables) {
        QTest::addRow("%s, briefcase", qPrintable(table)) << table << true;
        QTest::addRow("%s, server", qPrintable(table)) << table << false;
    }
}

void UserFieldsTest::briefcaseCascade()
{
    QFETCH(QString, table);
    QFETCH(bool, briefcase);
    // The order's key needs customer and order; the other two tables are keyed by the plant alone.
    const bool order = table == QLatin1String("CUSTOMER_ORDER_USER");
    const QString current = order ? QStringLiteral("1/10") : QStringLiteral("1");
    const QString other = order ? QStringLiteral("1/11") : QStringLiteral("2");
    const QStringList masterSql =
        order ? QStringList{"insert into customer (cstmr_key, cstmr_business_name) values (1, 'Acorn')",
                            "insert into customer_order (cstmr_key, cstmr_ord_key) values (1, 10)",
                            "insert into customer_order (cstmr_key, cstmr_ord_key) values (1, 11)"}
              : QStringList{"insert into plant (plant_key, plant_latin_name) values (1, 'Acer rubrum')",
                            "insert into plant (plant_key, plant_latin_name) values (2, 'Betula nigra')"};
    // No names are configured, as the cascade is about stored rows. The other record's Alpha row
    // must survive even though its name is the same.
    prepare(memberSeed(table, masterSql, current, other, {"Alpha=a", "Beta=b"}, {"Alpha=other"}, {}), briefcase);
    TUserFieldModule &module = member(table);
    // The rows to delete are found by the master's current record, so it has to be open and in
    // place before the cascade runs.
    openMasters(order ? QStringList{"CUSTOMER:cstmr_key=1", "CUSTOMER_ORDER:cstmr_ord_key=10"}
                      : QStringList{"PLANT:plant_key=1"});

    // Before the master's row goes (the member's table is closed, as when
    // no window shows it).
    if (table == QLatin1String("PLANT_USER"))
        DataModule_PLANTUSER->NonServerVersionCascadeDelete();
    else if (table == QLatin1String("PLANT_PROPERTIES"))
        DataModule_PLANTPROPERTIES->NonServerVersionCascadeDelete();
    else
        DataModule_CUSTOMERORDERUSER->NonServerVersionCascadeDelete();

    // The table was closed before the call and must be closed after it, even where rows had to be
    // deleted.
    QVERIFY(!module.ClientDataSet().isActive());
    // Nothing in this test deletes the master itself. With the server connected the call therefore
    // leaves all three rows, while with briefcase files it removes the two of the current record.
    const QStringList all = sorted({current + ":Alpha=a", current + ":Beta=b", other + ":Alpha=other"});
    // With the server connected the database's own keys remove the rows.
    QCOMPARE(storedRows(module, briefcase), briefcase ? QStringList{other + ":Alpha=other"} : all);
}

// These tests create no widgets, so an application object without a user interface is enough.
QTEST_GUILESS_MAIN(UserFieldsTest)
#include "tst_userfields.moc"
