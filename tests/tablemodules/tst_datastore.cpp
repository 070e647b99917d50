// The choice of the data store over real briefcase files and real embedded
// databases, the conversion offer, "Generate XML" and the width
// measurement in both data stores.
#include "allmodules.h"
#include "fixture.h"
#include "tablemodulestests.h"

#include "global/applicationglobal.h"
#include "data/datamodule_briefcasecontainer.h"
#include "data/datamodule_database.h"
#include "data/tablemodule.h"
#include "data/tableregistry.h"
#include "platform/dataset/firebirdconnection.h"
#include "platform/dataset/firebirdquery.h"
#include "support/scriptedprompt.h"

#include <QFile>
#include <QtTest>

using namespace tablemodules;
using testsupport::ScriptedPrompt;

namespace {

// Every row of a table as text, sorted, with the column definitions first.
QStringList tableContents(TTableModule &module)
{
    // The module opens from whichever store is in use, so the same call made with and without a
    // connection gives two lists that can be compared directly.
    module.DataSetOpen();
    dataset::ClientDataSet &ds = module.ClientDataSet();
    // Names are put in upper case so that their spelling does not count, while a changed type or
    // size does.
    QStringList columns;
    for (const auto &field : ds.fields())
        columns << QStringLiteral("%1 %2 %3").arg(field->fieldName().toUpper(), dataset::fieldTypeName(field->dataType()))
                       .arg(field->size());
    QStringList rows;
    for (ds.first(); !ds.eof(); ds.next()) {
        // A null gets its own mark, otherwise it would look the same as an empty string.
        QStringList values;
        for (const auto &field : ds.fields())
            values << (field->isNull() ? QStringLiteral("<null>") : field->asString());
        rows << values.join(QLatin1Char('|'));
    }
    module.DataSetClose();
    // Only the rows are sorted; the column line is put in front afterwards. An empty table thus
    // gives a list of one entry, and a table with one row gives two.
    rows.sort();
    return QStringList{columns.join(QLatin1Char(','))} + rows;
}

QList<int> widths()
{
    using namespace ApplicationGlobal;
    // The order is a contract with the design list in widthsAgreeInBothModes(), which is compared
    // by position: the plant name comes first with 61, the price break last with 85.
    return {dbpwPlantName, dbpwPlantType, dbpwItemNumber, dbpwPlantSourceRegion, dbpwPlantSize, dbpwPlantGrade,
            dbpwPlantAge, dbpwPlantOther, dbpwNameBusiness, dbpwNameLast, dbpwNameFirst, dbpwAddress,
            dbpwAddressCity, dbpwAddressState, dbpwAddressZip, dbpwAddressCountry, dbpwUserFieldId,
            dbpwUserFieldValue, dbpwProductDescription, dbpwProductCategory, dbpwPriceBreak};
}

// Tests pick rows by index: 0 is the application field, 8 the vendor and 9 the counter, so new
// rows belong at the end. Rows that carry another row's key come after it, as plant 1, its source
// 4 and that source's detail 1 do. The values include text, dates, a timestamp and decimals, so a
// loss in conversion to a file can be seen.
const char *const SampleRows[] = {
    "insert into application_fields values ('ControlMedia', 3, 'Peat', 1, 'INTEGER', '##')",
    "insert into plant (plant_key, plant_latin_name, plant_blob) values (1, 'Acer rubrum', '<p>red</p>')",
    "insert into plant_alias (plant_key, plant_alias_key) values (1, 'Red maple')",
    "insert into plant_source (plant_key, plant_src_key, plant_src_date_collect, plant_src_type) "
    "values (1, 4, '2023-09-14', 'Seed')",
    "insert into plant_source_detail (plant_key, plant_src_key, plant_src_det_key, plant_src_det_tray_result) "
    "values (1, 4, 1, 87.25)",
    "insert into customer (cstmr_key, cstmr_last_name, cstmr_balance_outstanding) values (5, 'Ngata', 1234.5678)",
    "insert into customer_address (cstmr_key, cstmr_address_id_key, cstmr_address_city) values (5, 0, 'Zürich')",
    "insert into sys_use values ('LastBackup', '2024-02-29 23:59:58')",
    "insert into vendor (vndr_key, vndr_business_name) values (9, 'Oak Farm')",
    "insert into auto_increment values ('VENDOR', 10)",
};

} // namespace

// The tests switch stores by connecting or disconnecting the fixture while the same modules stay
// alive, so a module has to find its data anew at each opening.
class DataStoreTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void decision_data();
    void decision();
    void conversionOffer_data();
    void conversionOffer();
    void generatedFilesHoldTheServersRows();
    void widthsAgreeInBothModes();

