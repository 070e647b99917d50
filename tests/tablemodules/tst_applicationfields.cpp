// Application fields and system use: per-section reads in both data
// stores, the blank and duplicate messages, the captions by section, the
// conversion copy; the backup age and its record.
#include "fakewindow.h"
#include "fixture.h"
#include "tablemodulestests.h"

#include "global/applicationglobal.h"
#include "data/appstartactivity.h"
#include "data/datamodule_applicationfields.h"
#include "data/datamodule_database.h"
#include "data/datamodule_sysuse.h"
#include "platform/dataset/firebirdconnection.h"
#include "platform/dataset/firebirdquery.h"
#include "support/scriptedprompt.h"

#include <QTimeZone>
#include <QtTest>

using namespace tablemodules;
using testsupport::ScriptedPrompt;

namespace {

// Rows of the server's table as "section|sequence|entry|required|type".
QStringList serverRows(const DatabaseFixture &fixture)
{
    // The rows are read over a connection of their own, so the result shows what is committed on
    // the server and not what a module holds in memory.
    dataset::FirebirdConnection connection;
    connection.Open(fixture.databaseFile(), QStringLiteral("SYSDBA"), QString());
    // Sorting by section and then entry makes the list independent of the order of insertion, so
    // two snapshots can be compared directly.
    const dataset::DataPacket packet = dataset::FirebirdQuery(connection).Fetch(QStringLiteral(
        "select application_section_key, application_field_sequence_key, application_field_key, "
        "application_field_required, application_field_data_type from application_fields "
        "order by 1, 3"));
    QStringList out;
    for (const auto &row : packet.rows) {
        QStringList values;
        for (const QVariant &v : row.values)
            values << v.toString();
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

// Qt Test calls initTestCase once, and init and cleanup around every data row of every test. A
// slot ending in _data supplies the rows for the slot of the same name. Each row therefore starts
// with a new database and new modules, while the fixture and its folder are shared.
class ApplicationFieldsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOneSection_data();
    void opensOneSection();
    void refusesBlankAndDuplicateEntries_data();
    void refusesBlankAndDuplicateEntries();
    void captionsFollowTheSection_data();
    void captionsFollowTheSection();
    void conversionCopiesRowsUnchanged();
    void conversionIsOneUnit();

    void backupAgeInWholeDays_data();
    void backupAgeInWholeDays();
    void backupCheck_data();
    void backupCheck();
    void updateLastDateKeepsOneRow();
    void lowResolutionWarning_data();
    void lowResolutionWarning();

private:
    // Rows in three sections, then server or briefcase mode.
    void prepare(bool briefcase);

    // Declared before the modules so that it is destroyed after them.
    std::unique_ptr<DatabaseFixture> m_fixture;
    std::unique_ptr<TDataModule_APPLICATIONFIELDS> m_fields;
    std::unique_ptr<TDataModule_SYSUSE> m_sysUse;
};

void ApplicationFieldsTest::initTestCase()
{
    m_fixture = std::make_unique<DatabaseFixture>();
}

void ApplicationFieldsTest::init()
{
    QString reason;
    // A failed reset, for example without the embedded engine, skips the test with the reason
    // instead of failing it.
    if (!m_fixture->reset(&reason))
        QSKIP(qPrintable(reason));
    // New modules for each row keep an open dataset or an attached window from reaching the next
    // test.
    m_fields = std::make_unique<TDataModule_APPLICATIONFIELDS>();
    m_sysUse = std::make_unique<TDataModule_SYSUSE>();
    // Program code that goes through the global pointers now gets the same instances that the test
    // inspects. The unique pointers keep the ownership.
    DataModule_APPLICATIONFIELDS = m_fields.get();
    DataModule_SYSUSE = m_sysUse.get();
}

void ApplicationFieldsTest::cleanup()
{
    // The globals are cleared before the modules are deleted, so they never point to freed
    // objects. The connection closes last, when no module is left to use it.
    DataModule_APPLICATIONFIELDS = nullptr;
    DataModule_SYSUSE = nullptr;
    m_fields.reset();
    m_sysUse.reset();
    m_fixture->disconnect();
}

void ApplicationFieldsTest::prepare(bool briefcase)
{
    // The three ControlMedia rows are stored out of order, and two share sequence 1, so a reader
    // has to sort by sequence and then by entry. The doubled quote is SQL for a single one, which
    // makes the section name Owner's Picks.
    const char *rows[] = {
        "('ControlMedia', 2, 'Peat', 0, 'STRING')",
        "('ControlMedia', 1, 'Sand', 0, 'STRING')",
        "('ControlMedia', 1, 'Bark', 0, 'STRING')",
        "('UserVendor', 0, 'Fax', 0, 'STRING')",
        "('Owner''s Picks', 0, 'Acer', 0, 'STRING')",
    };
    for (const char *row : rows)
        m_fixture->execute(QStringLiteral("insert into application_fields (application_section_key, "
                                          "application_field_sequence_key, application_field_key, "
                                          "application_field_required, application_field_data_type) values ")
                           + QLatin1String(row));
    m_fixture->connect();
    // The local copies are taken from the server, so both saves need the open connection. Closing
    // it afterwards means that what the tests read in briefcase mode cannot come from the server.
    if (briefcase) {
        m_fields->DataSetSaveLocal();
        m_sysUse->DataSetSaveLocal();
        m_fixture->disconnect();
    }
}

void ApplicationFieldsTest::opensOneSection_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("expected");
    // Every case runs in both modes with the same expected result, since the two data stores must
    // behave alike.
    for (const bool briefcase : {false, true}) {
        const char *mode = briefcase ? "briefcase" : "server";
        // Bark and Sand have sequence 1 and are ordered by name; Peat has sequence 2 and comes
        // last, although it was inserted first.
        QTest::addRow("%s: section in sequence order, then entry", mode)
            << briefcase << "ControlMedia" << QStringList{"Bark", "Sand", "Peat"};
        QTest::addRow("%s: a quote in the section name", mode)
            << briefcase << "Owner's Picks" << QStringList{"Acer"};
        // Pasted unescaped between quotes, this value would turn the condition into section = 'x'
        // or '1'='1' and select all five rows. The empty list shows that it is compared as plain
        // text.
        QTest::addRow("%s: a quote cannot widen the selection", mode)
            << briefcase << "x' or '1'='1" << QStringList{};
        QTest::addRow("%s: a section with no rows", mode) << briefcase << "ControlMultch" << QStringList{};
    }
}

void ApplicationFieldsTest::opensOneSection()
{
    QFETCH(bool, briefcase);
    QFETCH(QString, section);
    QFETCH(QStringList, expected);
    prepare(briefcase);

    // PopulateList opens the section, copies the entries to the string list and must leave the
    // dataset closed again.
    m_fields->PopulateList(section);
    QCOMPARE(m_fields->StringList_ApplicationFields, expected);
    QVERIFY(!m_fields->ClientDataSet_ApplicationFields.isActive());

    // The empty section reads every row.
    QVERIFY(m_fields->DataSetOpen(QString()));
    QCOMPARE(m_fields->ClientDataSet_ApplicationFields.recordCount(), 5);
    m_fields->DataSetClose();
}

void ApplicationFieldsTest::refusesBlankAndDuplicateEntries_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("message");
    // The wording depends on the section: ControlMedia speaks of a value, UserVendor of a field.
    for (const bool briefcase : {false, true}) {
        const char *mode = briefcase ? "briefcase" : "server";
        // Three blanks count as an empty entry, because the text is trimmed before the check.
        QTest::addRow("%s: blank value", mode) << briefcase << "ControlMedia" << "   " << "Value cannot be blank.";
        QTest::addRow("%s: blank field", mode) << briefcase << "UserVendor" << "" << "Field cannot be blank.";
        QTest::addRow("%s: duplicate value, trimmed first", mode)
            << briefcase << "ControlMedia" << "  Sand "
            << "This record is already present.  Enter a different value.";
        QTest::addRow("%s: duplicate field", mode)
            << briefcase << "UserVendor" << "Fax" << "This record is already present.  Enter a different field.";
    }
}

