// The Firebird provider against a real embedded database in a temporary
// folder: metadata from the system tables, exact values of every column
// type, resolving inserts/updates/deletes, the server's refusals, and the
// unit of work. The test creates its own tables, so it does not depend on
// the program's schema.
#include "platform/core/currency.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/dataset/firebirdconnection.h"
#include "platform/dataset/firebirdprovider.h"
#include "platform/dataset/firebirdquery.h"
#include "platform/dataset/packetformat.h"
#include "platform/dataset/reconcileerror.h"
#include "platform/dataset/xmlpacketformat.h"
#include "support/tempappfolder.h"

#include <QtTest>

using namespace dataset;
using core::Currency;

namespace {

const char *const kKindsDdl =
    "create table DS_KINDS ("
    " ID integer not null,"
    " CODE varchar(60) not null,"
    " NAME varchar(60),"
    " FIXED_CODE char(5),"
    " SMALL_N smallint,"
    " BIG_N bigint,"
    " RATIO double precision,"
    " PRICE numeric(18,4),"
    " MEASURE numeric(5,2),"
    " BORN date,"
    " AT_TIME time,"
    " STAMP timestamp,"
    " NOTE blob sub_type text,"
    " PICTURE blob,"
    " ACTIVE boolean,"
    " WEIGHT float,"
    " constraint PK_DSK primary key (ID),"
    " constraint UQ_DSK_CODE unique (CODE))";

QVariant money(qint64 raw) { return QVariant::fromValue(Currency::fromRaw(raw)); }

int fieldAt(const DataPacket &p, const char *name)
{
    const int at = p.fieldIndex(QString::fromLatin1(name));
    if (at < 0)
        qFatal("no field %s", name);
    return at;
}

} // namespace

class TestFirebird : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void openRefusedKeepsPasswordOut();
    void metadata_data();
    void metadata();
    void keysAndIndexes();
    void declaredCharacterLength();
    void fetchEveryType();
    void fetchWithParameters();
    void applyInsertUpdateDelete();
    void updateWritesOnlyChangedFields();
    void oneApplyMixesStatementShapes();
    void emptyTextIsNeverNull();
    void duplicateRefused_data();
    void duplicateRefused();
    void foreignKeyRefusalKeepsServerText();
    void notFound_data();
    void notFound();
    void unchangedOriginalsMatch_data();
    void unchangedOriginalsMatch();
    void changedMeanwhileRefused_data();
    void changedMeanwhileRefused();
    void valuesNeverBecomeSql();
    void unitOfWorkRolledBackAsWhole();
    void nestedRollbackFailsUnit();
    void nestedBeginJoins();
    void currentRowInsideTransaction();
    void clientDataSetThroughProvider();
    void primaryKeyFromServerAndFile();
    void uniqueRulesMatchTheServer();

private:
    QVector<FieldDef> kindsFields();
    QVector<QVariant> kindsRow(int id, const QString &code, const QString &name);
    void insertKind(FirebirdProvider &provider, int id, const QString &code, const QString &name);
    int countKinds(FirebirdConnection &connection, const QString &where = QStringLiteral("1 = 1"));

    testsupport::TempAppFolder *m_folder = nullptr;
    FirebirdConnection m_db;
    QVector<FieldDef> m_kindsFields;
};

void TestFirebird::initTestCase()
{
    m_folder = new testsupport::TempAppFolder;
    QVERIFY(m_folder->isValid());
    QString reason;
    if (!m_folder->createDatabase(&reason))
        QSKIP(qPrintable("Firebird is not available: " + reason));
    try {
        m_db.Open(m_folder->databaseFile(), QStringLiteral("SYSDBA"), QString());
    } catch (const core::Exception &e) {
        QSKIP(qPrintable("the embedded Firebird engine does not open the database: " + e.message()));
    }
    FirebirdQuery ddl(m_db);
    ddl.Execute(QString::fromLatin1(kKindsDdl));
    ddl.Execute("create unique index UX_DSK_NAME on DS_KINDS computed by (upper(NAME))");
    ddl.Execute("create table DS_CHILD (ID integer not null primary key, KIND_ID integer references DS_KINDS (ID),"
                " LABEL varchar(20))");
    ddl.Execute("create table DS_NOKEY (A integer, B varchar(10))");
    ddl.Execute("create table DS_MULTI (K1 integer not null, K2 varchar(10) not null, V integer,"
                " constraint PK_DSM primary key (K1, K2), constraint UQ_DSM_V unique (V, K2))");
    m_kindsFields = FirebirdProvider(m_db, "select * from DS_KINDS", "DS_KINDS").fetch().fields;
}

void TestFirebird::cleanupTestCase()
{
    m_db.Close();
    delete m_folder;
}

void TestFirebird::init()
{
    if (!m_db.Connected())
        return;
    while (m_db.InTransaction())
        m_db.RollbackWork();
    FirebirdQuery q(m_db);
    q.Execute("delete from DS_CHILD");
    q.Execute("delete from DS_KINDS");
    q.Execute("delete from DS_NOKEY");
}

QVector<FieldDef> TestFirebird::kindsFields() { return m_kindsFields; }

QVector<QVariant> TestFirebird::kindsRow(int id, const QString &code, const QString &name)
{
    QVector<QVariant> row(m_kindsFields.size());
    row[0] = id;
    row[1] = code;
    row[2] = name;
    return row;
}

void TestFirebird::insertKind(FirebirdProvider &provider, int id, const QString &code, const QString &name)
{
    Change insert;
    insert.kind = UpdateKind::Insert;
    insert.newValues = kindsRow(id, code, name);
    provider.applyChange(insert, m_kindsFields, {"ID"});
}

int TestFirebird::countKinds(FirebirdConnection &connection, const QString &where)
{
    const DataPacket p = FirebirdQuery(connection).Fetch("select count(*) from DS_KINDS where " + where);
    return p.rows.at(0).values.at(0).toInt();
}

