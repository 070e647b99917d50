// Field/value copies: built once, refilled for the current master record
// from its stored values and the section's configured names. Reporting
// copies: structure taken from the source, rows copied, source position
// kept, dropped with their rows.
#include "global/applicationglobal.h"
#include "data/datamodule_applicationfields.h"
#include "data/datamodule_database.h"
#include "dataset/support_literaltable.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "platform/core/exception.h"
#include "platform/dataset/datasource.h"
#include "platform/dataset/field.h"
#include "support/tempappfolder.h"

#include <QtTest>

#include <memory>

using dataset::ClientDataSet;
using dataset::FieldDef;
using dataset::FieldType;
using testsupport::columnText;
using testsupport::literalTable;

// Registers the enum as a metatype, since QTest keeps the "type" column of reportStructure in its
// data table as a metatype value. The macro has to stay outside the anonymous namespace.
Q_DECLARE_METATYPE(dataset::FieldType)

namespace {

// Column specs for literalTable: a name, a type letter with an optional size, and "!" on a
// required column, separated by semicolons.
const QString UserColumns = QStringLiteral("cstmr_key:I!;cstmr_user_id_key:S40!;cstmr_user_value_key:S100");
const QString FieldColumns = QStringLiteral(
    "application_section_key:S40!;application_field_sequence_key:I;application_field_key:S40!;"
    "application_field_required:I;application_field_data_type:S20;application_field_data_mask:S60");
const QString Section = QStringLiteral("UserCustomer");

// The copy's rows in its order, as "name=value".
QStringList proxyRows(ClientDataSet &proxy)
{
    QStringList out;
    // Both field indexes are looked up once, and the rows are then read by view position instead
    // of by scrolling. populateProxy checks state and recNo after calling this.
    const int id = proxy.fieldByName(QStringLiteral("fieldid"))->index();
    const int value = proxy.fieldByName(QStringLiteral("fieldvalue"))->index();
    for (int r = 0; r < proxy.viewRowCount(); ++r)
        out << proxy.viewValue(r, id).toString() + QLatin1Char('=') + proxy.viewValue(r, value).toString();
    return out;
}

// init() clears the debug box, so these are the lines logged since the current test began.
QStringList traceLines()
{
    return DataModule_Debug->qdxDebugBox1->Lines();
}

} // namespace

// Each test runs against its own database and application fields modules, made in init() and torn
// down in cleanup(), while the debug module and the temporary folder last for the whole run. Tests
// reach the code under test through m_database and compare the resulting datasets with tables
// built from literals.
class CopiesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void proxyStructureIsBuiltOnce();
    void populateProxy_data();
    void populateProxy();

    void reportStructure_data();
    void reportStructure();
    void reportStructureIsDroppedWithItsRows();
    void writeRptRecords_data();
    void writeRptRecords();
    void writeRptRecordsNeedsEverySourceField();
    void reportProxyClone_data();
    void reportProxyClone();
    void reportProxyCloneFailureRestoresSource();

private:
    // The briefcase file of APPLICATION_FIELDS with "section|sequence|name"
    // rows.
    void writeApplicationFields(const QStringList &rows);
    // A field/value copy built as its before-open handler builds it.
    std::unique_ptr<ClientDataSet> openProxy();

    std::unique_ptr<testsupport::TempAppFolder> m_folder;
    std::unique_ptr<TDataModule_Database> m_database;
    std::unique_ptr<TDataModule_APPLICATIONFIELDS> m_fields;
};

void CopiesTest::initTestCase()
{
    DataModule_Debug = new TDataModule_Debug({QStringLiteral("test"), QStringLiteral("/DEBUG")});
    m_folder = std::make_unique<testsupport::TempAppFolder>();
    QVERIFY(m_folder->isValid());
    // Both folder globals are set here, before the first init() creates a database module, so the
    // briefcase files belong to the temporary folder.
    ApplicationGlobal::ApplicationFolder = m_folder->path();
    ApplicationGlobal::DataFolder = m_folder->dataFolder();
}

void CopiesTest::cleanupTestCase()
{
    m_folder.reset();
    delete DataModule_Debug;
    DataModule_Debug = nullptr;
}

