/*
 * Checks TDataModule_Database in its two modes: briefcase mode, where datasets live in local XML
 * files, and server mode, run here against an embedded Firebird database. initTestCase() builds
 * the debug module, a temporary folder and the database once; init() then writes the installation
 * settings and creates a new module for the coming test function or data row, and cleanup()
 * destroys it. Tests judge the module by what its datasets hold, what a second dataset reads back
 * and which lines reached the debug box. Folder and database outlive a single test, so files and
 * committed rows carry over to later ones.
 */
#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/datastrings.h"
#include "data/ifieldfocus.h"
#include "data/installationsettings.h"
#include "data/ireconcileerrordialog.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "platform/core/exception.h"
#include "platform/dataset/displayformat.h"
#include "platform/dataset/field.h"
#include "platform/dataset/firebirdprovider.h"
#include "support/tempappfolder.h"

#include <QFile>
#include <QtTest>

#include <memory>

using dataset::ClientDataSet;
using dataset::FieldType;
using dataset::ReconcileAction;
using dataset::UpdateKind;

// Lets Qt Test carry the enum as a data column, since addColumn() and QFETCH go through Qt's
// metatype system. The macro has to stand at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(ReconcileAction)

namespace {

// Distinctive credentials: no other text of the trace can hold them by chance.
const QString TraceUser = QStringLiteral("VRDN_ZQ_USER_7731");
// init() puts this password into the settings of every test, so the check in cleanup() covers
// connecting and failing paths too. TraceUser is written just by the tests that expect it among
// the connection parameters or in a failure.
const QString TracePassword = QStringLiteral("pw-Q9x!k3Lm");

// Reads the debug box that the whole run shares. It holds everything since the last Clear(), so a
// test that compares exact lines has to clear it after its own preparations.
QStringList traceLines()
{
    return DataModule_Debug->qdxDebugBox1->Lines();
}

// The trace without the BEG/END lines of the routines.
QStringList detailLines()
{
    // The match is case-sensitive and includes the four blanks. Lines such as "Begin
    // TDataModule_Database.BeforePostBlankError" therefore survive the filter, and
    // blankTextRefusedOnlyWithAWindow() depends on that.
    QStringList out;
    for (const QString &line : traceLines())
        if (!line.startsWith(QLatin1String("BEG    ")) && !line.startsWith(QLatin1String("END    ")))
            out << line;
    return out;
}

// Three of the four parameters are interchangeable strings to the compiler, so mind their order:
// location, user, password. An empty location selects the database inside the data folder. The
// module picks the values up when SetConnectionParameters() runs, which is why a test may rewrite
// the settings after init() and still see them take effect.
void writeInstallation(const QString &folder, const QString &location, const QString &user, const QString &password)
{
    InstallationSettings settings;
    settings.setDatabaseLocation(location);
    settings.setDatabaseUser(user);
    settings.setDatabasePassword(password);
    settings.write(folder);
}

// A briefcase file of VENDOR with the given rows (key, business name).
void writeVendorBriefcase(const QString &fileName, const QList<QPair<int, QString>> &rows)
{
    ClientDataSet table;
    table.fieldDefs().add(QStringLiteral("vndr_key"), FieldType::Integer, 0, true);
    table.fieldDefs().add(QStringLiteral("vndr_business_name"), FieldType::String, 60);
    table.setPrimaryKey({QStringLiteral("vndr_key")});
    table.createDataSet();
    for (const auto &[key, name] : rows) {
        table.append();
        table.fieldByName(QStringLiteral("vndr_key"))->setAsInteger(key);
        table.fieldByName(QStringLiteral("vndr_business_name"))->setAsString(name);
        table.post();
    }
    // Without the merge the rows would be saved as pending inserts. Tests count on a change log
    // that is empty after opening: one insert must then give a changeCount() of exactly 1.
    table.mergeChangeLog();
    table.saveToFile(fileName);
}

QString vendorName(ClientDataSet &set, int key)
{
    if (!set.locate(QStringLiteral("vndr_key"), key))
        return QStringLiteral("<none>");
    return set.fieldByName(QStringLiteral("vndr_business_name"))->asString();
}

// Posts into the local change log; the provider hears of the row when ApplyUpdateToDataset() is
// called. The new row is left current, so a caller can go on to edit it without locating it first.
void insertVendor(ClientDataSet &set, int key, const QString &name)
{
    set.append();
    set.fieldByName(QStringLiteral("vndr_key"))->setAsInteger(key);
    set.fieldByName(QStringLiteral("vndr_business_name"))->setAsString(name);
    set.post();
}

// The program's provider of a table whose server can be made unreachable:
// while `down`, every apply and every read of a row fails as a lost
// connection does.
class UnreachableProvider : public dataset::Provider {
public:
    // Keeps a reference without owning it, so the real provider has to outlive this one. The test
    // declares the real one first for that reason.
    explicit UnreachableProvider(dataset::Provider &real) : m_real(real) {}
    // May be switched at any moment between calls; the next checked call sees the new value. It
    // starts false so that the dataset can be opened normally.
    bool down = false;