void TestFirebird::openRefusedKeepsPasswordOut()
{
    FirebirdConnection db;
    const QString missing = m_folder->dataFolder() + "NOWHERE.IB";
    try {
        db.Open(missing, "SYSDBA", "Secret-Pa55word");
        QFAIL("a missing database opened");
    } catch (const ProviderError &e) {
        QVERIFY2(e.message().contains("NOWHERE.IB"), qPrintable(e.message()));
        QVERIFY(!e.message().contains("Secret-Pa55word"));
        QVERIFY(!e.message().contains("SYSDBA"));
    }
    QVERIFY(!db.Connected());
    QVERIFY(FirebirdConnection::IsServerName("localhost:/srv/db/VERDANTA.IB"));
    QVERIFY(FirebirdConnection::IsServerName("db.example/3051:verdanta"));
    QVERIFY(!FirebirdConnection::IsServerName("/tmp/a:b/VERDANTA.IB"));
    QVERIFY(!FirebirdConnection::IsServerName("DATA/VERDANTA.IB"));
}

void TestFirebird::metadata_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<FieldType>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("required");

    QTest::newRow("integer key") << "ID" << FieldType::Integer << 0 << 0 << true;
    QTest::newRow("UTF8 varchar(60) counts characters") << "CODE" << FieldType::String << 60 << 0 << true;
    QTest::newRow("nullable varchar") << "NAME" << FieldType::String << 60 << 0 << false;
    QTest::newRow("char(5)") << "FIXED_CODE" << FieldType::String << 5 << 0 << false;
    QTest::newRow("smallint") << "SMALL_N" << FieldType::Smallint << 0 << 0 << false;
    QTest::newRow("bigint") << "BIG_N" << FieldType::Largeint << 0 << 0 << false;
    QTest::newRow("double") << "RATIO" << FieldType::Float << 0 << 0 << false;
    QTest::newRow("numeric(18,4)") << "PRICE" << FieldType::BCD << 18 << 4 << false;
    QTest::newRow("numeric(5,2)") << "MEASURE" << FieldType::BCD << 5 << 2 << false;
    QTest::newRow("date") << "BORN" << FieldType::Date << 0 << 0 << false;
    QTest::newRow("time") << "AT_TIME" << FieldType::Time << 0 << 0 << false;
    QTest::newRow("timestamp") << "STAMP" << FieldType::DateTime << 0 << 0 << false;
    QTest::newRow("text blob") << "NOTE" << FieldType::Memo << 0 << 0 << false;
    QTest::newRow("binary blob") << "PICTURE" << FieldType::Blob << 0 << 0 << false;
    QTest::newRow("boolean") << "ACTIVE" << FieldType::Boolean << 0 << 0 << false;
    QTest::newRow("single-precision float") << "WEIGHT" << FieldType::Float << 0 << 0 << false;
}

void TestFirebird::metadata()
{
    QFETCH(QString, field);
    QFETCH(FieldType, type);
    QFETCH(int, size);
    QFETCH(int, scale);
    QFETCH(bool, required);
    FirebirdProvider provider(m_db, "select * from ds_kinds", "ds_kinds");
    QCOMPARE(provider.resolveTable(), QStringLiteral("DS_KINDS"));
    const DataPacket p = provider.fetch();
    const int at = p.fieldIndex(field);
    QVERIFY(at >= 0);
    const FieldDef &f = p.fields[at];
    QCOMPARE(f.name, field);   // as the server delivers it
    QCOMPARE(fieldTypeName(f.type), fieldTypeName(type));
    QCOMPARE(f.size, size);
    QCOMPARE(f.scale, scale);
    QCOMPARE(f.required, required);

    // The same column through a plain query: no table, sizes from the
    // result description.
    const DataPacket plain = FirebirdQuery(m_db).Fetch("select " + field + " from DS_KINDS");
    QCOMPARE(fieldTypeName(plain.fields[0].type), fieldTypeName(type));
    QCOMPARE(plain.fields[0].size, size);
}

void TestFirebird::keysAndIndexes()
{
    const DataPacket kinds = FirebirdProvider(m_db, "select * from DS_KINDS", "DS_KINDS").fetch();
    QCOMPARE(kinds.primaryKey, QStringList{"ID"});
    QCOMPARE(kinds.indexes, (QVector<IndexDef>{IndexDef{"UQ_DSK_CODE", "CODE", ixUnique},
                                               IndexDef{"UX_DSK_NAME", "NAME", ixUnique | ixCaseInsensitive}}));

    const DataPacket multi = FirebirdProvider(m_db, "select * from DS_MULTI", "DS_MULTI").fetch();
    QCOMPARE(multi.primaryKey, (QStringList{"K1", "K2"}));
    QCOMPARE(multi.indexes, (QVector<IndexDef>{IndexDef{"UQ_DSM_V", "V;K2", ixUnique}}));

    // A query that leaves out a key column carries no key.
    const DataPacket part = FirebirdProvider(m_db, "select K1, V from DS_MULTI", "DS_MULTI").fetch();
    QVERIFY(part.primaryKey.isEmpty());
    QVERIFY(part.indexes.isEmpty());
}

void TestFirebird::declaredCharacterLength()
{
    QCOMPARE(m_db.DeclaredCharacterLength("DS_KINDS", "CODE"), 60);
    QCOMPARE(m_db.DeclaredCharacterLength("ds_kinds", "fixed_code"), 5);
    QCOMPARE(m_db.DeclaredCharacterLength("DS_CHILD", "LABEL"), 20);
    QVERIFY_THROWS_EXCEPTION(ProviderError, m_db.DeclaredCharacterLength("DS_KINDS", "NOPE"));
    QVERIFY_THROWS_EXCEPTION(ProviderError, m_db.DeclaredCharacterLength("DS_KINDS", "PRICE"));
}