void ApplicationFieldsTest::refusesBlankAndDuplicateEntries()
{
    QFETCH(bool, briefcase);
    QFETCH(QString, section);
    QFETCH(QString, entry);
    QFETCH(QString, message);
    prepare(briefcase);

    // The module reports focus changes to the attached window, which is how the test sees where
    // the user would be sent.
    FakeWindow window(&m_fields->DataSource_ApplicationFields);
    m_fields->SetWindow(&window);
    dataset::ClientDataSet &ds = m_fields->ClientDataSet_ApplicationFields;
    QVERIFY(m_fields->DataSetOpen(section));
    // 3 for ControlMedia and 1 for UserVendor, from the rows of prepare.
    const int before = ds.recordCount();
    ds.insert();
    // value(0) gives an empty string when nothing was recorded, so a missing focus request fails
    // the comparison and does not crash the test.
    QCOMPARE(window.focused.value(0), QStringLiteral("application_field_key"));
    ds.fieldByName(QStringLiteral("application_field_key"))->setAsString(entry);
    try {
        ds.post();
        QFAIL("the entry was accepted");
    } catch (const core::Exception &e) {
        QCOMPARE(e.message(), message);
    }
    // A refused post leaves the new row in insert state with the focus back on the entry, so the
    // user can correct it. Only cancel discards it and restores the old count.
    QCOMPARE(ds.state(), dataset::dsInsert);
    QCOMPARE(window.focused.last(), QStringLiteral("application_field_key"));
    ds.cancel();
    QCOMPARE(ds.recordCount(), before);

    // A new entry takes the section and the defaults of program inserts.
    ds.insert();
    ds.fieldByName(QStringLiteral("application_field_key"))->setAsString(QStringLiteral(" Loam "));
    ds.post();
    m_fields->DataSetClose();
    // The window is a local object, so it is detached before it goes out of scope.
    m_fields->SetWindow(nullptr);
    // Closing and reading again shows that the entry reached the data store, and that " Loam " was
    // stored trimmed.
    m_fields->PopulateList(section);
    QVERIFY(m_fields->StringList_ApplicationFields.contains(QStringLiteral("Loam")));
    QVERIFY(m_fields->DataSetOpen(section));
    // locate moves to the new row, and the checks below read that current row.
    QVERIFY(ds.locate(QStringLiteral("application_field_key"), QStringLiteral("Loam")));
    QCOMPARE(ds.fieldByName(QStringLiteral("application_section_key"))->asString(), section);
    QCOMPARE(ds.fieldByName(QStringLiteral("application_field_sequence_key"))->asInteger(), 0);
    QCOMPARE(ds.fieldByName(QStringLiteral("application_field_data_type"))->asString(), QStringLiteral("STRING"));
    m_fields->DataSetClose();
}