    dataset::DataPacket fetch() override
    {
        check();
        return m_real.fetch();
    }
    // Begin, commit and rollback are passed on even while down. The loss thus shows at the first
    // row sent, in the middle of an apply, and not before the apply has started.
    void beginApply() override { m_real.beginApply(); }
    void applyChange(const dataset::Change &change, const QVector<dataset::FieldDef> &fields,
                     const QStringList &keyFields) override
    {
        check();
        m_real.applyChange(change, fields, keyFields);
    }
    void commitApply() override { m_real.commitApply(); }
    void rollbackApply() override { m_real.rollbackApply(); }
    std::optional<QVector<QVariant>> currentRow(const dataset::Change &change, const QVector<dataset::FieldDef> &fields,
                                                const QStringList &keyFields) override
    {
        // A refused change leads to a look at the server's present row. Failing here as well keeps
        // a lost connection from being answered with row data while the server is meant to be
        // away.
        check();
        return m_real.currentRow(change, fields, keyFields);
    }

private:
    // The error has the form of a lost connection, not of a refused row. The module must tell the
    // two apart: a refusal is reconciled and may revert the change, a loss must leave it pending.
    void check() const
    {
        if (down)
            throw dataset::ProviderError(QStringLiteral("Error writing data to the connection."),
                                         QStringLiteral("Error writing data to the connection."), QStringLiteral("-902"),
                                         true);
    }
    dataset::Provider &m_real;
};

// Stands in for an open window and notes which field was to receive the focus, so that a test can
// check the request without any widgets.
class RecordingFocus : public IFieldFocus {
public:
    void FocusField(const QString &fieldName) override { focused << fieldName; }
    QStringList focused;
};

// Answers a refusal with a prepared action and records what it was asked. An empty messages list
// after an apply proves that no refusal was put to the user.
class ScriptedReconcileDialog : public IReconcileErrorDialog {
public:
    ReconcileAction Execute(ClientDataSet &, dataset::ReconcileError &error, UpdateKind kind) override
    {
        messages << error.message();
        kinds << kind;
        // The correction runs before the action is returned, so the new values are already in the
        // error object when the caller acts on Correct. With no function set the values stay as
        // they were.
        if (correct)
            correct(error);
        return action;
    }
    ReconcileAction action = ReconcileAction::Skip;
    std::function<void(dataset::ReconcileError &)> correct;
    QStringList messages;
    QList<UpdateKind> kinds;
};

} // namespace

// Test slots run in the order of their declaration, and the database keeps what earlier ones
// committed. Keys are therefore chosen apart: 4101 for the round trip, 5001 to 5007 and 5107 for
// refusals, 6001 and up for units of work. A new test that inserts vendors needs keys of its own.
class DatabaseModuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void connectionParameters_data();
    void connectionParameters();
    void connectAndDisconnectAreTraced();
    void failedConnectionNamesNoCredential();

    void applyWithTheConnectionClosedMergesTheChangeLog();
    void openFromTheBriefcaseFileWhenNotConnected();
    void openThroughTheServerForgetsAnEarlierFileName();
    void briefcaseFileName_data();
    void briefcaseFileName();

    void navigatorTable_data();
    void navigatorTable();
    void statusMessage_data();
    void statusMessage();
    void displayState_data();
    void displayState();
    void decimalPlacesFormat_data();
    void decimalPlacesFormat();
    void decimalPlacesShowTheDecimalCharacter();
    void fieldCaptionsWidthsAndVisibility();

    void blankTextRefusedOnlyWithAWindow();
    void cascadeDeleteOnlyInBriefcaseMode();

    void embeddedRoundTrip();
    void appliesJoinTheUnitOfWork();
    void refusedChangeIsRevertedToTheServerRow_data();
    void refusedChangeIsRevertedToTheServerRow();
    void unreachableChangeStaysPendingUntilTheServerAnswers();

private:
    void connectEmbedded();
    // The caller owns the provider and hands datasets a raw pointer to it. Declare it before those
    // datasets, so that it is destroyed after them.
    std::unique_ptr<dataset::FirebirdProvider> vendorProvider();

    std::unique_ptr<testsupport::TempAppFolder> m_folder;
    // False when the embedded database could not be created. m_noDatabase then holds the reason,
    // which is shown as the skip message.
    bool m_database = false;
    QString m_noDatabase;
    std::unique_ptr<TDataModule_Database> m_module;
};

void DatabaseModuleTest::initTestCase()
{
    // Comes first because init() clears the debug box and every trace helper reads it through this
    // global pointer. The /DEBUG argument is passed so that the debug window, and with it the
    // trace, is on; the next line confirms it.
    DataModule_Debug = new TDataModule_Debug({QStringLiteral("test"), QStringLiteral("/DEBUG")});
    QVERIFY(DataModule_Debug->DebugWindowVisible());
    m_folder = std::make_unique<testsupport::TempAppFolder>();
    QVERIFY(m_folder->isValid());
    ApplicationGlobal::ApplicationFolder = m_folder->path();
    ApplicationGlobal::DataFolder = m_folder->dataFolder();
    // A failure here is remembered and does not fail the run, because the briefcase, navigator and
    // formatting tests need no database.
    m_database = m_folder->createDatabase(&m_noDatabase);
}

void DatabaseModuleTest::cleanupTestCase()
{
    // The debug module goes last, so that the trace is still there while the other objects are
    // taken down. After a normal cleanup() the first reset has nothing left to do.
    m_module.reset();
    m_folder.reset();
    delete DataModule_Debug;
}

void DatabaseModuleTest::init()
{
    // The embedded engine takes any password; the user name names the
    // connection's user.
    writeInstallation(m_folder->path(), QString(), QStringLiteral("SYSDBA"), TracePassword);
    // The settings file has to exist before the module is created and set up. The global pointer
    // is set before DataModule_DatabaseCreate() so that code reached from there already finds the
    // module.
    m_module = std::make_unique<TDataModule_Database>();
    DataModule_Database = m_module.get();
    m_module->DataModule_DatabaseCreate();
    // Drops whatever creation and setup traced. Tests can then compare detailLines() with a
    // complete list instead of searching it.
    DataModule_Debug->qdxDebugBox1->Clear();
}

void DatabaseModuleTest::cleanup()
{
    // The global is cleared before the object is destroyed, so it does not point at a deleted
    // module even for a moment.
    DataModule_Database = nullptr;
    m_module.reset();
    // The separators are a setting of the whole process. Without this reset the comma chosen by
    // decimalPlacesShowTheDecimalCharacter() would leak into the tests that follow it.
    dataset::displayformat::setSeparators({});
    // Whatever a test did, no line of the trace may hold a credential.
    for (const QString &line : traceLines()) {
        // Runs after the module is gone, so lines traced during its destruction, such as those of
        // a closing connection, are searched as well. On failure the offending line is printed.
        QVERIFY2(!line.contains(TracePassword), qPrintable(line));
        QVERIFY2(!line.contains(TraceUser), qPrintable(line));
    }
}