void TestFirebird::fetchEveryType()
{
    FirebirdQuery q(m_db);
    q.Execute("insert into DS_KINDS values (1, 'c1', 'Zoë ümlaut 日本', 'ab', -32768, 9223372036854775807,"
              " 0.1, 12345678901234.5678, -123.45, '2024-02-29', '13:14:15.678', '2024-02-29 13:14:15.678',"
              " 'first line' || ascii_char(10) || 'süß', x'00FF10', true, 0.5)");
    q.Execute("insert into DS_KINDS values (2, '', '', '', null, null, null, -0.0001, null, null, null, null,"
              " '', null, false, null)");
    q.Execute("insert into DS_KINDS (ID, CODE, PRICE) values (3, 'c3', -99999999999999.9999)");

    // The derived table that reads the numerics exactly must keep the order.
    const DataPacket p = FirebirdProvider(m_db, "select * from DS_KINDS order by ID", "DS_KINDS").fetch();
    QCOMPARE(p.rows.size(), 3);
    const QVector<QVariant> &a = p.rows[0].values;
    QCOMPARE(a[fieldAt(p, "ID")], QVariant(1));
    QCOMPARE(a[fieldAt(p, "NAME")], QVariant(QString::fromUtf8("Zoë ümlaut 日本")));
    QCOMPARE(a[fieldAt(p, "FIXED_CODE")], QVariant(QString("ab   ")));
    QCOMPARE(a[fieldAt(p, "SMALL_N")], QVariant(-32768));
    QCOMPARE(a[fieldAt(p, "BIG_N")], QVariant(Q_INT64_C(9223372036854775807)));
    QCOMPARE(a[fieldAt(p, "RATIO")], QVariant(0.1));
    QCOMPARE(a[fieldAt(p, "PRICE")].value<Currency>().raw(), Q_INT64_C(123456789012345678));
    QCOMPARE(a[fieldAt(p, "MEASURE")].value<Currency>().raw(), Q_INT64_C(-1234500));
    QCOMPARE(a[fieldAt(p, "BORN")], QVariant(QDate(2024, 2, 29)));
    QCOMPARE(a[fieldAt(p, "AT_TIME")], QVariant(QTime(13, 14, 15, 678)));
    QCOMPARE(a[fieldAt(p, "STAMP")], QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15, 678))));
    QCOMPARE(a[fieldAt(p, "NOTE")], QVariant(QString::fromUtf8("first line\nsüß")));
    QCOMPARE(a[fieldAt(p, "PICTURE")], QVariant(QByteArray::fromHex("00ff10")));
    QCOMPARE(a[fieldAt(p, "ACTIVE")], QVariant(true));

    // NULL stays apart from "".
    const QVector<QVariant> &b = p.rows[1].values;
    for (const char *empty : {"CODE", "NAME", "FIXED_CODE", "NOTE"}) {
        QVERIFY2(!b[fieldAt(p, empty)].isNull(), empty);
        QVERIFY2(b[fieldAt(p, empty)].toString().trimmed().isEmpty(), empty);
    }
    for (const char *null : {"SMALL_N", "BIG_N", "RATIO", "MEASURE", "BORN", "AT_TIME", "STAMP", "PICTURE"})
        QVERIFY2(b[fieldAt(p, null)].isNull(), null);
    QCOMPARE(b[fieldAt(p, "PRICE")].value<Currency>().raw(), Q_INT64_C(-1));
    QCOMPARE(b[fieldAt(p, "ACTIVE")], QVariant(false));
    QCOMPARE(p.rows[2].values[fieldAt(p, "PRICE")].value<Currency>().raw(), Q_INT64_C(-999999999999999999));
}

void TestFirebird::fetchWithParameters()
{
    FirebirdQuery q(m_db);
    for (int id = 1; id <= 3; ++id)
        q.Execute("insert into DS_KINDS (ID, CODE, PRICE) values (?, ?, ?)",
                  QVariantList{id, QStringLiteral("c%1").arg(id), QStringLiteral("%1.5").arg(id)});
    FirebirdProvider named(m_db, "select * from DS_KINDS where CODE = :code", "DS_KINDS");
    named.setParam("code", "c2");
    DataPacket p = named.fetch();
    QCOMPARE(p.rows.size(), 1);
    QCOMPARE(p.rows[0].values[0], QVariant(2));
    QCOMPARE(p.rows[0].values[fieldAt(p, "PRICE")].value<Currency>().raw(), Q_INT64_C(25000));

    FirebirdProvider positional(m_db, "select ID, PRICE from DS_KINDS where ID >= ? order by ID desc", "DS_KINDS");
    positional.setParams({2});
    p = positional.fetch();
    QCOMPARE(p.rows.size(), 2);
    QCOMPARE(p.rows[0].values[0], QVariant(3));
    QCOMPARE(p.rows[0].values[1].value<Currency>().raw(), Q_INT64_C(35000));
}

void TestFirebird::applyInsertUpdateDelete()
{
    FirebirdProvider provider(m_db, "select * from DS_KINDS", "DS_KINDS");
    const QVector<FieldDef> fields = kindsFields();
    const DataPacket empty = provider.fetch();

    Change insert;
    insert.kind = UpdateKind::Insert;
    insert.newValues = kindsRow(7, "c7", QString::fromUtf8("Ærø"));
    insert.newValues[fieldAt(empty, "FIXED_CODE")] = "xy";
    insert.newValues[fieldAt(empty, "BIG_N")] = Q_INT64_C(-9223372036854775807);
    insert.newValues[fieldAt(empty, "RATIO")] = 2.5e-300;
    insert.newValues[fieldAt(empty, "PRICE")] = money(Q_INT64_C(999999999999999999));
    insert.newValues[fieldAt(empty, "MEASURE")] = money(-1234500);
    insert.newValues[fieldAt(empty, "BORN")] = QDate(1, 1, 1);
    insert.newValues[fieldAt(empty, "AT_TIME")] = QTime(23, 59, 59, 999);
    insert.newValues[fieldAt(empty, "STAMP")] = QDateTime(QDate(2000, 2, 29), QTime(0, 0, 0, 1));
    insert.newValues[fieldAt(empty, "NOTE")] = QString::fromUtf8("<p>HTML &amp; ü</p>\nline");
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    insert.newValues[fieldAt(empty, "PICTURE")] = bytes;
    insert.newValues[fieldAt(empty, "ACTIVE")] = true;

    provider.beginApply();
    provider.applyChange(insert, fields, {"ID"});
    provider.commitApply();
    QVERIFY(!m_db.InTransaction());

    DataPacket p = provider.fetch();
    QCOMPARE(p.rows.size(), 1);
    for (int i = 0; i < fields.size(); ++i)
        QVERIFY2(p.rows[0].values[i] == (i == fieldAt(p, "FIXED_CODE") ? QVariant(QString("xy   ")) : insert.newValues[i]),
                 qPrintable(fields[i].name + ": " + p.rows[0].values[i].toString()));

    Change modify;
    modify.kind = UpdateKind::Modify;
    modify.oldValues = p.rows[0].values;
    modify.newValues = modify.oldValues;
    modify.newValues[fieldAt(p, "NAME")] = QString("renamed");
    modify.newValues[fieldAt(p, "PRICE")] = money(Q_INT64_C(-123456789012345678));
    modify.newValues[fieldAt(p, "NOTE")] = QVariant();
    provider.beginApply();
    provider.applyChange(modify, fields, {"ID"});
    provider.commitApply();
    p = provider.fetch();
    QCOMPARE(p.rows[0].values[fieldAt(p, "NAME")], QVariant(QString("renamed")));
    QCOMPARE(p.rows[0].values[fieldAt(p, "PRICE")].value<Currency>().raw(), Q_INT64_C(-123456789012345678));
    QVERIFY(p.rows[0].values[fieldAt(p, "NOTE")].isNull());

    Change remove;
    remove.kind = UpdateKind::Delete;
    remove.oldValues = p.rows[0].values;
    provider.beginApply();
    provider.applyChange(remove, fields, {});   // the table's primary key is used
    provider.commitApply();
    QCOMPARE(provider.fetch().rows.size(), 0);
}