void ApplicationFieldsTest::captionsFollowTheSection_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Control section") << "ControlTrayConfiguration" << "Value";
    // The word is found in the middle of a name and in lower case, so the test for it is neither
    // tied to the start nor to the case.
    QTest::newRow("CONTROL in any case") << "PricecontrolX" << "Value";
    QTest::newRow("user fields") << "UserCustomerOrderAddress" << "Field";
    QTest::newRow("plant properties") << "PropertiesPlant" << "Field";
}

void ApplicationFieldsTest::captionsFollowTheSection()
{
    QFETCH(QString, section);
    QFETCH(QString, caption);
    // None of the four sections has rows in prepare, so the captions must also be right for an
    // empty result.
    prepare(false);
    dataset::ClientDataSet &ds = m_fields->ClientDataSet_ApplicationFields;

    FakeWindow window(&m_fields->DataSource_ApplicationFields);
    m_fields->SetWindow(&window);
    QVERIFY(m_fields->DataSetOpen(section));
    // Only the entry column may be shown. Names are put in lower case so that the case the
    // database reports does not matter.
    QStringList visible;
    for (const auto &field : ds.fields())
        if (field->isVisible())
            visible << field->fieldName().toLower();
    QCOMPARE(visible, QStringList{QStringLiteral("application_field_key")});
    QCOMPARE(ds.fieldByName(QStringLiteral("application_field_key"))->displayLabel(), caption);
    QCOMPARE(ds.fieldByName(QStringLiteral("application_field_sequence_key"))->displayLabel(), QStringLiteral("Sequence"));
    QCOMPARE(window.statusText, QStringLiteral("Database BROWSE mode"));
    m_fields->DataSetClose();
    m_fields->SetWindow(nullptr);
}

void ApplicationFieldsTest::conversionCopiesRowsUnchanged()
{
    // These rows differ from the defaults of an ordinary insert in sequence, required flag and
    // type, so a copy that filled in defaults would be noticed.
    m_fixture->execute(QStringLiteral("insert into application_fields values ('UserPlant', 7, 'Hardiness', 1, 'INTEGER', '##')"));
    // The blanks around Peat must survive: posting an entry by hand trims it, but the conversion
    // may not.
    m_fixture->execute(QStringLiteral("insert into application_fields values ('ControlMedia', 3, ' Peat ', 0, 'STRING', null)"));
    m_fixture->connect();
    m_fields->DataSetSaveLocal();
    const QStringList before = serverRows(*m_fixture);
    m_fixture->execute(QStringLiteral("delete from application_fields"));
    // With the server table proved empty, rows found after the conversion can only have come from
    // the local copy.
    QVERIFY(serverRows(*m_fixture).isEmpty());

    m_fields->DataSetSaveServer();
    QCOMPARE(serverRows(*m_fixture), before);
    // The conversion must end its transaction itself.
    QVERIFY(!m_fixture->database().Connection().InTransaction());
}