void CopiesTest::init()
{
    // Set again for every test because proxyStructureIsBuiltOnce changes both globals. The values
    // match the S40 and S100 columns of UserColumns, so stored names and values fit the copy.
    ApplicationGlobal::dbpwUserFieldId = 40;
    ApplicationGlobal::dbpwUserFieldValue = 100;
    m_database = std::make_unique<TDataModule_Database>();
    // The global pointer is in place before the create handler runs, and the fields module is made
    // only once the database module is ready.
    DataModule_Database = m_database.get();
    m_database->DataModule_DatabaseCreate();
    m_fields = std::make_unique<TDataModule_APPLICATIONFIELDS>();
    DataModule_APPLICATIONFIELDS = m_fields.get();
    // Lines logged while the modules were being created are dropped, so a count of trace lines
    // covers the test body alone.
    DataModule_Debug->qdxDebugBox1->Clear();
}

void CopiesTest::cleanup()
{
    // Each global is set to null before its object is destroyed, so it is never left dangling. The
    // modules go in the reverse order of their creation.
    DataModule_APPLICATIONFIELDS = nullptr;
    m_fields.reset();
    DataModule_Database = nullptr;
    m_database.reset();
}

void CopiesTest::writeApplicationFields(const QStringList &rows)
{
    QStringList full;
    // Fills the three columns the callers leave out: not required, type STRING, no mask.
    // "UserCustomer|1|color" becomes "UserCustomer|1|color|0|STRING|~", where ~ is an empty cell.
    for (const QString &row : rows)
        full << row + QStringLiteral("|0|STRING|~");
    auto table = literalTable(FieldColumns, full, QStringLiteral("cdsTemp"));
    table->saveToFile(m_database->SetBriefcaseFileName(QStringLiteral("APPLICATION_FIELDS")));
}

std::unique_ptr<ClientDataSet> CopiesTest::openProxy()
{
    auto proxy = std::make_unique<ClientDataSet>(QStringLiteral("kbmMemTable_CustomerUserProxy"));
    ClientDataSet *copy = proxy.get();
    // The handler captures the raw pointer, which stays valid when the unique_ptr is moved to the
    // caller. It also captures this and uses m_database, so a copy must not be opened after
    // cleanup(). It runs on every open, including a reopen.
    proxy->beforeOpen = [this, copy](ClientDataSet &) { m_database->CreateProxyStructure(*copy); };
    proxy->open();
    return proxy;
}

void CopiesTest::proxyStructureIsBuiltOnce()
{
    // These differ from the 40 and 100 set in init(), so the size checks below show that the build
    // reads the globals at the time of the first open.
    ApplicationGlobal::dbpwUserFieldId = 18;
    ApplicationGlobal::dbpwUserFieldValue = 24;
    auto proxy = openProxy();
    QCOMPARE(proxy->tag(), 1);
    QCOMPARE(proxy->fieldCount(), 2);
    const dataset::Field *id = proxy->field(0);
    const dataset::Field *value = proxy->field(1);
    QCOMPARE(id->fieldName(), QStringLiteral("fieldid"));
    QCOMPARE(id->dataType(), FieldType::String);
    QCOMPARE(id->size(), 18);
    QVERIFY(id->isRequired());
    QCOMPARE(value->fieldName(), QStringLiteral("fieldvalue"));
    QCOMPARE(value->dataType(), FieldType::String);
    QCOMPARE(value->size(), 24);
    QVERIFY(!value->isRequired());
    QCOMPARE(proxy->indexName(), QStringLiteral("IndexField"));
    QCOMPARE(proxy->activeIndexFields(), QStringList{QStringLiteral("fieldid")});

    // Rows are held in name order.
    m_database->PopulateProxyPropertiesByKey(*proxy, QStringLiteral("User"), QStringLiteral("Zone"), QStringLiteral("5"));
    // Added after Zone, so Bloom can come first below only through the index on fieldid, not
    // through the order of insertion.
    m_database->PopulateProxyPropertiesByKey(*proxy, QStringLiteral("User"), QStringLiteral("Bloom"), QStringLiteral("May"));
    QCOMPARE(proxyRows(*proxy), (QStringList{"Bloom=May", "Zone=5"}));

    // A second build, and a close and open (whose before-open asks for the
    // build again), keep the first structure and the rows.
    ApplicationGlobal::dbpwUserFieldId = 5;
    ApplicationGlobal::dbpwUserFieldValue = 5;
    // A rebuild on either path would show as field sizes of 5 instead of 18 and 24, or as a second
    // index definition.
    m_database->CreateProxyStructure(*proxy);
    proxy->close();
    proxy->open();
    QCOMPARE(proxy->fieldByName(QStringLiteral("fieldid"))->size(), 18);
    QCOMPARE(proxy->fieldByName(QStringLiteral("fieldvalue"))->size(), 24);
    QCOMPARE(proxy->indexDefs().count(), 1);
    QCOMPARE(proxyRows(*proxy), (QStringList{"Bloom=May", "Zone=5"}));
}