// A text the dataset holds as "" reaches the server as "", also when it was
// made from a null QString (which the SQL driver would bind as NULL); only
// a NULL value is NULL.
void TestFirebird::emptyTextIsNeverNull()
{
    FirebirdProvider provider(m_db, "select * from DS_KINDS", "DS_KINDS");
    provider.beginApply();
    insertKind(provider, 1, "null string", QString());
    Change insert;
    insert.kind = UpdateKind::Insert;
    insert.newValues = kindsRow(3, "no value", QString());
    insert.newValues[2] = QVariant();
    provider.applyChange(insert, m_kindsFields, {"ID"});
    provider.commitApply();
    QCOMPARE(countKinds(m_db, "NAME = '' and ID = 1"), 1);
    QCOMPARE(countKinds(m_db, "NAME is null"), 1);
    QCOMPARE(countKinds(m_db, "NAME is null and ID = 3"), 1);
}

// An UPDATE names only the changed fields, so a concurrent change to
// another column survives.
void TestFirebird::updateWritesOnlyChangedFields()
{
    FirebirdProvider provider(m_db, "select * from DS_KINDS", "DS_KINDS");
    FirebirdQuery(m_db).Execute("insert into DS_KINDS (ID, CODE, NAME, SMALL_N) values (1, 'c1', 'one', 1)");
    const DataPacket p = provider.fetch();
    FirebirdQuery(m_db).Execute("update DS_KINDS set SMALL_N = 99 where ID = 1");

    Change modify;
    modify.kind = UpdateKind::Modify;
    modify.oldValues = p.rows[0].values;
    modify.newValues = modify.oldValues;
    modify.newValues[fieldAt(p, "NAME")] = QString("uno");
    modify.changed = QVector<bool>(p.fields.size(), false);
    modify.changed[fieldAt(p, "NAME")] = true;
    provider.applyChange(modify, p.fields, p.primaryKey);

    const DataPacket after = provider.fetch();
    QCOMPARE(after.rows[0].values[fieldAt(after, "NAME")], QVariant(QString("uno")));
    QCOMPARE(after.rows[0].values[fieldAt(after, "SMALL_N")], QVariant(99));
}

// One apply reuses each statement it prepared: changes that write or
// compare other fields (a NULL left out of an INSERT, an UPDATE of another
// field, a DELETE between them) each get their own, and every row takes
// its own values.
void TestFirebird::oneApplyMixesStatementShapes()
{
    FirebirdProvider provider(m_db, "select * from DS_KINDS", "DS_KINDS");
    const QVector<FieldDef> &fields = m_kindsFields;
    int smallN = -1;
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name == QLatin1String("SMALL_N"))
            smallN = i;
    QVERIFY(smallN >= 0);
    // Row `id` as inserted: no NAME on even ids, a SMALL_N on every third.
    const auto inserted = [&](int id) {
        QVector<QVariant> row = kindsRow(id, QStringLiteral("c%1").arg(id), QStringLiteral("n%1").arg(id));
        if (id % 2 == 0)
            row[2] = QVariant();
        if (id % 3 == 0)
            row[smallN] = id * 10;
        return row;
    };
    const auto change = [&](UpdateKind kind, int id, int field = -1, const QVariant &to = {}) {
        Change c;
        c.kind = kind;
        (kind == UpdateKind::Insert ? c.newValues : c.oldValues) = inserted(id);
        if (kind == UpdateKind::Modify) {
            c.newValues = c.oldValues;
            c.newValues[field] = to;
        }
        provider.applyChange(c, fields, {"ID"});
    };
    provider.beginApply();
    for (int id = 1; id <= 6; ++id)
        change(UpdateKind::Insert, id);
    change(UpdateKind::Modify, 1, 2, QStringLiteral("first"));
    change(UpdateKind::Modify, 3, smallN, 33);
    change(UpdateKind::Modify, 5, 2, QStringLiteral("fifth"));
    change(UpdateKind::Delete, 4);
    change(UpdateKind::Modify, 6, smallN, QVariant());
    provider.commitApply();

    QMap<int, QString> rows;
    const auto text = [](const QVariant &v) { return v.isNull() ? QStringLiteral("-") : v.toString(); };
    for (const PacketRow &row : provider.fetch().rows)
        rows.insert(row.values[0].toInt(),
                    text(row.values[1]) + ' ' + text(row.values[2]) + ' ' + text(row.values[smallN]));
    const QMap<int, QString> expected{
        {1, "c1 first -"}, {2, "c2 - -"}, {3, "c3 n3 33"}, {5, "c5 fifth -"}, {6, "c6 - -"}};
    QCOMPARE(rows, expected);
}

void TestFirebird::duplicateRefused_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("serverWords");

    QTest::newRow("primary key") << 1 << "other" << "other" << "violation of PRIMARY or UNIQUE KEY constraint \"PK_DSK\"";
    QTest::newRow("unique constraint") << 2 << "c1" << "other" << "violation of PRIMARY or UNIQUE KEY constraint \"UQ_DSK_CODE\"";
    QTest::newRow("upper() unique index") << 2 << "other" << "ONE" << "attempt to store duplicate value";
}