private:
    std::unique_ptr<DatabaseFixture> m_fixture;
    // The table modules are created before the container and destroyed after it, so they exist for
    // as long as the container does.
    std::unique_ptr<AllTableModules> m_modules;
    std::unique_ptr<TDataModule_BRIEFCASECONTAINER> m_container;
};

void DataStoreTest::initTestCase()
{
    m_fixture = std::make_unique<DatabaseFixture>();
}

void DataStoreTest::init()
{
    QString reason;
    if (!m_fixture->reset(&reason))
        QSKIP(qPrintable(reason));
    m_modules = std::make_unique<AllTableModules>();
    m_container = std::make_unique<TDataModule_BRIEFCASECONTAINER>();
    // The mode is a global and would otherwise keep the result of the previous test.
    ApplicationGlobal::DataStoreMode = ApplicationGlobal::DataStoreNone;
}

void DataStoreTest::cleanup()
{
    // Teardown reverses init(): the container first, then the table modules, and the connection
    // last.
    m_container.reset();
    m_modules.reset();
    m_fixture->disconnect();
}

void DataStoreTest::decision_data()
{
    QTest::addColumn<QString>("files");    // "all", "missing", "damaged", "duplicate", "none"
    QTest::addColumn<QString>("server");   // "data", "empty", "counter", "unreachable"
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("complete");     // briefcase files that opened, of 38

    using namespace ApplicationGlobal;
    // A reachable server is chosen whatever the state of the files, except that an empty one
    // together with all 38 files leads to the offer. Without a server, briefcase mode needs all
    // 38; with 37 there is no data store at all.
    QTest::newRow("all files, server with data") << "all" << "data" << DataStoreServer << 38;
    QTest::newRow("all files, empty server: conversion offered") << "all" << "empty" << DataStoreConversionOffer << 38;
    // One row in the counter table is enough for the server not to count as empty.
    QTest::newRow("all files, server with only a counter") << "all" << "counter" << DataStoreServer << 38;
    QTest::newRow("all files, server unreachable") << "all" << "unreachable" << DataStoreBriefcase << 38;
    QTest::newRow("one file missing, server with data") << "missing" << "data" << DataStoreServer << 37;
    QTest::newRow("one file missing, empty server: no offer") << "missing" << "empty" << DataStoreServer << 37;
    QTest::newRow("one file missing, server unreachable") << "missing" << "unreachable" << DataStoreNone << 37;
    QTest::newRow("one file damaged, server unreachable") << "damaged" << "unreachable" << DataStoreNone << 37;
    QTest::newRow("one file damaged, empty server: no offer") << "damaged" << "empty" << DataStoreServer << 37;
    // This file is still well-formed XML, but its repeated key must keep it out of the count just
    // as damage does.
    QTest::newRow("one file breaks its key, server unreachable") << "duplicate" << "unreachable" << DataStoreNone << 37;
    QTest::newRow("no files, server with data") << "none" << "data" << DataStoreServer << 0;
    QTest::newRow("no files, server unreachable") << "none" << "unreachable" << DataStoreNone << 0;
}