void CopiesTest::populateProxy_data()
{
    QTest::addColumn<QStringList>("stored");       // "name=value" of the current customer (1)
    QTest::addColumn<QStringList>("configured");   // "sequence|name" of the section
    QTest::addColumn<bool>("pendingRow");          // the copy is inserting a row when refilled
    QTest::addColumn<QStringList>("expected");

    // Names are matched without regard to case. COLOR=Blue counts as a repeat of Color, and the
    // configured "color" finds a row already there, so one row remains with the first spelling and
    // the first value.
    QTest::newRow("the first of two spellings wins over the configured one")
        << QStringList{"Color=Red", "COLOR=Blue"} << QStringList{"1|color"} << false
        << QStringList{"Color=Red"};
    QTest::newRow("no configured names: only the non-blank stored values")
        << QStringList{"Zone=5", "Size=", "Hedge=   "} << QStringList{} << false << QStringList{"Zone=5"};
    // The same kind of blank value adds no row in the case above. Here the row exists because the
    // name is configured, and its value comes out as empty text, not as the two stored spaces.
    QTest::newRow("a blank stored value of a configured name appears empty")
        << QStringList{"Size=  "} << QStringList{"1|Size"} << false << QStringList{"Size="};
    QTest::newRow("configured names added empty, unconfigured stored names kept")
        << QStringList{"Old=x", "Height=2 m"} << QStringList{"1|Height", "2|Bloom", "3|Zone"} << false
        << QStringList{"Bloom=", "Height=2 m", "Old=x", "Zone="};
    // Sequence 2 is written to the file ahead of sequence 1, so HEIGHT can win only if names are
    // taken by sequence and not by file position. The result is still listed in name order.
    QTest::newRow("configured names in sequence order: the lower sequence's spelling wins")
        << QStringList{} << QStringList{"2|Height", "1|HEIGHT", "3|Bloom"} << false
        << QStringList{"Bloom=", "HEIGHT="};
    QTest::newRow("stored values are kept untrimmed")
        << QStringList{"Note= a  b "} << QStringList{} << false << QStringList{"Note= a  b "};
    QTest::newRow("a row being inserted in the copy is discarded")
        << QStringList{"Zone=5"} << QStringList{"1|Bloom"} << true << QStringList{"Bloom=", "Zone=5"};
    // Even with nothing to fill in, the refill has to remove the earlier row and the pending one
    // and leave the copy empty.
    QTest::newRow("nothing stored, nothing configured") << QStringList{} << QStringList{} << true << QStringList{};
}