// A duplicate is refused with "Key violation" + the server's text, and
// nothing of the apply is committed.
void TestFirebird::duplicateRefused()
{
    QFETCH(int, id);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, serverWords);
    FirebirdProvider provider(m_db, "select * from DS_KINDS", "DS_KINDS");
    insertKind(provider, 1, "c1", "one");

    provider.beginApply();
    insertKind(provider, 50, "c50", "fifty");
    try {
        insertKind(provider, id, code, name);
        QFAIL("the duplicate was stored");
    } catch (const ProviderError &e) {
        QVERIFY2(e.message().startsWith("Key violation\n"), qPrintable(e.message()));
        QVERIFY2(e.message().contains(serverWords), qPrintable(e.message()));
        QCOMPARE(e.storeText(), e.message().mid(QStringLiteral("Key violation\n").size()));
        QCOMPARE(e.nativeCode(), QStringLiteral("-803"));
    }
    provider.rollbackApply();
    QVERIFY(!m_db.InTransaction());
    QCOMPARE(countKinds(m_db), 1);
}

void TestFirebird::foreignKeyRefusalKeepsServerText()
{
    FirebirdProvider child(m_db, "select * from DS_CHILD", "DS_CHILD");
    const DataPacket p = child.fetch();
    Change insert;
    insert.kind = UpdateKind::Insert;
    insert.newValues = {1, 999, QString("orphan")};
    child.beginApply();
    try {
        child.applyChange(insert, p.fields, p.primaryKey);
        QFAIL("the orphan was stored");
    } catch (const ProviderError &e) {
        QVERIFY2(e.message().startsWith("violation of FOREIGN KEY constraint"), qPrintable(e.message()));
        QVERIFY(!e.message().contains("Key violation"));
        QCOMPARE(e.message(), e.storeText());
    }
    child.rollbackApply();
}

void TestFirebird::notFound_data()
{
    QTest::addColumn<bool>("keyless");
    QTest::addColumn<int>("kind");
    QTest::newRow("update of a missing key") << false << int(UpdateKind::Modify);
    QTest::newRow("delete of a missing key") << false << int(UpdateKind::Delete);
    QTest::newRow("update of a row changed meanwhile (no key)") << true << int(UpdateKind::Modify);
    QTest::newRow("delete of a row changed meanwhile (no key)") << true << int(UpdateKind::Delete);
}

void TestFirebird::notFound()
{
    QFETCH(bool, keyless);
    QFETCH(int, kind);
    const QString table = keyless ? "DS_NOKEY" : "DS_KINDS";
    FirebirdQuery q(m_db);
    if (keyless)
        q.Execute("insert into DS_NOKEY values (1, 'b')");
    else
        q.Execute("insert into DS_KINDS (ID, CODE) values (1, 'c1')");
    FirebirdProvider provider(m_db, "select * from " + table, table);
    const DataPacket p = provider.fetch();
    QCOMPARE(p.primaryKey.isEmpty(), keyless);

    Change change;
    change.kind = UpdateKind(kind);
    change.oldValues = p.rows[0].values;
    if (keyless)
        q.Execute("update DS_NOKEY set B = 'other'");   // another user's change
    else
        change.oldValues[0] = 404;
    change.newValues = change.oldValues;
    change.newValues[1] = QString("new");
    try {
        provider.applyChange(change, p.fields, p.primaryKey);
        QFAIL("a change to no row was reported as applied");
    } catch (const ProviderError &e) {
        QCOMPARE(e.message(), QStringLiteral("Record not found or changed by another user"));
    }
}

namespace {

// A row whose originals a careless comparison would miss: digits a double
// cannot hold, a double and a float near 0.1, the fourth decimal of a
// second (the driver reads milliseconds), a NULL, text beyond a blob
// segment and bytes.
const char *const kAwkwardRow =
    "insert into DS_KINDS (ID, CODE, NAME, FIXED_CODE, SMALL_N, BIG_N, RATIO, PRICE, MEASURE, BORN, AT_TIME,"
    " STAMP, NOTE, PICTURE, ACTIVE, WEIGHT) values (1, 'c1', 'Zoë 日本', 'ab', null, -9223372036854775807,"
    " 0.1, 99999999999999.9999, -123.45, '0001-01-01', '23:59:59.9999', '2000-02-29 13:14:15.1239',"
    " cast('süß ' as blob sub_type text) || lpad('', 8000, 'ä') || lpad('', 8000, 'ä') || lpad('', 8000, 'ä')"
    " || lpad('', 8000, 'ä') || lpad('', 8000, 'ä') || lpad('', 8000, 'ä') || lpad('', 8000, 'ä')"
    " || lpad('', 8000, 'ä') || lpad('', 8000, 'ä') || ' end', x'00FF10', true, 0.1)";

Change modification(const DataPacket &read, const QString &field, const QVariant &value)
{
    Change modify;
    modify.kind = UpdateKind::Modify;
    modify.oldValues = read.rows.at(0).values;
    modify.newValues = modify.oldValues;
    modify.changed = QVector<bool>(read.fields.size(), false);
    const int at = read.fieldIndex(field);
    modify.newValues[at] = value;
    modify.changed[at] = true;
    return modify;
}

} // namespace

void TestFirebird::unchangedOriginalsMatch_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("varchar") << "NAME" << QVariant(QStringLiteral("new"));
    QTest::newRow("char") << "FIXED_CODE" << QVariant(QStringLiteral("zzzzz"));
    QTest::newRow("NULL") << "SMALL_N" << QVariant(7);
    QTest::newRow("bigint") << "BIG_N" << QVariant(Q_INT64_C(5));
    QTest::newRow("double") << "RATIO" << QVariant(1.5);
    QTest::newRow("float") << "WEIGHT" << QVariant(2.5);
    QTest::newRow("numeric(18,4)") << "PRICE" << money(1);
    QTest::newRow("numeric(5,2)") << "MEASURE" << money(10000);
    QTest::newRow("date") << "BORN" << QVariant(QDate(2020, 1, 1));
    QTest::newRow("time") << "AT_TIME" << QVariant(QTime(1, 2, 3, 4));
    QTest::newRow("timestamp") << "STAMP" << QVariant(QDateTime(QDate(2020, 1, 1), QTime(1, 2, 3, 4)));
    QTest::newRow("text blob") << "NOTE" << QVariant(QStringLiteral("new"));
    QTest::newRow("binary blob") << "PICTURE" << QVariant(QByteArray("new"));
    QTest::newRow("boolean") << "ACTIVE" << QVariant(false);
}