// Takes the module from briefcase mode to server mode. The parameters have to be set before
// Open(), because SetConnectionParameters() closes a connection that is already open.
void DatabaseModuleTest::connectEmbedded()
{
    if (!m_database)
        QSKIP(qPrintable(m_noDatabase));
    m_module->SetConnectionParameters(QStringLiteral("VERDANTA.IB"));
    m_module->SQLConnection_Application.Open();
    QVERIFY(m_module->Connected());
}

// Bound to the module's connection object, not to one session: embeddedRoundTrip() closes and
// reopens the connection and goes on using the same provider.
std::unique_ptr<dataset::FirebirdProvider> DatabaseModuleTest::vendorProvider()
{
    return std::make_unique<dataset::FirebirdProvider>(m_module->Connection(), QStringLiteral("select * from vendor"),
                                                       QStringLiteral("VENDOR"));
}

void DatabaseModuleTest::connectionParameters_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("databaseLine");
    // The marker is filled with the data folder at run time, since the temporary folder is not
    // known here. No separator stands between folder and file name, so DataFolder has to end with
    // one.
    QTest::newRow("embedded") << QString() << QStringLiteral("DATABASE=%1VERDANTA.IB");
    QTest::newRow("server") << QStringLiteral("db.example:/srv/verdanta/VERDANTA.IB")
                            << QStringLiteral("DATABASE=db.example:/srv/verdanta/VERDANTA.IB");
}

void DatabaseModuleTest::connectionParameters()
{
    QFETCH(QString, location);
    QFETCH(QString, databaseLine);
    // The server row has no marker, and QString::arg() would log a warning for it. A given
    // location must come through unchanged, without the data folder in front.
    if (databaseLine.contains(QLatin1String("%1")))
        databaseLine = databaseLine.arg(ApplicationGlobal::DataFolder);
    writeInstallation(m_folder->path(), location, TraceUser, TracePassword);

    m_module->SetConnectionParameters(QStringLiteral("VERDANTA.IB"));

    // The comparison covers order as well as content. Entries 5 and 6 are the password and the
    // user name, and the expected dump below is built from these positions, so inserting an entry
    // shifts its indices.
    const QStringList params{
        QStringLiteral("BLOBSIZE=32"),
        QStringLiteral("COMMITRETAIN=True"),
        QStringLiteral("SQLDIALECT=3"),
        databaseLine,
        QStringLiteral("DRIVERNAME=Interbase"),
        QStringLiteral("PASSWORD=") + TracePassword,
        QStringLiteral("USER_NAME=") + TraceUser,
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER="),
        QStringLiteral("SQLQRYMODE="),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
    };
    QCOMPARE(m_module->SQLConnection_Application.Params, params);

    const QString rule(49, QLatin1Char('#'));
    // The dump takes entries 0 to 4 and then 7 to 12. The two entries left out, 5 and 6, are the
    // credentials: they must be in Params for the connection to work, yet must not reach the
    // trace.
    const QStringList dump{
        QStringLiteral(" "),
        rule,
        QStringLiteral("Database Parameters"),
        QStringLiteral(" "),
        QStringLiteral("DRIVER NAME=Interbase"),
        params[0], params[1], params[2], params[3], params[4],
        params[7], params[8], params[9], params[10], params[11], params[12],
        rule,
        QStringLiteral(" "),
    };
    QCOMPARE(detailLines(), dump);
    // Searches the unfiltered trace, because detailLines() drops the BEG and END lines and a
    // credential in one of those would escape the comparison above.
    const QString all = traceLines().join(QLatin1Char('\n'));
    QVERIFY(!all.contains(TraceUser));
    QVERIFY(!all.contains(TracePassword));
}

void DatabaseModuleTest::connectAndDisconnectAreTraced()
{
    connectEmbedded();
    const QString connected =
        QStringLiteral("################################ SERVER CONNECTED ################################");
    const QString disconnected =
        QStringLiteral("################################ SERVER DIS-CONNECTED ################################");
    QVERIFY(detailLines().contains(connected));
    QVERIFY(!detailLines().contains(disconnected));

    // Rebuilding the parameters closes the connection first.
    DataModule_Debug->qdxDebugBox1->Clear();
    m_module->SetConnectionParameters(QStringLiteral("VERDANTA.IB"));
    QVERIFY(!m_module->Connected());
    // The disconnect must be the first detail line, ahead of the parameter dump: the old
    // connection is closed before its parameters are replaced. value(0) gives an empty string for
    // an empty trace, so that case fails the comparison instead of crashing.
    QCOMPARE(detailLines().value(0), disconnected);
}

void DatabaseModuleTest::failedConnectionNamesNoCredential()
{
    // A server on a port nothing listens on.
    writeInstallation(m_folder->path(), QStringLiteral("127.0.0.1/1:/srv/verdanta/VERDANTA.IB"), TraceUser,
                      TracePassword);
    m_module->SetConnectionParameters(QStringLiteral("VERDANTA.IB"));
    try {
        m_module->SQLConnection_Application.Open();
        QFAIL("connected to a port nothing listens on");
    } catch (const core::Exception &e) {
        // The exception text can reach the user or a log, so it is held to the same rule as the
        // trace. TraceUser and TracePassword were in the parameters of the attempt and could have
        // been quoted by the driver.
        QVERIFY2(!e.message().contains(TraceUser), qPrintable(e.message()));
        QVERIFY2(!e.message().contains(TracePassword), qPrintable(e.message()));
    }
    QVERIFY(!m_module->Connected());
    // The banner may be traced after a successful open, not at the attempt.
    QVERIFY(!detailLines().contains(
        QStringLiteral("################################ SERVER CONNECTED ################################")));
}