void DataStoreTest::decision()
{
    QFETCH(QString, files);
    QFETCH(QString, server);
    QFETCH(int, mode);
    QFETCH(int, complete);
    const QString data = m_fixture->dataFolder();

    // The briefcase: every file written from a server with demonstration rows.
    if (files != QLatin1String("none")) {
        // The row is written to the files and then deleted from the server, so the files hold data
        // while the server is empty again. The state of the server is set separately further down.
        m_fixture->execute(QLatin1String(SampleRows[0]));
        m_fixture->connect();
        m_container->LocalDataSetGenerate();
        m_fixture->disconnect();
        m_fixture->execute(QStringLiteral("delete from application_fields"));
    }
    // These are the messages expected for faulty files, in the order they are reported. The list
    // stays empty when all files are sound.
    QStringList fileLines;
    QString placedReason;   // the start of a reason line whose line and column vary
    if (files == QLatin1String("missing")) {
        QVERIFY(QFile::remove(data + "cdsPLANT_ALIAS.xml"));
        fileLines << "BriefCase file " + data + "cdsPLANT_ALIAS.xml does not exist";
    } else if (files == QLatin1String("damaged")) {
        QFile file(data + "cdsVENDOR.xml");
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Half a file ends before its closing tags, so the XML cannot be read to the end.
        file.resize(file.size() / 2);
        file.close();
        placedReason = "BriefCase " + data + "cdsVENDOR.xml, line ";
        // The second entry is a placeholder for the parser's own wording. It is matched by its
        // beginning further down, since line and column are not fixed.
        fileLines << "BriefCase file " + data + "cdsVENDOR.xml not available" << "<reason>";
    } else if (files == QLatin1String("duplicate")) {
        QFile file(data + "cdsAPPLICATION_FIELDS.xml");
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const qsizetype row = bytes.indexOf("<ROW ");
        QVERIFY(row > 0);
        // The first row element is copied in front of itself, from "<ROW " up to and including
        // "/>", hence the + 2. Rows 1 and 2 are then identical, which is what the expected message
        // names.
        bytes.insert(row, bytes.mid(row, bytes.indexOf("/>", row) + 2 - row));
        // Emptying the file first makes the new bytes replace the old ones instead of following
        // them.
        file.resize(0);
        file.write(bytes);
        file.close();
        fileLines << "BriefCase file " + data + "cdsAPPLICATION_FIELDS.xml not available"
                  << "BriefCase " + data + "cdsAPPLICATION_FIELDS.xml: Key violation in index PRIMARY_KEY: rows 1 and 2 "
                         "hold the same key APPLICATION_SECTION_KEY = 'ControlMedia', APPLICATION_FIELD_KEY = 'Peat'";
    } else if (files == QLatin1String("none")) {
        // With no files, each table gives one message, so the expected lines must follow the order
        // of BriefcaseTables().
        for (const QString &table : TDataModule_BRIEFCASECONTAINER::BriefcaseTables())
            fileLines << "BriefCase file " + data + "cds" + table + ".xml does not exist";
    }

    // This comes after the files were written, so they do not contain these rows. The value
    // "empty" needs no step here. Renaming the database makes the connection fail but keeps the
    // file for later.
    if (server == QLatin1String("data"))
        m_fixture->execute(QLatin1String(SampleRows[8]));
    else if (server == QLatin1String("counter"))
        m_fixture->execute(QLatin1String(SampleRows[9]));
    else if (server == QLatin1String("unreachable"))
        QVERIFY(QFile::rename(m_fixture->databaseFile(), m_fixture->databaseFile() + ".away"));

    m_fixture->database().SetConnectionParameters(QStringLiteral("VERDANTA.IB"));
    // Fixed answers make the last two server messages the same on every machine.
    m_container->InterBaseInstalled = [] { return true; };
    m_container->InterBaseRunning = [] { return false; };
    const bool found = m_container->SetDataStoreConnection();
    // The database gets its name back before the comparisons, because a failing comparison leaves
    // the function at once.
    if (server == QLatin1String("unreachable"))
        QVERIFY(QFile::rename(m_fixture->databaseFile() + ".away", m_fixture->databaseFile()));

    QCOMPARE(ApplicationGlobal::DataStoreMode, mode);
    QCOMPARE(found, mode != ApplicationGlobal::DataStoreNone);
    // The connection stays open during an offer, since the answer to it is still to come; in the
    // other two modes it must be closed.
    QCOMPARE(m_fixture->database().Connected(),
             mode == ApplicationGlobal::DataStoreServer || mode == ApplicationGlobal::DataStoreConversionOffer);

    // The log frames the file messages with two bare "BriefCase " lines and ends with the counts.
    // With all files sound that makes four lines.
    QStringList expected = QStringList{"BriefCase "} + fileLines
        + QStringList{"BriefCase ", "BriefCase open attempts: 38", "BriefCase open complete: " + QString::number(complete)};
    QStringList lines = m_fixture->database().ConnectionMessages;
    // The engine's words for the damaged file: they name it and the place.
    const qsizetype reason = expected.indexOf("<reason>");
    // The real text is replaced only if it stands in the expected place and begins as expected.
    // Otherwise it stays and the final comparison shows it.
    if (reason >= 0 && reason < lines.size() && lines[reason].startsWith(placedReason))
        lines[reason] = "<reason>";
    if (server == QLatin1String("unreachable")) {
        expected << "Server " << "<error>" << "Server " << "Server InterBase Installed: True"
                 << "Server InterBase Running: False";
        // The server's own words for the missing database.
        const int error = int(expected.size()) - 4;
        // The sizes are compared first because the next lines index into the log.
        QVERIFY(lines.size() == expected.size());
        // "Server " alone has 7 characters, so a longer line proves that a reason was given.
        QVERIFY2(lines[error].startsWith("Server ") && lines[error].size() > 7, qPrintable(lines[error]));
        lines[error] = "<error>";
    }
    QCOMPARE(lines, expected);
}

void DataStoreTest::conversionOffer_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK: the application fields go to the server") << true;
    QTest::newRow("Cancel: briefcase mode, connection closed") << false;
}