// An update and a delete of a row nobody else changed go through, whatever
// the type of the originals they compare: each goes back exactly as read.
void TestFirebird::unchangedOriginalsMatch()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    FirebirdQuery(m_db).Execute(QString::fromUtf8(kAwkwardRow));
    FirebirdProvider provider(m_db, "select * from DS_KINDS", "DS_KINDS");
    DataPacket read = provider.fetch();

    try {
        provider.applyChange(modification(read, field, value), read.fields, read.primaryKey);
        read = provider.fetch();
        QCOMPARE(read.rows.at(0).values.at(read.fieldIndex(field)), value);

        Change remove;
        remove.kind = UpdateKind::Delete;
        remove.oldValues = read.rows.at(0).values;
        provider.applyChange(remove, read.fields, read.primaryKey);
    } catch (const ProviderError &e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(countKinds(m_db), 0);
}

void TestFirebird::changedMeanwhileRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("theirs");   // SQL expression another user stores
    QTest::addColumn<QVariant>("mine");

    QTest::newRow("varchar") << "NAME" << "'Zoe'" << QVariant(QStringLiteral("mine"));
    QTest::newRow("char") << "FIXED_CODE" << "'ac'" << QVariant(QStringLiteral("zz"));
    QTest::newRow("was NULL") << "SMALL_N" << "1" << QVariant(7);
    QTest::newRow("bigint") << "BIG_N" << "-9223372036854775806" << QVariant(Q_INT64_C(5));
    QTest::newRow("double, next value") << "RATIO" << "0.1000000000000001" << QVariant(1.5);
    QTest::newRow("float") << "WEIGHT" << "0.2" << QVariant(2.5);
    QTest::newRow("numeric(18,4), last digit") << "PRICE" << "99999999999999.9998" << money(1);
    QTest::newRow("numeric(5,2)") << "MEASURE" << "-123.44" << money(10000);
    QTest::newRow("date") << "BORN" << "'0001-01-02'" << QVariant(QDate(2020, 1, 1));
    QTest::newRow("time, a millisecond") << "AT_TIME" << "'23:59:59.9989'" << QVariant(QTime(1, 2, 3));
    QTest::newRow("timestamp, a millisecond") << "STAMP" << "'2000-02-29 13:14:15.1249'"
                                              << QVariant(QDateTime(QDate(2020, 1, 1), QTime(1, 2, 3)));
    QTest::newRow("set to NULL") << "ACTIVE" << "null" << QVariant(false);
    // Blobs count too: a note changed meanwhile refuses the delete as well.
    QTest::newRow("text blob, last character") << "NOTE" << "substring(NOTE from 1 for char_length(NOTE) - 1) || '!'"
                                               << QVariant(QStringLiteral("mine"));
    QTest::newRow("binary blob") << "PICTURE" << "x'00FF11'" << QVariant(QByteArray("mine"));
}

// Another user changed a field after this connection read the row: an
// update of that field and a delete of the row (whatever field it was,
// notes and pictures too) are refused, never overwriting or removing it;
// an update of another field still goes through and both changes stay.
void TestFirebird::changedMeanwhileRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, theirs);
    QFETCH(QVariant, mine);
    FirebirdQuery q(m_db);
    q.Execute(QString::fromUtf8(kAwkwardRow));
    FirebirdProvider provider(m_db, "select * from DS_KINDS", "DS_KINDS");
    const DataPacket read = provider.fetch();
    q.Execute("update DS_KINDS set " + field + " = " + theirs + " where ID = 1");
    const QVector<QVariant> stored = provider.fetch().rows.at(0).values;

    try {
        provider.applyChange(modification(read, field, mine), read.fields, read.primaryKey);
        QFAIL("another user's change was overwritten");
    } catch (const ProviderError &e) {
        QCOMPARE(e.message(), QStringLiteral("Record not found or changed by another user"));
    }
    QCOMPARE(provider.fetch().rows.at(0).values, stored);

    const Change other = modification(read, "CODE", QStringLiteral("mine"));
    provider.applyChange(other, read.fields, read.primaryKey);
    QVector<QVariant> expected = stored;
    expected[read.fieldIndex("CODE")] = QStringLiteral("mine");
    QCOMPARE(provider.fetch().rows.at(0).values, expected);

    Change remove;
    remove.kind = UpdateKind::Delete;
    remove.oldValues = other.newValues;   // this connection's row: its own change, not the other's
    try {
        provider.applyChange(remove, read.fields, read.primaryKey);
        QFAIL("another user's change was deleted");
    } catch (const ProviderError &e) {
        QCOMPARE(e.message(), QStringLiteral("Record not found or changed by another user"));
    }
    QCOMPARE(countKinds(m_db), 1);
}

// Values are bound, never spliced; field names that are not columns of
// the table never reach the statement.
void TestFirebird::valuesNeverBecomeSql()
{
    // In key order: the server may place new rows where deleted ones were.
    FirebirdProvider provider(m_db, "select * from DS_KINDS order by ID", "DS_KINDS");
    const QString hostile = "x'); delete from DS_KINDS; --";
    const QString quotes = "O'Brien \"quoted\" ?:name";
    insertKind(provider, 1, "c1", "keep me");
    insertKind(provider, 2, hostile, quotes);
    QCOMPARE(countKinds(m_db), 2);
    const DataPacket p = provider.fetch();
    QCOMPARE(p.rows[1].values[1], QVariant(hostile));
    QCOMPARE(p.rows[1].values[2], QVariant(quotes));

    QVector<FieldDef> fields = kindsFields();
    fields[2].name = "NAME\" = 'x', \"CODE";   // not a column: left out
    Change modify;
    modify.kind = UpdateKind::Modify;
    modify.oldValues = p.rows[0].values;
    modify.newValues = modify.oldValues;
    modify.newValues[1] = QString("changed");
    modify.newValues[2] = QString("injected");
    provider.applyChange(modify, fields, {"ID"});
    const DataPacket after = provider.fetch();
    QCOMPARE(after.rows[0].values[1], QVariant(QString("changed")));
    QCOMPARE(after.rows[0].values[2], QVariant(QString("keep me")));

    QVERIFY_THROWS_EXCEPTION(ProviderError, provider.applyChange(modify, fields, {"ID = ID or 1"}));
}