void CopiesTest::populateProxy()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, configured);
    QFETCH(bool, pendingRow);
    QFETCH(QStringList, expected);

    // Another section's names and another customer's values never reach the copy.
    QStringList fieldRows{QStringLiteral("UserVendor|1|Fax")};
    for (const QString &c : configured)
        fieldRows << Section + QLatin1Char('|') + c;
    writeApplicationFields(fieldRows);
    QStringList userRows{QStringLiteral("2|Fax|555")};
    // Only the first "=" separates name from value. "Size=" gives an empty cell, and "Note= a  b "
    // keeps its leading and trailing blanks.
    for (const QString &s : stored)
        userRows << QStringLiteral("1|") + s.section(QLatin1Char('='), 0, 0) + QLatin1Char('|')
                        + s.section(QLatin1Char('='), 1);
    // Other customers' rows stand on both sides of customer 1, so a refill that ignored the filter
    // would pick up Fax or Region.
    userRows << QStringLiteral("3|Region|North");
    auto values = literalTable(UserColumns, userRows, QStringLiteral("ClientDataSet_CustomerUser"));
    // The filter stands in for the master record: customer 1 is current, and only its rows are
    // visible to the refill.
    values->setFilter(QStringLiteral("cstmr_key = 1"));
    values->setFiltered(true);

    auto proxy = openProxy();
    // A leftover from an earlier master record. No expected list contains Stale, so each case also
    // shows that the refill empties the copy first.
    m_database->PopulateProxyPropertiesByKey(*proxy, QStringLiteral("User"), QStringLiteral("Stale"), QStringLiteral("old"));
    if (pendingRow) {
        // Leaves the copy in insert state with a value but no fieldid. That field is required, so
        // the row cannot simply be posted and has to be cancelled.
        proxy->insert();
        proxy->fieldByName(QStringLiteral("fieldvalue"))->setAsString(QStringLiteral("typed"));
    }

    // The grid bound to the copy repaints once, after the rebuild.
    dataset::DataSource grid(proxy.get());
    int repaints = 0;
    // Attached after the seeding and the pending insert, so only CommonPopulateProxy can raise the
    // count. More than one call would mean that single row changes reach the grid.
    grid.onDataChange = [&repaints](dataset::DataSource &, dataset::Field *) { ++repaints; };

    m_database->CommonPopulateProxy(*proxy, *values, QStringLiteral("cstmr_user_id_key"),
                                    QStringLiteral("cstmr_user_value_key"), Section);

    QCOMPARE(proxyRows(*proxy), expected);
    QCOMPARE(proxy->state(), dataset::dsBrowse);
    // The refill ends on the first row in name order. A record number of 0 means there is no row.
    QCOMPARE(proxy->recNo(), expected.isEmpty() ? 0 : 1);
    QVERIFY(!proxy->controlsDisabled());
    QCOMPARE(repaints, 1);
    // The dataset holding the configured names must not be left open after a refill.
    QVERIFY(!m_fields->ClientDataSet_ApplicationFields.isActive());
}

void CopiesTest::reportStructure_data()
{
    QTest::addColumn<FieldType>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("required");
    QTest::addColumn<int>("copySize");
    QTest::addColumn<int>("copyScale");

    // Text gets one more character in the copy: 30 becomes 31 here, and 1 becomes 2 in the next
    // row.
    QTest::newRow("required text: data size") << FieldType::String << 30 << 0 << true << 31 << 0;
    QTest::newRow("one-character text") << FieldType::String << 1 << 0 << false << 2 << 0;
    QTest::newRow("integer") << FieldType::Integer << 0 << 0 << true << 0 << 0;
    QTest::newRow("smallint") << FieldType::Smallint << 0 << 0 << false << 0 << 0;
    QTest::newRow("float") << FieldType::Float << 0 << 0 << false << 0 << 0;
    // The source scale is 0 and the copy's is 4, so for currency the scale is set by the copy
    // routine, not carried over.
    QTest::newRow("currency keeps four decimals") << FieldType::Currency << 0 << 0 << false << 0 << 4;
    // The declared size of 18 is not carried over for the decimal types; only the scale of 4
    // appears in the copy.
    QTest::newRow("BCD(18,4): size 0, four decimals") << FieldType::BCD << 18 << 4 << true << 0 << 4;
    QTest::newRow("FMT-BCD: size 0, four decimals") << FieldType::FmtBCD << 18 << 4 << false << 0 << 4;
    QTest::newRow("date") << FieldType::Date << 0 << 0 << false << 0 << 0;
    QTest::newRow("time") << FieldType::Time << 0 << 0 << false << 0 << 0;
    QTest::newRow("timestamp") << FieldType::DateTime << 0 << 0 << true << 0 << 0;
    QTest::newRow("memo") << FieldType::Memo << 0 << 0 << false << 0 << 0;
    QTest::newRow("blob") << FieldType::Blob << 0 << 0 << false << 0 << 0;
}