void DatabaseModuleTest::applyWithTheConnectionClosedMergesTheChangeLog()
{
    // The name comes from the module itself, so the file lands exactly where OpenClientDataSet()
    // will look for it.
    const QString file = m_module->SetBriefcaseFileName(QStringLiteral("VENDOR"));
    writeVendorBriefcase(file, {{1, QStringLiteral("Alder Farm")}});
    ClientDataSet vendors(QStringLiteral("ClientDataSet_Vendor"));
    m_module->OpenClientDataSet(vendors, QStringLiteral("VENDOR"));
    insertVendor(vendors, 2, QStringLiteral("Birch Nursery"));
    QCOMPARE(vendors.changeCount(), 1);

    DataModule_Debug->qdxDebugBox1->Clear();
    // With no server to send to, applying means folding the change log into the data: 0 errors,
    // and the count goes from 1 to 0. The trace has no "Result=" line, which belongs to the server
    // path.
    QCOMPARE(m_module->ApplyUpdateToDataset(vendors), 0);
    QCOMPARE(vendors.changeCount(), 0);
    QCOMPARE(detailLines(), (QStringList{QStringLiteral("Applying to Dataset= ClientDataSet_Vendor"),
                                         QStringLiteral("ChangeLog Delta values merged")}));

    // The merged row is part of what the briefcase file holds after the close.
    vendors.close();
    ClientDataSet again(QStringLiteral("ClientDataSet_Vendor"));
    m_module->OpenClientDataSet(again, QStringLiteral("VENDOR"));
    // Two rows are the one written at the start plus the merged insert. The test makes no explicit
    // save, so closing the first dataset must have written the file.
    QCOMPARE(again.recordCount(), 2);
    QCOMPARE(again.changeCount(), 0);
    QCOMPARE(vendorName(again, 2), QStringLiteral("Birch Nursery"));
}

void DatabaseModuleTest::openFromTheBriefcaseFileWhenNotConnected()
{
    writeVendorBriefcase(ApplicationGlobal::DataFolder + QStringLiteral("cdsVENDOR.xml"),
                         {{7, QStringLiteral("Cedar Growers")}});
    ClientDataSet vendors(QStringLiteral("ClientDataSet_Vendor"));
    QVERIFY(m_module->OpenClientDataSet(vendors, QStringLiteral("VENDOR")));
    QCOMPARE(vendors.fileName(), ApplicationGlobal::DataFolder + QStringLiteral("cdsVENDOR.xml"));
    QCOMPARE(vendorName(vendors, 7), QStringLiteral("Cedar Growers"));
    // Steps 2 and 3 show that the briefcase branch was taken. An open through the server traces
    // steps 1, 4 and 5.
    QCOMPARE(detailLines(), (QStringList{QStringLiteral("------ 1"),
                                         QStringLiteral("       DataSet Name=>ClientDataSet_Vendor<"),
                                         QStringLiteral("------ 2"), QStringLiteral("------ 3"),
                                         QStringLiteral("------ 4"), QStringLiteral("------ 5")}));

    // A failure to open propagates; it is never a false result.
    ClientDataSet missing(QStringLiteral("ClientDataSet_Missing"));
    QVERIFY_THROWS_EXCEPTION(core::Exception, m_module->OpenClientDataSet(missing, QStringLiteral("NO_SUCH_TABLE")));
}

void DatabaseModuleTest::openThroughTheServerForgetsAnEarlierFileName()
{
    connectEmbedded();
    const QString file = ApplicationGlobal::DataFolder + QStringLiteral("cdsVENDOR.xml");
    // Key 777777 exists in the file and not in the database, so finding it later would prove that
    // the rows came from the file.
    writeVendorBriefcase(file, {{777777, QStringLiteral("Only In The File")}});
    auto provider = vendorProvider();

    // Untouched when none was set.
    ClientDataSet fresh(QStringLiteral("ClientDataSet_Vendor"));
    fresh.setProvider(provider.get());
    DataModule_Debug->qdxDebugBox1->Clear();
    QVERIFY(m_module->OpenClientDataSet(fresh, QStringLiteral("VENDOR")));
    QVERIFY(fresh.fileName().isEmpty());
    QCOMPARE(detailLines(), (QStringList{QStringLiteral("------ 1"),
                                         QStringLiteral("       DataSet Name=>ClientDataSet_Vendor<"),
                                         QStringLiteral("------ 4"), QStringLiteral("------ 5")}));

    // A dataset opened from its file before the server came back reads the
    // server now, not the file.
    ClientDataSet earlier(QStringLiteral("ClientDataSet_Vendor"));
    earlier.setProvider(provider.get());
    // Recreates the state left behind by an earlier briefcase session: a file name is set and the
    // file really exists. If the name were kept, the dataset could read stale local rows despite
    // the open connection.
    earlier.setFileName(file);
    QVERIFY(m_module->OpenClientDataSet(earlier, QStringLiteral("VENDOR")));
    QVERIFY(earlier.fileName().isEmpty());
    QCOMPARE(vendorName(earlier, 777777), QStringLiteral("<none>"));
}

void DatabaseModuleTest::briefcaseFileName_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("file");
    QTest::newRow("plant source") << "PLANT_SOURCE" << "cdsPLANT_SOURCE.xml";
    // The case of the table name is preserved, which matters where file names are case-sensitive:
    // "Vendor" and "VENDOR" would be two different files there.
    QTest::newRow("name kept as given") << "Vendor" << "cdsVendor.xml";
}

void DatabaseModuleTest::briefcaseFileName()
{
    QFETCH(QString, table);
    QFETCH(QString, file);
    QCOMPARE(m_module->SetBriefcaseFileName(table), ApplicationGlobal::DataFolder + file);
}