void ApplicationFieldsTest::conversionIsOneUnit()
{
    m_fixture->execute(QStringLiteral("insert into application_fields values ('ControlMedia', 1, 'Bark', 0, 'STRING', null)"));
    m_fixture->execute(QStringLiteral("insert into application_fields values ('ControlMedia', 2, 'Sand', 0, 'STRING', null)"));
    // The local copy holds Bark and Sand, while the server is then cut down to Sand alone.
    m_fixture->connect();
    m_fields->DataSetSaveLocal();
    // The server keeps the second row, so copying it is refused after the
    // first row was written.
    m_fixture->execute(QStringLiteral("delete from application_fields where application_field_key = 'Bark'"));

    QVERIFY_THROWS_EXCEPTION(core::Exception, m_fields->DataSetSaveServer());
    // Bark was written before Sand was refused, so its absence here shows that the whole copy was
    // rolled back.
    QCOMPARE(serverRows(*m_fixture), QStringList{QStringLiteral("ControlMedia|2|Sand|0|STRING")});
    QVERIFY(!m_fixture->database().Connection().InTransaction());
}

void ApplicationFieldsTest::backupAgeInWholeDays_data()
{
    QTest::addColumn<QDateTime>("lastBackup");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("days");
    // A fixed zone makes the rows with a clock change give the same result on any machine.
    const QTimeZone berlin("Europe/Berlin");
    const QDate today(2024, 6, 20);
    // The age runs from the backup to the midnight that begins today. From noon on 21 May to
    // midnight on 20 June is 29.5 days, which counts as 29.
    QTest::newRow("noon 30 days ago") << QDateTime(today.addDays(-30), QTime(12, 0)) << today << 29;
    QTest::newRow("noon 31 days ago") << QDateTime(today.addDays(-31), QTime(12, 0)) << today << 30;
    QTest::newRow("midnight 30 days ago") << QDateTime(today.addDays(-30), QTime(0, 0)) << today << 30;
    QTest::newRow("one second past midnight 30 days ago")
        << QDateTime(today.addDays(-30), QTime(0, 0, 1)) << today << 29;
    // Midnight today lies 9.5 hours before this backup. The fraction is cut toward zero, giving 0
    // and not -1.
    QTest::newRow("earlier today") << QDateTime(today, QTime(9, 30)) << today << 0;
    // Minus 1.5 days becomes -1 by the same rule; rounding down would give -2.
    QTest::newRow("tomorrow noon") << QDateTime(today.addDays(1), QTime(12, 0)) << today << -1;
    QTest::newRow("three days ahead at midnight") << QDateTime(today.addDays(3), QTime(0, 0)) << today << -3;
    // Spring forward on 31 March 2024: the calendar days count, not the
    // 23-hour day.
    QTest::newRow("midnight 30 days ago across spring forward")
        << QDateTime(QDate(2024, 3, 2), QTime(0, 0), berlin) << QDate(2024, 4, 1) << 30;
    // From noon on 1 March to midnight on 1 April is 30.5 calendar days, cut to 30.
    QTest::newRow("noon 31 days ago across spring forward")
        << QDateTime(QDate(2024, 3, 1), QTime(12, 0), berlin) << QDate(2024, 4, 1) << 30;
    // This span contains a 25-hour day, which must not add to the 29 calendar days.
    QTest::newRow("midnight 29 days ago across fall back")
        << QDateTime(QDate(2024, 10, 2), QTime(0, 0), berlin) << QDate(2024, 10, 31) << 29;
}

void ApplicationFieldsTest::backupAgeInWholeDays()
{
    QFETCH(QDateTime, lastBackup);
    QFETCH(QDate, today);
    QFETCH(int, days);
    // The current day is passed in, so the result does not depend on the clock.
    QCOMPARE(APPSTARTACTIVITY::BackupAgeDays(lastBackup, today), days);
}

void ApplicationFieldsTest::backupCheck_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<int>("daysAgo");     // -1: no record yet
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("warned");
    for (const bool briefcase : {false, true}) {
        const char *mode = briefcase ? "briefcase" : "server";
        QTest::addRow("%s: first start records today", mode) << briefcase << -1 << QTime() << false;
        // This age is 29 whole days, one short of the limit. The midnight row below reaches
        // exactly 30 and warns, so the limit itself is included.
        QTest::addRow("%s: noon 30 days ago", mode) << briefcase << 30 << QTime(12, 0) << false;
        QTest::addRow("%s: midnight 30 days ago", mode) << briefcase << 30 << QTime(0, 0) << true;
    }
}