void CopiesTest::reportStructure()
{
    QFETCH(FieldType, type);
    QFETCH(int, size);
    QFETCH(int, scale);
    QFETCH(bool, required);
    QFETCH(int, copySize);
    QFETCH(int, copyScale);

    ClientDataSet source(QStringLiteral("ClientDataSet_Customer"));
    source.fieldDefs().add(QStringLiteral("CSTMR_KEY"), FieldType::Integer, 0, true);
    FieldDef def;
    def.name = QStringLiteral("Probe");
    def.type = type;
    def.size = size;
    def.scale = scale;
    def.required = required;
    source.fieldDefs().add(def);
    // The index is there to be left out: both copies are checked below for having no index
    // definitions, although their source has one.
    source.addIndex(QStringLiteral("ByKey"), QStringLiteral("CSTMR_KEY"), dataset::ixUnique);
    source.createDataSet();

    ClientDataSet kbm(QStringLiteral("kbmMemTable_CustomerRpt"));
    m_database->CreateIdenticalkbmProxyStructure(kbm, source);
    ClientDataSet cds(QStringLiteral("ClientDataSet_PlantingList"));
    m_database->CreateIdenticalcdsProxyStructure(cds, source);

    // The two routines must give the same structure, so one set of checks serves both copies. Each
    // copy is already open and has no rows.
    for (ClientDataSet *copy : {&kbm, &cds}) {
        QVERIFY(copy->isActive());
        QVERIFY(copy->isEmpty());
        QVERIFY(copy->indexDefs().isEmpty());
        QCOMPARE(copy->fieldDefs().count(), 2);
        const FieldDef &key = copy->fieldDefs().at(0);
        QCOMPARE(key.name, QStringLiteral("CSTMR_KEY"));
        QCOMPARE(key.type, FieldType::Integer);
        QVERIFY(key.required);
        const FieldDef &probe = copy->fieldDefs().at(1);
        QCOMPARE(probe.name, QStringLiteral("Probe"));
        QCOMPARE(probe.type, type);
        QCOMPARE(probe.size, copySize);
        QCOMPARE(probe.scale, copyScale);
        QCOMPARE(probe.required, required);
        QCOMPARE(copy->fieldByName(QStringLiteral("Probe"))->isRequired(), required);
    }
    // One line for each of the two routines, both naming the source and not the copy. The cast
    // gives QCOMPARE two operands of the same type whatever integer type count() returns.
    QCOMPARE(int(traceLines().count(QStringLiteral("       Create structure for ClientDataSet_Customer"))), 2);
}

void CopiesTest::reportStructureIsDroppedWithItsRows()
{
    auto customers = literalTable(QStringLiteral("CSTMR_KEY:I!;CSTMR_NAME:S20"), {"1|Ash", "2|Birch"},
                                  QStringLiteral("ClientDataSet_Customer"));
    ClientDataSet rpt(QStringLiteral("kbmMemTable_CustomerRpt"));
    m_database->CreateIdenticalkbmProxyStructure(rpt, *customers);
    m_database->WriteRptRecords(*customers, rpt);
    QCOMPARE(rpt.recordCount(), 2);

    // Without removing it first, the copy cannot be defined again: a name
    // is already defined. The copy keeps its definitions and rows.
    auto orders = literalTable(QStringLiteral("CSTMR_ORD_KEY:I!;CSTMR_KEY:I!"), {},
                               QStringLiteral("ClientDataSet_CustomerOrder"));
    // The first source repeats the whole structure. The second shares only its second field,
    // CSTMR_KEY, so CSTMR_ORD_KEY is new to the copy; a count that is still 2 afterwards shows
    // that a failed attempt leaves no field behind.
    for (ClientDataSet *again : {customers.get(), orders.get()}) {
        try {
            m_database->CreateIdenticalkbmProxyStructure(rpt, *again);
            QFAIL("a second definition was accepted");
        } catch (const core::Exception &e) {
            QVERIFY2(e.message().contains(QStringLiteral("Duplicate field name")), qPrintable(e.message()));
        }
        QCOMPARE(rpt.fieldDefs().count(), 2);
        QCOMPARE(rpt.recordCount(), 2);
    }

    m_database->RemovekbmProxyStructure(rpt);
    QVERIFY(!rpt.isActive());
    QVERIFY(rpt.fieldDefs().isEmpty());
    QVERIFY(rpt.indexDefs().isEmpty());
    // This line names the copy, while the line for creating a structure names the source.
    QVERIFY(traceLines().contains(QStringLiteral("       Remove structure for kbmMemTable_CustomerRpt")));

    // The next print starts clean: another structure and no rows of the last.
    auto addresses = literalTable(QStringLiteral("CSTMR_KEY:I!;CSTMR_ADD_ID:I!;CSTMR_ADD_CITY:S30"), {"1|0|Oslo"},
                                  QStringLiteral("ClientDataSet_CustomerAddress"));
    // The new structure also has a CSTMR_KEY, so this call would raise the duplicate name error if
    // the removal had left any old definition behind.
    m_database->CreateIdenticalkbmProxyStructure(rpt, *addresses);
    QCOMPARE(rpt.fieldCount(), 3);
    QVERIFY(rpt.isEmpty());
    QVERIFY(!rpt.findField(QStringLiteral("CSTMR_NAME")));
}