void DatabaseModuleTest::navigatorTable_data()
{
    using B = NavigatorButton;
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("buttonsSet");
    QTest::addColumn<int>("buttons");

    // In browse state with rows, Edit is offered in all tested modes, Delete in modes 0 and 1,
    // Insert in mode 0. An empty set offers Insert alone, except in mode 1, where the navigator is
    // hidden. Edit and insert states give Post and Cancel whatever the rows and mode.
    const int insertDeleteEdit = int(B::Insert | B::Delete | B::Edit);
    const int deleteEdit = int(B::Delete | B::Edit);
    const int postCancel = int(B::Post | B::Cancel);
    QTest::newRow("browse, rows, mode 0") << 1 << 3 << 0 << true << true << insertDeleteEdit;
    QTest::newRow("browse, rows, mode 1") << 1 << 1 << 1 << true << true << deleteEdit;
    QTest::newRow("browse, rows, mode 2") << 1 << 5 << 2 << true << true << int(B::Edit);
    QTest::newRow("browse, rows, mode -1") << 1 << 5 << -1 << true << true << int(B::Edit);
    QTest::newRow("browse, empty, mode 1: hidden") << 1 << 0 << 1 << false << true << 0;
    QTest::newRow("browse, empty, mode 0") << 1 << 0 << 0 << true << true << int(B::Insert);
    QTest::newRow("browse, empty, mode 2") << 1 << 0 << 2 << true << true << int(B::Insert);
    // After the hidden case the next state change in edit shows it again.
    QTest::newRow("edit, empty, mode 1: shown again") << 2 << 0 << 1 << true << true << postCancel;
    QTest::newRow("edit, rows, mode 0") << 2 << 4 << 0 << true << true << postCancel;
    QTest::newRow("insert, rows, mode 2") << 3 << 4 << 2 << true << true << postCancel;
    // For these states the result carries no button set at all, which tells the caller to leave
    // the buttons alone. That differs from the hidden case above, where a set is given and is
    // empty.
    QTest::newRow("inactive: unchanged") << 0 << 0 << 1 << true << false << 0;
    QTest::newRow("set key: unchanged") << 4 << 2 << 0 << true << false << 0;
    QTest::newRow("opening: unchanged") << 12 << 0 << 1 << true << false << 0;
}

void DatabaseModuleTest::navigatorTable()
{
    QFETCH(int, state);
    QFETCH(int, rows);
    QFETCH(int, mode);
    QFETCH(bool, visible);
    QFETCH(bool, buttonsSet);
    QFETCH(int, buttons);
    const NavigatorSetting setting = m_module->CommonSetNavigatorButtons(state, rows, mode);
    QCOMPARE(setting.Visible, visible);
    // Presence is compared before the value is read, since dereferencing an empty optional is
    // undefined. The buttons column is 0 and unused in rows without a set.
    QCOMPARE(setting.Buttons.has_value(), buttonsSet);
    if (buttonsSet)
        QCOMPARE(int(setting.Buttons->toInt()), buttons);
}

void DatabaseModuleTest::statusMessage_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("browse") << 1 << "Database BROWSE mode";
    QTest::newRow("edit") << 2 << "Database EDIT mode";
    QTest::newRow("insert") << 3 << "Database INSERT mode";
    // States without a message give an empty text, not the message of the state before.
    QTest::newRow("inactive") << 0 << "";
    QTest::newRow("set key") << 4 << "";
    QTest::newRow("opening") << 12 << "";
}

void DatabaseModuleTest::statusMessage()
{
    QFETCH(int, state);
    QTEST(m_module->CommonSetStatusMessage(state), "text");
}

void DatabaseModuleTest::displayState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("0") << 0 << QStringList{"       State = dsInactive"};
    QTest::newRow("1") << 1 << QStringList{"       State = dsBrowse"};
    QTest::newRow("2") << 2 << QStringList{"       State = dsEdit"};
    QTest::newRow("3") << 3 << QStringList{"       State = dsInsert"};
    QTest::newRow("4") << 4 << QStringList{"       State = dsSetKey"};
    QTest::newRow("5") << 5 << QStringList{"       State = dsCalcFields"};
    // A number without a name must trace nothing, not a line with an empty name; the expected list
    // is therefore empty.
    QTest::newRow("6 has no name") << 6 << QStringList{};
    QTest::newRow("9 has no name") << 9 << QStringList{};
    QTest::newRow("10") << 10 << QStringList{"       State = dsBlockRead"};
    QTest::newRow("11") << 11 << QStringList{"       State = dsInternalCalc"};
    QTest::newRow("12") << 12 << QStringList{"       State = dsOpening"};
}

void DatabaseModuleTest::displayState()
{
    QFETCH(int, state);
    QFETCH(QStringList, lines);
    // The method reports through the trace alone. The box was cleared by init() for this data row,
    // so the whole of detailLines() can be compared.
    m_module->DisplayState(state);
    QCOMPARE(detailLines(), lines);
}

void DatabaseModuleTest::decimalPlacesFormat_data()
{
    QTest::addColumn<int>("required");
    QTest::addColumn<int>("optional");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    // Required places become zeros and optional ones become number signs, so 2 and 2 give
    // "0.00##". 3.14159 is rounded to the four places available, 3.1416, while 3.5 fills up to the
    // two required, 3.50.
    QTest::newRow("2 and 2") << 2 << 2 << "0.00##" << 3.14159 << "3.1416";
    QTest::newRow("2 and 2, short") << 2 << 2 << "0.00##" << 3.5 << "3.50";
    // The format keeps its point even with no places behind it, but the shown text has none: 2.4
    // appears as "2".
    QTest::newRow("0 and 0: point alone") << 0 << 0 << "0." << 2.4 << "2";
    QTest::newRow("4 and 0") << 4 << 0 << "0.0000" << 0.1 << "0.1000";
    QTest::newRow("0 and 3") << 0 << 3 << "0.###" << 7.0 << "7";
}

void DatabaseModuleTest::decimalPlacesFormat()
{
    QFETCH(int, required);
    QFETCH(int, optional);
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, shown);
    ClientDataSet set(QStringLiteral("ClientDataSet_Numbers"));
    set.fieldDefs().add(QStringLiteral("amount"), FieldType::Float);
    set.createDataSet();
    set.append();
    set.fieldByName(QStringLiteral("amount"))->setAsFloat(value);
    set.post();
    // The format is set after the row was posted, which shows that it affects how a stored value
    // is displayed and does not need to be in place beforehand.
    m_module->FieldDisplayDecimalPlaces(set, QStringLiteral("amount"), required, optional);
    QCOMPARE(set.fieldByName(QStringLiteral("amount"))->displayFormat(), format);
    QCOMPARE(set.fieldByName(QStringLiteral("amount"))->displayText(), shown);
}