void ApplicationFieldsTest::backupCheck()
{
    QFETCH(bool, briefcase);
    QFETCH(int, daysAgo);
    QFETCH(QTime, time);
    QFETCH(bool, warned);
    const QDate today = QDate::currentDate();
    const QDateTime recorded(today.addDays(-daysAgo), time);
    // The record is written before prepare runs, so that the briefcase copy contains it as well.
    if (daysAgo >= 0)
        m_fixture->execute(QStringLiteral("insert into sys_use values ('LastBackup', '%1')")
                               .arg(recorded.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    prepare(briefcase);

    // The prompt has to exist before the check runs, as it collects the warnings.
    ScriptedPrompt prompt;
    // One second of slack lets a stored time without milliseconds pass: 10:00:05.7 saved as
    // 10:00:05 is still later than 10:00:04.7.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    APPSTARTACTIVITY::CheckLastDate(today);
    const QStringList expected = warned
        ? QStringList{ApplicationGlobal::ApplicationTitle
                      + " database has not been backed up for at least 30 days.  You should perform a back-up as soon as possible!"}
        : QStringList{};
    QCOMPARE(prompt.texts(ScriptedPrompt::Kind::Warning), expected);

    // The record: unchanged, or made now on the first start.
    QVERIFY(m_sysUse->DataSetOpen(QString()));
    dataset::ClientDataSet &ds = m_sysUse->ClientDataSet_SysUse;
    // One row is expected in each case: the first start adds it, and later starts add none.
    QCOMPARE(ds.recordCount(), 1);
    const QDateTime stored = ds.fieldByName(QStringLiteral("sys_use_date1"))->asDateTime();
    // An existing date must stay as it was, because checking the age is not a backup.
    if (daysAgo >= 0)
        QCOMPARE(stored, recorded);
    else
        QVERIFY2(stored >= started && stored <= QDateTime::currentDateTime(), qPrintable(stored.toString()));
    m_sysUse->DataSetClose();
}

void ApplicationFieldsTest::updateLastDateKeepsOneRow()
{
    m_fixture->execute(QStringLiteral("insert into sys_use values ('LastBackup', '2001-01-01 10:00:00')"));
    m_fixture->execute(QStringLiteral("insert into sys_use values ('Other', '2002-02-02 10:00:00')"));
    prepare(true);
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    APPSTARTACTIVITY::UpdateLastDate();
    // Opening with a key reads only that record, so a count of 1 shows that the old row was
    // updated and no second one added.
    QVERIFY(m_sysUse->DataSetOpen(QStringLiteral("LastBackup")));
    dataset::ClientDataSet &ds = m_sysUse->ClientDataSet_SysUse;
    QCOMPARE(ds.recordCount(), 1);
    QVERIFY(ds.fieldByName(QStringLiteral("sys_use_date1"))->asDateTime() >= started);
    m_sysUse->DataSetClose();
    // The empty key reads all records; 2 means that the unrelated row is still there.
    QVERIFY(m_sysUse->DataSetOpen(QString()));
    QCOMPARE(ds.recordCount(), 2);
    m_sysUse->DataSetClose();
}

void ApplicationFieldsTest::lowResolutionWarning_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("warned");
    // Either side alone is enough for a warning: here the width suffices but 576 is below 600. In
    // the next row the width is one pixel short, and exactly 800 x 600 passes.
    QTest::newRow("1024 x 576") << 1024 << 576 << true;
    QTest::newRow("799 x 600") << 799 << 600 << true;
    QTest::newRow("800 x 600") << 800 << 600 << false;
}

void ApplicationFieldsTest::lowResolutionWarning()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, warned);
    ScriptedPrompt prompt;
    APPSTARTACTIVITY::CheckScreenParameters(width, height);
    const QString text = "The " + ApplicationGlobal::ApplicationTitle
        + " screens will display incorrectly due to the current low resolution display setting.  For proper "
          "viewing, the Windows display resolution should be 800x600 or better.  See Windows Help for changing "
          "resolution.";
    // Comparing the whole list also catches a warning that is shown twice.
    QCOMPARE(prompt.texts(ScriptedPrompt::Kind::Warning), warned ? QStringList{text} : QStringList{});
}

int runApplicationFieldsTests(int argc, char **argv)
{
    // The test object lives only for this call, so its fixture and temporary database are gone
    // before the next group starts.
    ApplicationFieldsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_applicationfields.moc"