void CopiesTest::writeRptRecords_data()
{
    QTest::addColumn<QString>("filter");    // empty: no filter
    QTest::addColumn<int>("startRow");      // the source's row before the copy
    QTest::addColumn<QString>("keys");      // CSTMR_KEY of the copied rows (all values are compared)

    // Starting on row 3 shows that the copy goes back to the first row by itself. Copying from the
    // current row would give only "3".
    QTest::newRow("every row from the first, the source being on the last") << QString() << 3 << "1,2,3";
    QTest::newRow("a filtered source: the rows it shows") << QStringLiteral("CSTMR_KEY >= 2") << 1 << "2,3";
    // A start row of 0 leaves the cursor alone, as there is no visible row to move to.
    QTest::newRow("a filter that shows nothing") << QStringLiteral("CSTMR_KEY = 9") << 0 << "";
}

void CopiesTest::writeRptRecords()
{
    QFETCH(QString, filter);
    QFETCH(int, startRow);
    QFETCH(QString, keys);

    const QString columns = QStringLiteral("CSTMR_KEY:I!;CSTMR_NAME:S20!;CSTMR_BALANCE:B;CSTMR_RATE:F;"
                                           "CSTMR_SINCE:D;CSTMR_NOTE:M");
    // The values are picked to show loss in the copy: four decimals, a small negative amount, an
    // exponent, a leap day, a memo with a line break, and ~ for empty cells.
    const QStringList rows{"1|Ash|12.3456|0.5|2024-02-29|~", "2|Birch|~|~|~|a\nb",
                           "3|Cedar|-0.0001|1e-3|1999-12-31|~"};
    auto source = literalTable(columns, rows, QStringLiteral("ClientDataSet_Customer"));
    // A second table from the same literals, given the same filter below, serves as the reference.
    // The copy moves the source's cursor, whereas this table is left untouched by it.
    auto expected = literalTable(columns, rows);
    if (!filter.isEmpty()) {
        source->setFilter(filter);
        source->setFiltered(true);
        expected->setFilter(filter);
        expected->setFiltered(true);
    }
    if (startRow > 0)
        source->setRecNo(startRow);

    ClientDataSet rpt(QStringLiteral("kbmMemTable_CustomerRpt"));
    m_database->CreateIdenticalkbmProxyStructure(rpt, *source);
    m_database->WriteRptRecords(*source, rpt);

    QCOMPARE(columnText(rpt, QStringLiteral("CSTMR_KEY")), keys);
    for (const auto &field : expected->fields())
        QCOMPARE(columnText(rpt, field->fieldName()), columnText(*expected, field->fieldName()));
    // WriteRptRecords leaves the source at its end. Returning to the former row is done by
    // ReportProxyClone, so a direct caller has to restore the position itself.
    QVERIFY(source->eof());
}

void CopiesTest::writeRptRecordsNeedsEverySourceField()
{
    auto narrow = literalTable(QStringLiteral("CSTMR_KEY:I!"), {}, QStringLiteral("ClientDataSet_Narrow"));
    auto source = literalTable(QStringLiteral("CSTMR_KEY:I!;CSTMR_NAME:S20"), {"1|Ash"},
                               QStringLiteral("ClientDataSet_Customer"));
    ClientDataSet rpt(QStringLiteral("kbmMemTable_CustomerRpt"));
    // The copy takes its structure from the narrow table and so has only CSTMR_KEY. The source's
    // CSTMR_NAME then has no field to go to.
    m_database->CreateIdenticalkbmProxyStructure(rpt, *narrow);
    try {
        m_database->WriteRptRecords(*source, rpt);
        QFAIL("a source field without a target field was accepted");
    } catch (const core::Exception &e) {
        QVERIFY2(e.message().endsWith(QStringLiteral("Field 'CSTMR_NAME' not found")), qPrintable(e.message()));
    }
    // The failure comes while a row is being copied, yet the copy is back in browse state and
    // keeps nothing of that row.
    QCOMPARE(rpt.state(), dataset::dsBrowse);
    QVERIFY(rpt.isEmpty());
}