void DatabaseModuleTest::decimalPlacesShowTheDecimalCharacter()
{
    // With a comma as decimal character the format keeps the format
    // language's point (a comma there would mean thousands grouping); the
    // field shows the comma.
    dataset::displayformat::setSeparators({QLatin1Char(','), QLatin1Char('.')});
    ClientDataSet set(QStringLiteral("ClientDataSet_Numbers"));
    set.fieldDefs().add(QStringLiteral("amount"), FieldType::Float);
    set.createDataSet();
    set.append();
    set.fieldByName(QStringLiteral("amount"))->setAsFloat(1234.5);
    set.post();
    m_module->FieldDisplayDecimalPlaces(set, QStringLiteral("amount"), 2, 2);
    // The format again asks for at least two places, so 1234.5 gains a zero. No grouping appears:
    // the result is 1234,50 and not 1.234,50.
    QCOMPARE(set.fieldByName(QStringLiteral("amount"))->displayText(), QStringLiteral("1234,50"));
}

void DatabaseModuleTest::fieldCaptionsWidthsAndVisibility()
{
    ClientDataSet set(QStringLiteral("ClientDataSet_Vendor"));
    set.fieldDefs().add(QStringLiteral("vndr_key"), FieldType::Integer);
    set.fieldDefs().add(QStringLiteral("vndr_business_name"), FieldType::String, 60);
    set.createDataSet();
    // The call covers every field of the set. Its true result cannot mean "visible", because the
    // fields are hidden by this very call.
    QVERIFY(m_module->SetFieldVisible(set, false));
    QVERIFY(!set.fieldByName(QStringLiteral("vndr_key"))->isVisible());
    QVERIFY(!set.fieldByName(QStringLiteral("vndr_business_name"))->isVisible());
    // The name is given in capitals although the field was defined in lower case: field lookup
    // ignores case.
    m_module->SetFieldDisplayName(set, QStringLiteral("VNDR_BUSINESS_NAME"), QStringLiteral("Business"));
    m_module->SetFieldDisplayWidth(set, QStringLiteral("vndr_business_name"), 25);
    QCOMPARE(set.fieldByName(QStringLiteral("vndr_business_name"))->displayLabel(), QStringLiteral("Business"));
    QCOMPARE(set.fieldByName(QStringLiteral("vndr_business_name"))->displayWidth(), 25);
    // An unknown field name raises an exception, so a misspelt name in a caller is noticed at
    // once.
    QVERIFY_THROWS_EXCEPTION(core::Exception,
                             m_module->SetFieldDisplayName(set, QStringLiteral("no_such"), QStringLiteral("x")));
}

void DatabaseModuleTest::blankTextRefusedOnlyWithAWindow()
{
    // The set has no fields and is not open. The outcome in this test thus depends on the window
    // argument alone; the blank text itself is not looked up here.
    ClientDataSet set(QStringLiteral("ClientDataSet_Plant"));
    RecordingFocus window;
    try {
        m_module->BeforePostBlankError(&window, QStringLiteral("plant_latin_name"), set, QStringLiteral("Plant Name"));
        QFAIL("a blank text was accepted with the window open");
    } catch (const core::Exception &e) {
        QCOMPARE(e.message(), QStringLiteral("Plant Name cannot be blank."));
    }
    // The focus is moved before the exception is raised, so the user is already in the right field
    // when the message appears.
    QCOMPARE(window.focused, QStringList{QStringLiteral("plant_latin_name")});
    // A refusal leaves just the Begin line, because the exception skips the End line. The accepted
    // call below traces both.
    QCOMPARE(detailLines(), QStringList{QStringLiteral("Begin TDataModule_Database.BeforePostBlankError")});

    DataModule_Debug->qdxDebugBox1->Clear();
    m_module->BeforePostBlankError(nullptr, QStringLiteral("plant_latin_name"), set, QStringLiteral("Plant Name"));
    QCOMPARE(detailLines(), (QStringList{QStringLiteral("Begin TDataModule_Database.BeforePostBlankError"),
                                         QStringLiteral("End TDataModule_Database.BeforePostBlankError")}));
}

void DatabaseModuleTest::cascadeDeleteOnlyInBriefcaseMode()
{
    ClientDataSet details(QStringLiteral("ClientDataSet_VendorAddress"));
    details.fieldDefs().add(QStringLiteral("vndr_key"), FieldType::Integer);
    details.fieldDefs().add(QStringLiteral("vndr_address_seq"), FieldType::Integer);
    details.createDataSet();
    for (int i = 1; i <= 3; ++i) {
        details.append();
        details.fieldByName(QStringLiteral("vndr_key"))->setAsInteger(5);
        details.fieldByName(QStringLiteral("vndr_address_seq"))->setAsInteger(i);
        details.post();
    }
    // Empties the change log of the three inserts, so that the 3 counted after the cascade are the
    // deletes alone.
    details.mergeChangeLog();
    m_module->NonServerVersionCascadeDelete(details);
    QVERIFY(details.isEmpty());
    QCOMPARE(details.changeCount(), 3);
    QCOMPARE(detailLines(), QStringList{QStringLiteral(
                                "Delete child records since it is Briefcase Model...  Server has own triggers")});

    // An already empty detail: nothing to delete, nothing raised.
    m_module->NonServerVersionCascadeDelete(details);
    QVERIFY(details.isEmpty());

    // With the server connected the database's own cascades do the work.
    connectEmbedded();
    // The connection is opened this late so that the briefcase half above runs without needing a
    // database. One detail row is added, and it must still be there after the call: deleting it
    // locally too would duplicate the work of the server's triggers.
    details.append();
    details.fieldByName(QStringLiteral("vndr_key"))->setAsInteger(5);
    details.post();
    m_module->NonServerVersionCascadeDelete(details);
    QCOMPARE(details.recordCount(), 1);
}