// Two providers' applies inside one unit of work: nothing is committed
// until the unit is, and rolling the unit back removes both.
void TestFirebird::unitOfWorkRolledBackAsWhole()
{
    FirebirdProvider kinds(m_db, "select * from DS_KINDS", "DS_KINDS");
    FirebirdProvider children(m_db, "select * from DS_CHILD", "DS_CHILD");
    const QVector<FieldDef> childFields = children.fetch().fields;

    FirebirdConnection observer;
    observer.Open(m_folder->databaseFile(), "SYSDBA", QString());

    for (bool commit : {false, true}) {
        m_db.BeginWork();
        kinds.beginApply();
        insertKind(kinds, 1, "c1", "one");
        kinds.commitApply();
        children.beginApply();
        Change child;
        child.kind = UpdateKind::Insert;
        child.newValues = {10, 1, QString("child")};
        children.applyChange(child, childFields, {"ID"});
        children.commitApply();
        QVERIFY(m_db.InTransaction());
        QCOMPARE(countKinds(m_db), 1);       // the unit sees its own rows
        QCOMPARE(countKinds(observer), 0);   // nobody else does yet
        if (commit)
            m_db.CommitWork();
        else
            m_db.RollbackWork();
        QVERIFY(!m_db.InTransaction());
        QCOMPARE(countKinds(m_db), commit ? 1 : 0);
        QCOMPARE(FirebirdQuery(m_db).Fetch("select * from DS_CHILD").rows.size(), commit ? 1 : 0);
    }
}

// An apply that fails inside a unit of work fails the unit: the outer
// commit rolls everything back and says so.
void TestFirebird::nestedRollbackFailsUnit()
{
    FirebirdProvider kinds(m_db, "select * from DS_KINDS", "DS_KINDS");
    m_db.BeginWork();
    kinds.beginApply();
    insertKind(kinds, 1, "c1", "one");
    kinds.commitApply();
    kinds.beginApply();
    QVERIFY_THROWS_EXCEPTION(ProviderError, insertKind(kinds, 1, "c1", "again"));
    kinds.rollbackApply();
    QVERIFY(m_db.InTransaction());
    QVERIFY(m_db.WorkFailed());
    QVERIFY_THROWS_EXCEPTION(ProviderError, m_db.CommitWork());
    QVERIFY(!m_db.InTransaction());
    m_db.RollbackWork();   // a caller's cleanup after the failed commit is harmless
    QCOMPARE(countKinds(m_db), 0);
}

void TestFirebird::nestedBeginJoins()
{
    FirebirdConnection observer;
    observer.Open(m_folder->databaseFile(), "SYSDBA", QString());
    FirebirdProvider kinds(m_db, "select * from DS_KINDS", "DS_KINDS");

    m_db.BeginWork();
    m_db.BeginWork();
    QCOMPARE(m_db.WorkDepth(), 2);
    insertKind(kinds, 1, "c1", "one");
    m_db.CommitWork();   // the inner end commits nothing
    QVERIFY(m_db.InTransaction());
    QCOMPARE(countKinds(observer), 0);
    m_db.CommitWork();
    QVERIFY(!m_db.InTransaction());
    QCOMPARE(countKinds(observer), 1);
    QVERIFY_THROWS_EXCEPTION(ProviderError, m_db.CommitWork());
}

void TestFirebird::currentRowInsideTransaction()
{
    FirebirdProvider provider(m_db, "select * from DS_KINDS", "DS_KINDS");
    FirebirdQuery(m_db).Execute("insert into DS_KINDS (ID, CODE, NAME, PRICE) values (1, 'c1', 'one', 12345678901234.5678)");
    const DataPacket p = provider.fetch();
    const int name = fieldAt(p, "NAME");

    Change modify;
    modify.kind = UpdateKind::Modify;
    modify.oldValues = p.rows[0].values;
    modify.newValues = modify.oldValues;
    modify.newValues[name] = QString("changed");

    m_db.BeginWork();
    provider.beginApply();
    provider.applyChange(modify, p.fields, p.primaryKey);
    provider.commitApply();
    std::optional<QVector<QVariant>> current = provider.currentRow(modify, p.fields, p.primaryKey);
    QVERIFY(current.has_value());
    QCOMPARE(current->at(name), QVariant(QString("changed")));
    QCOMPARE(current->at(fieldAt(p, "PRICE")).value<Currency>().raw(), Q_INT64_C(123456789012345678));
    m_db.RollbackWork();

    current = provider.currentRow(modify, p.fields, p.primaryKey);
    QVERIFY(current.has_value());
    QCOMPARE(current->at(name), QVariant(QString("one")));
    QCOMPARE(*current, p.rows[0].values);

    FirebirdQuery(m_db).Execute("delete from DS_KINDS");
    QVERIFY(!provider.currentRow(modify, p.fields, p.primaryKey).has_value());
}