void DataStoreTest::conversionOffer()
{
    QFETCH(bool, ok);
    // This builds the one situation that leads to an offer: complete files holding a row, and a
    // server whose row has been deleted.
    m_fixture->execute(QLatin1String(SampleRows[0]));
    m_fixture->connect();
    m_container->LocalDataSetGenerate();
    m_fixture->disconnect();
    m_fixture->execute(QStringLiteral("delete from application_fields"));

    m_fixture->database().SetConnectionParameters(QStringLiteral("VERDANTA.IB"));
    QVERIFY(m_container->SetDataStoreConnection());
    QCOMPARE(ApplicationGlobal::DataStoreMode, ApplicationGlobal::DataStoreConversionOffer);

    ScriptedPrompt prompt;
    // The answer is set before the call, because the question is asked and answered inside it.
    prompt.answer(ok);
    m_container->EvaluateConversionOffer();
    QCOMPARE(prompt.texts().size(), 1);
    QVERIFY(prompt.texts().first().startsWith("Do you want to convert the demonstration data to the production version?\n\r\n\r"));
    QCOMPARE(ApplicationGlobal::DataStoreMode,
             ok ? ApplicationGlobal::DataStoreServer : ApplicationGlobal::DataStoreBriefcase);
    QCOMPARE(m_fixture->database().Connected(), ok);

    // The row as the briefcase held it, sequence and type included.
    dataset::FirebirdConnection observer;
    // A separate connection works after Cancel too, when the module's own is closed. It also sees
    // only committed rows, so a transfer left in an open transaction would not count.
    observer.Open(m_fixture->databaseFile(), QStringLiteral("SYSDBA"), QString());
    const dataset::DataPacket rows = dataset::FirebirdQuery(observer).Fetch(
        QStringLiteral("select application_field_sequence_key, application_field_data_type from application_fields"));
    // After Cancel the table must be as empty as the delete left it. After OK, the 3 and INTEGER
    // checked below are those of the first sample row.
    QCOMPARE(rows.rows.size(), ok ? 1 : 0);
    if (ok) {
        QCOMPARE(rows.rows[0].values[0].toInt(), 3);
        QCOMPARE(rows.rows[0].values[1].toString(), QStringLiteral("INTEGER"));
    }
    // Every briefcase file is still there.
    for (const QString &table : TDataModule_BRIEFCASECONTAINER::BriefcaseTables())
        QVERIFY(QFile::exists(m_fixture->dataFolder() + "cds" + table + ".xml"));
}

void DataStoreTest::generatedFilesHoldTheServersRows()
{
    for (const char *sql : SampleRows)
        m_fixture->execute(QLatin1String(sql));
    m_fixture->connect();
    // The server's contents are recorded before the files are written and serve as the reference
    // once the connection is gone.
    QMap<QString, QStringList> server;
    for (const QString &table : TDataModule_BRIEFCASECONTAINER::BriefcaseTables())
        server.insert(table, tableContents(TableRegistry::Get(table)));
    m_container->LocalDataSetGenerate();
    m_fixture->disconnect();

    // Without the connection every module opens its file.
    for (const QString &table : TDataModule_BRIEFCASECONTAINER::BriefcaseTables())
        QCOMPARE(tableContents(TableRegistry::Get(table)), server.value(table));
    // One column line and one customer make 2. This shows that the comparison above had real rows
    // to compare and not just empty tables.
    QCOMPARE(server.value("CUSTOMER").size(), 2);

    // Generate XML needs the server: without it no file changes.
    const QString vendorFile = m_fixture->dataFolder() + "cdsVENDOR.xml";
    // With the file removed, even a rewrite with the same contents would be noticed, because the
    // file would exist again.
    QFile::remove(vendorFile);
    m_container->LocalDataSetGenerate();
    QVERIFY(!QFile::exists(vendorFile));
}

void DataStoreTest::widthsAgreeInBothModes()
{
    // The declared sizes + 1 of the installed database.
    const QList<int> design = {61, 21, 21, 41, 41, 41, 41, 41, 61, 41, 41, 61, 41, 31, 16, 41, 41, 101, 255, 41, 85};
    // The first measurement runs against the server, the second against the files written from it,
    // and both must give the same list.
    m_fixture->connect();
    m_container->SetPhysicalSizeVariables();
    QCOMPARE(widths(), design);
    m_container->LocalDataSetGenerate();
    m_fixture->disconnect();

    // The first and last widths are cleared so that the second measurement has to set them again;
    // values left from the first would otherwise pass unnoticed.
    for (int *value : {&ApplicationGlobal::dbpwPlantName, &ApplicationGlobal::dbpwPriceBreak})
        *value = 0;
    m_container->SetPhysicalSizeVariables();
    QCOMPARE(widths(), design);
    // Measuring must leave no table open, whichever store it read.
    for (const QString &table : TDataModule_BRIEFCASECONTAINER::BriefcaseTables())
        QVERIFY(!TableRegistry::Get(table).ClientDataSet().isActive());
}

int runDataStoreTests(int argc, char **argv)
{
    // The object lives only for this call, and its fixture and modules go with it. As in the
    // counter tests, 0 means that nothing failed.
    DataStoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_datastore.moc"