void CopiesTest::reportProxyClone_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("startRow");   // 0: the source is empty

    QTest::newRow("on the middle row") << QStringList{"1|0|Oslo", "1|1|Bergen", "1|2|Molde"} << 2;
    QTest::newRow("on the last row") << QStringList{"1|0|Oslo", "1|1|Bergen"} << 2;
    QTest::newRow("an empty source") << QStringList{} << 0;
}

void CopiesTest::reportProxyClone()
{
    QFETCH(QStringList, rows);
    QFETCH(int, startRow);

    auto source = literalTable(QStringLiteral("CSTMR_KEY:I!;CSTMR_ADD_ID:I!;CSTMR_ADD_CITY:S30"), rows,
                               QStringLiteral("ClientDataSet_CustomerAddress"));
    if (startRow > 0)
        source->setRecNo(startRow);
    // Read before the clone, so that the row's content as well as its number can be compared
    // afterwards.
    const QString city = source->fieldByName(QStringLiteral("CSTMR_ADD_CITY"))->asString();

    ClientDataSet rpt(QStringLiteral("kbmMemTable_CustomerAddressRpt"));
    m_database->ReportProxyClone(*source, rpt);

    QVERIFY(rpt.isActive());
    QCOMPARE(rpt.fieldCount(), 3);
    // The S30 column is one character longer in the copy, as in reportStructure.
    QCOMPARE(rpt.fieldByName(QStringLiteral("CSTMR_ADD_CITY"))->size(), 31);
    QCOMPARE(columnText(rpt, QStringLiteral("CSTMR_ADD_CITY")), columnText(*source, QStringLiteral("CSTMR_ADD_CITY")));
    // The copy ends on its first row, ready to be read from the start, while the source returns to
    // startRow. For an empty source both numbers are 0.
    QCOMPARE(rpt.recNo(), rows.isEmpty() ? 0 : 1);
    QCOMPARE(source->recNo(), startRow);
    QCOMPARE(source->fieldByName(QStringLiteral("CSTMR_ADD_CITY"))->asString(), city);
    QVERIFY(!source->controlsDisabled());
}

void CopiesTest::reportProxyCloneFailureRestoresSource()
{
    // The second row breaks the copy's required city (a row loaded without
    // one): the error reaches the caller, the source is back on its row with
    // its controls enabled, and the copy holds no half-written row.
    auto source = literalTable(QStringLiteral("CSTMR_KEY:I!;CSTMR_ADD_CITY:S30!"), {"1|Oslo", "2|~", "3|Molde"},
                               QStringLiteral("ClientDataSet_CustomerAddress"));
    // The source starts on row 3 and the copy fails on row 2, so a position that was not restored
    // would be noticed.
    source->setRecNo(3);
    ClientDataSet rpt(QStringLiteral("kbmMemTable_CustomerAddressRpt"));
    try {
        m_database->ReportProxyClone(*source, rpt);
        QFAIL("the row without a required value was copied");
    } catch (const core::Exception &e) {
        QVERIFY2(e.message().contains(QStringLiteral("CSTMR_ADD_CITY")), qPrintable(e.message()));
    }
    QCOMPARE(source->recNo(), 3);
    QCOMPARE(source->fieldByName(QStringLiteral("CSTMR_ADD_CITY"))->asString(), QStringLiteral("Molde"));
    QVERIFY(!source->controlsDisabled());
    QCOMPARE(rpt.state(), dataset::dsBrowse);
    // Row 1 was posted before the error and stays in the copy. The failed row 2 is discarded and
    // row 3 is not copied, so a caller that catches the error still holds a partial copy.
    QCOMPARE(columnText(rpt, QStringLiteral("CSTMR_KEY")), QStringLiteral("1"));
}

// No GUI application is needed: the grid in populateProxy is only a DataSource with a handler.
QTEST_GUILESS_MAIN(CopiesTest)
#include "tst_copies.moc"