// The engine on top: open through the provider, post and apply, a
// server-side duplicate handed to the reconcile handler with the server's
// words, and the briefcase file written from the server's rows read back
// with the same structure.
void TestFirebird::clientDataSetThroughProvider()
{
    FirebirdProvider provider(m_db, "select * from DS_KINDS", "ds_kinds");
    FirebirdQuery(m_db).Execute("insert into DS_KINDS (ID, CODE, NAME, PRICE) values (1, 'c1', 'one', 0.5)");

    ClientDataSet ds;
    ds.setProvider(&provider);
    ds.open();
    QCOMPARE(ds.recordCount(), 1);
    QCOMPARE(ds.data().primaryKey, QStringList{"ID"});
    QCOMPARE(ds.fieldByName("code")->size(), 60);

    ds.edit();
    ds.fieldByName("PRICE")->setAsCurrency(Currency::fromRaw(Q_INT64_C(123456789012345678)));
    ds.post();
    ds.append();
    ds.fieldByName("ID")->setAsInteger(2);
    ds.fieldByName("CODE")->setAsString("c2");
    ds.fieldByName("NAME")->setAsString("two");
    ds.post();
    QCOMPARE(ds.applyUpdates(0), 0);
    QCOMPARE(ds.changeCount(), 0);
    DataPacket stored = FirebirdQuery(m_db).Fetch("select ID, PRICE from DS_KINDS order by ID");
    QCOMPARE(stored.rows.size(), 2);
    QCOMPARE(stored.rows[0].values[1].value<Currency>().raw(), Q_INT64_C(123456789012345678));

    // Another user stores ID 3 meanwhile; this dataset does not know it.
    FirebirdQuery(m_db).Execute("insert into DS_KINDS (ID, CODE) values (3, 'theirs')");
    QString reconciled;
    ds.onReconcileError = [&](ClientDataSet &, ReconcileError &error, UpdateKind kind, ReconcileAction &action) {
        QCOMPARE(kind, UpdateKind::Insert);
        reconciled = error.message();
        action = ReconcileAction::Cancel;
    };
    ds.append();
    ds.fieldByName("ID")->setAsInteger(3);
    ds.fieldByName("CODE")->setAsString("mine");
    ds.fieldByName("NAME")->setAsString("three");
    ds.post();
    QCOMPARE(ds.applyUpdates(0), 1);
    QVERIFY2(reconciled.startsWith("Key violation\nviolation of PRIMARY or UNIQUE KEY constraint"), qPrintable(reconciled));
    QCOMPARE(countKinds(m_db, "CODE = 'mine'"), 0);

    packetformats::add(std::make_shared<XmlPacketFormat>());
    const QString file = m_folder->dataFolder() + "cdsDS_KINDS.xml";
    ClientDataSet server;
    server.setProvider(&provider);
    server.open();
    server.saveToFile(file);
    ClientDataSet briefcase;
    briefcase.loadFromFile(file);
    QCOMPARE(briefcase.recordCount(), 3);
    QCOMPARE(briefcase.data().primaryKey, QStringList{"ID"});
    QCOMPARE(briefcase.fieldByName("CODE")->size(), 60);
    QVERIFY(briefcase.locate("ID", 1));
    QCOMPARE(briefcase.fieldByName("PRICE")->asCurrency().raw(), Q_INT64_C(123456789012345678));
    const DataPacket fromFile = briefcase.data();
    const DataPacket fromServer = provider.fetch();
    QCOMPARE(fromFile.fields, fromServer.fields);
    QCOMPARE(fromFile.indexes, fromServer.indexes);
}

// primaryKey() names the server's key after an open through the provider,
// after an open of the briefcase file written from it, and while a loaded
// table is closed (as data() does).
void TestFirebird::primaryKeyFromServerAndFile()
{
    packetformats::add(std::make_shared<XmlPacketFormat>());
    FirebirdProvider provider(m_db, "select * from DS_MULTI", "DS_MULTI");
    const QString file = m_folder->dataFolder() + "cdsDS_MULTI.xml";
    const QStringList key{"K1", "K2"};

    ClientDataSet server;
    server.setProvider(&provider);
    server.open();
    QCOMPARE(server.primaryKey(), key);
    server.saveToFile(file);

    ClientDataSet opened;
    opened.setFileName(file);
    opened.open();
    QCOMPARE(opened.primaryKey(), key);

    ClientDataSet loaded;
    loaded.loadFromFile(file);
    QCOMPARE(loaded.primaryKey(), key);
    loaded.close();
    QCOMPARE(loaded.primaryKey(), key);
    QCOMPARE(loaded.data().primaryKey, key);
}

// The engine refuses at post what the server's keys would refuse, from the
// server's metadata and from the briefcase file, and lets several NULL
// names through, as the server's unique index on upper(NAME) does.
void TestFirebird::uniqueRulesMatchTheServer()
{
    packetformats::add(std::make_shared<XmlPacketFormat>());
    FirebirdProvider provider(m_db, "select * from DS_KINDS", "DS_KINDS");
    FirebirdQuery(m_db).Execute("insert into DS_KINDS (ID, CODE) values (1, 'c1')");
    const QString file = m_folder->dataFolder() + "cdsDS_KINDS_KEYS.xml";

    // Each case: ID, CODE, NAME ("~" NULL), refused.
    const struct {
        int id;
        const char *code, *name;
        bool refused;
    } cases[] = {
        {2, "c2", "~", false},       // a second NULL name
        {3, "c3", "Three", false},
        {4, "c4", "THREE", true},    // upper(NAME) is unique
        {1, "c5", "~", true},        // the primary key
        {5, "c2", "Five", true},     // UQ_DSK_CODE
        {5, "c5", "~", false},       // a third NULL name
    };
    auto post = [&](ClientDataSet &ds) {
        for (const auto &c : cases) {
            ds.append();
            ds.fieldByName("ID")->setAsInteger(c.id);
            ds.fieldByName("CODE")->setAsString(QString::fromLatin1(c.code));
            if (qstrcmp(c.name, "~") != 0)
                ds.fieldByName("NAME")->setAsString(QString::fromLatin1(c.name));
            QString refusal;
            try {
                ds.post();
            } catch (const core::Exception &e) {
                refusal = e.message();
                ds.cancel();
            }
            QVERIFY2(c.refused ? refusal.contains("Key violation") : refusal.isEmpty(),
                     qPrintable(QStringLiteral("ID %1: %2").arg(c.id).arg(refusal)));
        }
    };

    ClientDataSet server;
    server.setProvider(&provider);
    server.open();
    server.saveToFile(file);
    post(server);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(server.applyUpdates(0), 0);   // the server takes what the engine let through
    QCOMPARE(countKinds(m_db, "NAME is null"), 3);

    ClientDataSet briefcase;
    briefcase.loadFromFile(file);
    post(briefcase);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(briefcase.recordCount(), 4);
}

QTEST_GUILESS_MAIN(TestFirebird)
#include "tst_firebird.moc"