void DatabaseModuleTest::embeddedRoundTrip()
{
    connectEmbedded();
    auto provider = vendorProvider();
    {
        ClientDataSet vendors(QStringLiteral("ClientDataSet_Vendor"));
        vendors.setProvider(provider.get());
        QVERIFY(m_module->OpenClientDataSet(vendors, QStringLiteral("VENDOR")));
        insertVendor(vendors, 4101, QStringLiteral("Dogwood Plants"));
        QCOMPARE(m_module->ApplyUpdateToDataset(vendors), 0);
        QCOMPARE(vendors.changeCount(), 0);
        QVERIFY(detailLines().contains(QStringLiteral("Result= 0")));
        // Edits the current row with no locate before it. This relies on the apply leaving the
        // inserted row current; otherwise another vendor would be renamed and the check for 4101
        // at the end would fail.
        vendors.edit();
        vendors.fieldByName(QStringLiteral("vndr_business_name"))->setAsString(QStringLiteral("Dogwood Plants Ltd"));
        vendors.post();
        QCOMPARE(m_module->ApplyUpdateToDataset(vendors), 0);
        vendors.close();
    }
    // Reconnected, a fresh dataset sees what was applied.
    m_module->SQLConnection_Application.Close();
    // A new session can see committed data only, so this rules out that the rows were visible
    // merely inside an open transaction.
    m_module->SQLConnection_Application.Open();
    ClientDataSet again(QStringLiteral("ClientDataSet_Vendor"));
    again.setProvider(provider.get());
    m_module->OpenClientDataSet(again, QStringLiteral("VENDOR"));
    QCOMPARE(vendorName(again, 4101), QStringLiteral("Dogwood Plants Ltd"));
    // The briefcase file may well exist, since earlier tests wrote it into the shared folder. Its
    // existence counts against the test only if the dataset is also tied to a file.
    QVERIFY(!QFile::exists(m_module->SetBriefcaseFileName(QStringLiteral("VENDOR")))
            || again.fileName().isEmpty());
}

void DatabaseModuleTest::appliesJoinTheUnitOfWork()
{
    // In briefcase mode a unit of work has nothing to do.
    m_module->BeginWork();
    m_module->CommitWork();
    m_module->RollbackWork();

    connectEmbedded();
    auto provider = vendorProvider();
    ClientDataSet vendors(QStringLiteral("ClientDataSet_Vendor"));
    ClientDataSet other(QStringLiteral("ClientDataSet_VendorOther"));
    // Both sets are opened before any insert. "other" therefore does not hold key 6002 later on,
    // and the duplicate is discovered by the server rather than locally.
    for (ClientDataSet *set : {&vendors, &other}) {
        set->setProvider(provider.get());
        set->onReconcileError = &TDataModule_Database::ReconcileErrorHandler;
        m_module->OpenClientDataSet(*set, QStringLiteral("VENDOR"));
    }
    // Asks the server through a new dataset, because the local sets keep their own copy of the
    // rows whatever became of the transaction. It is called after a unit has ended, so it sees the
    // final outcome.
    auto onServer = [&](int key) {
        ClientDataSet check(QStringLiteral("ClientDataSet_VendorCheck"));
        check.setProvider(provider.get());
        m_module->OpenClientDataSet(check, QStringLiteral("VENDOR"));
        return vendorName(check, key);
    };

    m_module->BeginWork();
    insertVendor(vendors, 6001, QStringLiteral("Rolled Back"));
    // The apply reports 0 errors although the work is undone afterwards. Inside a unit, success
    // means that the server took the row, not that it is permanent.
    QCOMPARE(m_module->ApplyUpdateToDataset(vendors), 0);
    m_module->RollbackWork();
    QCOMPARE(onServer(6001), QStringLiteral("<none>"));

    m_module->BeginWork();
    insertVendor(vendors, 6002, QStringLiteral("Committed"));
    QCOMPARE(m_module->ApplyUpdateToDataset(vendors), 0);
    m_module->CommitWork();
    QCOMPARE(onServer(6002), QStringLiteral("Committed"));

    // One refused step fails the whole unit: the step applied before it is
    // not kept either.
    m_module->BeginWork();
    insertVendor(vendors, 6003, QStringLiteral("Step One"));
    QCOMPARE(m_module->ApplyUpdateToDataset(vendors), 0);
    insertVendor(other, 6002, QStringLiteral("Duplicate"));
    QVERIFY(m_module->ApplyUpdateToDataset(other) > 0);
    // Commit itself raises the error and undoes the unit; the test makes no call to
    // RollbackWork(). Key 6003 disappears although its own apply succeeded, and 6002 keeps the
    // name committed by the earlier unit.
    QVERIFY_THROWS_EXCEPTION(core::Exception, m_module->CommitWork());
    QCOMPARE(onServer(6003), QStringLiteral("<none>"));
    QCOMPARE(onServer(6002), QStringLiteral("Committed"));
}

void DatabaseModuleTest::refusedChangeIsRevertedToTheServerRow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("window");
    QTest::addColumn<ReconcileAction>("action");
    QTest::addColumn<QString>("localName");    // the refused row afterwards
    QTest::addColumn<QString>("serverName");   // the server's row of that key afterwards
    QTest::addColumn<int>("correctedKey");     // Correct: the key the user gives, else 0

    const QString first = QStringLiteral("First Vendor");
    const QString second = QStringLiteral("Second Vendor");
    // Each row uses another key because the First Vendor row stays in the shared database. A
    // repeated key would make the first, supposedly successful insert fail.
    QTest::newRow("skip") << 5001 << true << ReconcileAction::Skip << first << first << 0;
    QTest::newRow("cancel") << 5002 << true << ReconcileAction::Cancel << first << first << 0;
    QTest::newRow("abort") << 5003 << true << ReconcileAction::Abort << first << first << 0;
    QTest::newRow("refresh") << 5004 << true << ReconcileAction::Refresh << first << first << 0;
    // With no dialog registered the handler has nobody to ask and must still settle the refusal by
    // taking the server's row.
    QTest::newRow("no window") << 5005 << false << ReconcileAction::Skip << first << first << 0;
    // Merge is the one action here that lets the local values win: the server's row is
    // overwritten, so both sides end with Second Vendor.
    QTest::newRow("merge over the server row") << 5006 << true << ReconcileAction::Merge << second << second << 0;
    // The refused row moves from 5007 to 5107. Locally 5007 is then gone, on the server it still
    // belongs to First Vendor, and 5107 holds Second Vendor on both sides.
    QTest::newRow("correct to a free key") << 5007 << true << ReconcileAction::Correct << QStringLiteral("<none>") << first << 5107;
}

void DatabaseModuleTest::refusedChangeIsRevertedToTheServerRow()
{
    QFETCH(int, key);
    QFETCH(bool, window);
    QFETCH(ReconcileAction, action);
    QFETCH(QString, localName);
    QFETCH(QString, serverName);
    QFETCH(int, correctedKey);
    connectEmbedded();
    auto provider = vendorProvider();

    // Two users' views of the table, both opened before either inserts.
    ClientDataSet mine(QStringLiteral("ClientDataSet_Vendor"));
    ClientDataSet theirs(QStringLiteral("ClientDataSet_VendorOther"));
    for (ClientDataSet *set : {&mine, &theirs}) {
        set->setProvider(provider.get());
        set->onReconcileError = &TDataModule_Database::ReconcileErrorHandler;
        m_module->OpenClientDataSet(*set, QStringLiteral("VENDOR"));
    }
    insertVendor(theirs, key, QStringLiteral("First Vendor"));
    QCOMPARE(m_module->ApplyUpdateToDataset(theirs), 0);

    ScriptedReconcileDialog dialog;
    dialog.action = action;
    if (correctedKey)
        dialog.correct = [correctedKey](dataset::ReconcileError &error) {
            error.setNewValue(QStringLiteral("vndr_key"), correctedKey);
        };
    if (window)
        m_module->SetReconcileErrorDialog(&dialog);

    insertVendor(mine, key, QStringLiteral("Second Vendor"));
    // The result counts refusals met, not rows left unsaved: it is above 0 even for Merge and
    // Correct, which do get the row to the server in the end.
    QVERIFY(m_module->ApplyUpdateToDataset(mine) > 0);
    if (window) {
        // The list has exactly one entry, so the dialog is asked once. A corrected or merged row
        // that is sent again must not bring up a second question.
        QCOMPARE(dialog.kinds, QList<UpdateKind>{UpdateKind::Insert});
        QVERIFY2(dialog.messages.value(0).contains(QLatin1String("Key violation")), qPrintable(dialog.messages.value(0)));
    }

    // Nothing refused stays pending; the row shows the server's.
    QCOMPARE(mine.changeCount(), 0);
    QCOMPARE(vendorName(mine, key), localName);
    if (correctedKey)
        QCOMPARE(vendorName(mine, correctedKey), QStringLiteral("Second Vendor"));

    // A fresh dataset is needed because "mine" could show the right row locally while the server
    // holds something else.
    ClientDataSet server(QStringLiteral("ClientDataSet_VendorCheck"));
    server.setProvider(provider.get());
    m_module->OpenClientDataSet(server, QStringLiteral("VENDOR"));
    QCOMPARE(vendorName(server, key), serverName);
    if (correctedKey)
        QCOMPARE(vendorName(server, correctedKey), QStringLiteral("Second Vendor"));
}

void DatabaseModuleTest::unreachableChangeStaysPendingUntilTheServerAnswers()
{
    connectEmbedded();
    auto real = vendorProvider();
    UnreachableProvider provider(*real);
    ClientDataSet mine(QStringLiteral("ClientDataSet_Vendor"));
    mine.setProvider(&provider);
    mine.onReconcileError = &TDataModule_Database::ReconcileErrorHandler;
    ScriptedReconcileDialog dialog;
    m_module->SetReconcileErrorDialog(&dialog);
    m_module->OpenClientDataSet(mine, QStringLiteral("VENDOR"));
    QList<bool> told;
    // The watcher is told true for a loss and false for a recovery. It is registered after the
    // open, so the list holds nothing from the preparations.
    m_module->AddConnectionWatcher([&](bool lost) { told << lost; });
    auto onServer = [&](int key) {
        ClientDataSet check(QStringLiteral("ClientDataSet_VendorCheck"));
        // Uses the real provider, not the switchable one, so the check reads the database directly
        // and does not depend on the simulated outage.
        check.setProvider(real.get());
        m_module->OpenClientDataSet(check, QStringLiteral("VENDOR"));
        return vendorName(check, key);
    };

    // The server goes away: the change is kept, said to be kept, and no
    // refusal is reconciled (which would revert it). One more try found the
    // server away still.
    provider.down = true;
    // Start values that fail the checks below: if the apply raised nothing, lost would stay false
    // and the test would stop at the first QVERIFY.
    QString message;
    bool lost = false;
    insertVendor(mine, 6001, QStringLiteral("Kept Vendor"));
    try {
        m_module->ApplyUpdateToDataset(mine);
    } catch (const dataset::ProviderError &e) {
        message = e.message();
        lost = e.connectionLost();
    }
    QVERIFY(lost);
    QVERIFY2(message.contains(QLatin1String("not saved")), qPrintable(message));
    QVERIFY(m_module->ConnectionLost());
    QVERIFY(m_module->Connected());   // still server mode, never the briefcase files
    QVERIFY(dialog.messages.isEmpty());
    // The insert is still in the change log and its row still visible, so nothing has to be typed
    // again and a later apply can send it.
    QCOMPARE(mine.changeCount(), 1);
    QCOMPARE(vendorName(mine, 6001), QStringLiteral("Kept Vendor"));
    QCOMPARE(told.value(0), true);
    // First and last entry are compared instead of the whole list, because the retry may report
    // the loss a second time. What matters is that no recovery is announced at the end.
    QCOMPARE(told.last(), true);
    QVERIFY(detailLines().contains(DataStrings::ServerConnectionLost()));

    // The server answers again: the next apply reconnects and sends it.
    provider.down = false;
    told.clear();
    QCOMPARE(m_module->ApplyUpdateToDataset(mine), 0);
    // Exactly one notice of recovery is expected, and none of a further loss. The same call that
    // reconnects also sends the kept insert, which brings the change count from 1 to 0.
    QCOMPARE(told, QList<bool>{false});
    QVERIFY(!m_module->ConnectionLost());
    QCOMPARE(mine.changeCount(), 0);
    // Key 6001 is free for this test because the earlier unit of work that inserted it was rolled
    // back.
    QCOMPARE(onServer(6001), QStringLiteral("Kept Vendor"));
    QVERIFY(dialog.messages.isEmpty());
}

// Runs the tests on a QCoreApplication, so no display is needed. The include that follows is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(DatabaseModuleTest)
#include "tst_databasemodule.moc"
