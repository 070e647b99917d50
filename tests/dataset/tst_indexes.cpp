#include "platform/core/currency.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/databaseerror.h"
#include "platform/dataset/fieldvalue.h"

#include "support_literaltable.h"

#include <QCollator>
#include <QRandomGenerator>
#include <QtTest>

using namespace dataset;
using testsupport::columnText;

namespace {

std::unique_ptr<ClientDataSet> table()
{
    return testsupport::literalTable(QStringLiteral("ID:I!;NAME:S20;CITY:S20;N:I"),
                                     {QStringLiteral("1|bob|Rome|5"), QStringLiteral("2|Ann|Oslo|~"),
                                      QStringLiteral("3|ann|Rome|5"), QStringLiteral("4|Cid|~|2"),
                                      QStringLiteral("5|Bea|Oslo|7")});
}

QString keyViolationOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const core::Exception &e) {
        return e.message();
    }
    return QString();
}

} // namespace

class TestIndexes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void uniqueIndexRefusesDuplicates();
    void primaryKeyRefusesDuplicates();
    void uniqueKeysWithNulls_data();
    void uniqueKeysWithNulls();
    void openLeavesKeyChecksToThePosts();
    void nanCannotBreakAnOrder();
    void caseRules();
    void caseInsensitiveOrderHoldsInTheCLocale();
    void descendingIndex();
    void switchingIndexes();
    void maintainedOrderMatchesAFreshSort();
    void builtOrderMatchesAStableSort_data();
    void builtOrderMatchesAStableSort();
    void textOrderFollowsTheCollator_data();
    void textOrderFollowsTheCollator();
    void bookmarksSurviveInsertsAndDeletes();
    void viewBookmarksDoNotMove();
    void locate_data();
    void locate();
    void findKeyOnLeadingPart_data();
    void findKeyOnLeadingPart();
    void lookupDoesNotMove();
    void postStaysOnItsRecordAmongEqualKeys();
};

void TestIndexes::initTestCase()
{
    // Collation follows the default locale; pin it so the expected orders hold.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestIndexes::uniqueIndexRefusesDuplicates()
{
    auto ds = table();
    ds->addIndex(QStringLiteral("X1CITYNAME"), QStringLiteral("CITY;NAME"), ixUnique);
    Field *city = ds->fieldByName(QStringLiteral("CITY"));
    Field *name = ds->fieldByName(QStringLiteral("NAME"));

    ds->append();
    ds->fieldByName(QStringLiteral("ID"))->setAsInteger(6);
    city->setAsString(QStringLiteral("Rome"));
    name->setAsString(QStringLiteral("ann"));
    const QString msg = keyViolationOf([&] { ds->post(); });
    QVERIFY2(msg.contains(QLatin1String("Key violation")), qPrintable(msg));
    QCOMPARE(ds->state(), dsInsert);
    name->setAsString(QStringLiteral("Ann"));   // the index is case-sensitive
    ds->post();
    QCOMPARE(ds->recordCount(), 6);

    // Editing a row into another row's key is refused; keeping its own key is not.
    QVERIFY(ds->locate(QStringLiteral("ID"), 5));
    ds->edit();
    city->setAsString(QStringLiteral("Rome"));
    name->setAsString(QStringLiteral("bob"));
    QVERIFY(keyViolationOf([&] { ds->post(); }).contains(QLatin1String("Key violation")));
    ds->cancel();
    ds->edit();
    ds->fieldByName(QStringLiteral("N"))->setAsInteger(8);
    ds->post();

    // After the holder of a key is deleted the key is free again.
    QVERIFY(ds->locate(QStringLiteral("ID"), 6));
    ds->deleteRecord();
    ds->append();
    ds->fieldByName(QStringLiteral("ID"))->setAsInteger(7);
    city->setAsString(QStringLiteral("Rome"));
    name->setAsString(QStringLiteral("Ann"));
    ds->post();
    QCOMPARE(ds->recordCount(), 6);

    // A unique index added to data that already breaks it is refused.
    QVERIFY(keyViolationOf([&] { ds->addIndex(QStringLiteral("XCITY"), QStringLiteral("CITY"), ixUnique); })
                .contains(QLatin1String("Key violation")));
    QVERIFY(!ds->indexDefs().find(QStringLiteral("XCITY")));
}

void TestIndexes::primaryKeyRefusesDuplicates()
{
    // No index is defined on the dataset; the table's key still holds.
    ClientDataSet ds(QStringLiteral("SYS"));
    ds.setData(testsupport::literalPacket(QStringLiteral("SECTION:S10;NAME:S10;V:S10"),
                                          {QStringLiteral("A|x|1"), QStringLiteral("A|y|2")},
                                          {QStringLiteral("SECTION"), QStringLiteral("NAME")}));
    ds.append();
    ds.fieldByName(QStringLiteral("SECTION"))->setAsString(QStringLiteral("A"));
    ds.fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("y"));
    const QString msg = keyViolationOf([&] { ds.post(); });
    QVERIFY(msg.contains(QLatin1String("Key violation")));
    QVERIFY(msg.toUpper().contains(QLatin1String("KEY VIOLATION")));
    ds.fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Y"));   // the key is case-sensitive
    ds.post();
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(ds.primaryKey(), (QStringList{QStringLiteral("SECTION"), QStringLiteral("NAME")}));
}

// A unique index refuses only real duplicates: a key with a NULL in it
// never collides, as in the server's unique constraints, whether the index
// is the dataset's own or comes with the packet; a primary index and the
// empty text still count.
void TestIndexes::uniqueKeysWithNulls_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("fromPacket");
    QTest::addColumn<QString>("newRow");   // ID|CODE|GRP, "~" for NULL
    QTest::addColumn<bool>("refused");
    const int unique = ixUnique;
    for (const bool fromPacket : {false, true}) {
        const char *const from = fromPacket ? "packet" : "own";
        auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s: %s", from, name); };
        row("NULL next to NULLs") << "CODE" << unique << fromPacket << "9|~|g" << false;
        row("real duplicate") << "CODE" << unique << fromPacket << "9|a|g" << true;
        row("empty text is a value") << "CODE" << unique << fromPacket << "9||g" << true;
        row("NULL part of a two-field key") << "CODE;GRP" << unique << fromPacket << "9|a|~" << false;
        row("two-field duplicate") << "CODE;GRP" << unique << fromPacket << "9|b|h" << true;
        row("descending, NULL") << "CODE" << int(ixUnique | ixDescending) << fromPacket << "9|~|~" << false;
        row("case-insensitive duplicate") << "CODE" << int(ixUnique | ixCaseInsensitive) << fromPacket << "9|A|~" << true;
        row("primary index: NULL is a value") << "CODE" << int(ixPrimary | ixUnique) << fromPacket << "9|~|g" << true;
    }
}

void TestIndexes::uniqueKeysWithNulls()
{
    QFETCH(QString, fields);
    QFETCH(int, options);
    QFETCH(bool, fromPacket);
    QFETCH(QString, newRow);
    QFETCH(bool, refused);
    const QString columns = QStringLiteral("ID:I!;CODE:S10;GRP:S10");
    // Every key of the existing rows is unique or holds a NULL; under a
    // primary index only one row has a NULL code.
    const bool primary = options & ixPrimary;
    QStringList rows{QStringLiteral("1|a|~"), QStringLiteral("3|~|g"), QStringLiteral("5|b|h")};
    if (!primary)
        rows << QStringLiteral("4|~|g") << QStringLiteral("6||x");
    if (fields.contains(QLatin1Char(';')))
        rows << QStringLiteral("2|a|~");
    ClientDataSet ds(QStringLiteral("T"));
    DataPacket packet = testsupport::literalPacket(columns, rows);
    if (fromPacket)
        packet.indexes.append(IndexDef{QStringLiteral("UQ_T"), fields, unsigned(options)});
    QVERIFY_THROWS_NO_EXCEPTION(ds.setData(packet));
    if (!fromPacket)   // checks the rows at once
        QVERIFY_THROWS_NO_EXCEPTION(ds.addIndex(QStringLiteral("UQ_T"), fields, unsigned(options)));
    const int before = ds.recordCount();

    ds.append();
    const QStringList cells = newRow.split(QLatin1Char('|'));
    for (int i = 0; i < cells.size(); ++i)
        ds.field(i)->setValue(cells[i] == QLatin1String("~") ? QVariant() : QVariant(cells[i]));
    const QString message = keyViolationOf([&] { ds.post(); });
    if (refused) {
        QVERIFY2(message.contains(QLatin1String("Key violation")), qPrintable(message));
        QCOMPARE(ds.state(), dsInsert);
        ds.cancel();
        QCOMPARE(ds.recordCount(), before);
    } else {
        QVERIFY2(message.isEmpty(), qPrintable(message));
        QCOMPARE(ds.recordCount(), before + 1);
        // Editing another row's key to NULL is no duplicate either.
        if (!primary) {
            QVERIFY(ds.locate(QStringLiteral("ID"), 5));
            ds.edit();
            ds.fieldByName(QStringLiteral("CODE"))->clear();
            ds.post();
            QCOMPARE(ds.fieldByName(QStringLiteral("CODE"))->isNull(), true);
        }
    }
}

// Rows that a provider or the program delivers are taken as the source
// kept them: opening sorts nothing for the table's keys, so rows that
// break a key (which no server holds) open, and the first post that would
// add a duplicate is still refused. Files are checked as they are read
// (tst_xmlpacket).
void TestIndexes::openLeavesKeyChecksToThePosts()
{
    ClientDataSet ds(QStringLiteral("T"));
    DataPacket packet = testsupport::literalPacket(QStringLiteral("ID:I!;CODE:S10"),
                                                   {QStringLiteral("2|b"), QStringLiteral("1|a"), QStringLiteral("2|c")},
                                                   {QStringLiteral("ID")});
    packet.indexes.append(IndexDef{QStringLiteral("UQ_CODE"), QStringLiteral("CODE"), ixUnique});
    ds.setData(packet);
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(columnText(ds, QStringLiteral("ID")), QStringLiteral("2,1,2"));   // file order

    ds.append();
    ds.fieldByName(QStringLiteral("ID"))->setAsInteger(1);
    ds.fieldByName(QStringLiteral("CODE"))->setAsString(QStringLiteral("z"));
    QVERIFY(keyViolationOf([&] { ds.post(); }).contains(QLatin1String("Key violation")));
    ds.fieldByName(QStringLiteral("ID"))->setAsInteger(3);
    ds.fieldByName(QStringLiteral("CODE"))->setAsString(QStringLiteral("a"));
    QVERIFY(keyViolationOf([&] { ds.post(); }).contains(QLatin1String("Key violation")));
    ds.fieldByName(QStringLiteral("CODE"))->setAsString(QStringLiteral("d"));
    ds.post();
    QCOMPARE(ds.recordCount(), 4);

    // A rule added to the open dataset is checked against the rows at once.
    QVERIFY(keyViolationOf([&] { ds.setPrimaryKey({QStringLiteral("ID")}); }).contains(QLatin1String("Key violation")));
    QVERIFY(keyViolationOf([&] { ds.addIndex(QStringLiteral("XID"), QStringLiteral("ID"), ixUnique); })
                .contains(QLatin1String("Key violation")));
}

// NaN is neither below, above nor equal to a number: in a Float column it
// would make every order over the column arbitrary. A packet cannot bring
// it (nor can the setters, tst_fields), and should one slip in anyway, the
// comparison still orders it: after every number, equal only to itself.
void TestIndexes::nanCannotBreakAnOrder()
{
    DataPacket packet = testsupport::literalPacket(QStringLiteral("ID:I;F:F"), {QStringLiteral("1|1.5"), QStringLiteral("2|2")});
    packet.rows[1].values[1] = qQNaN();
    ClientDataSet ds(QStringLiteral("T"));
    QVERIFY(keyViolationOf([&] { ds.setData(packet); }).contains(QLatin1String("field 'F'")));
    QVERIFY(!ds.isActive());

    const QVariant nan(qQNaN()), inf(qInf()), one(1.0);
    QCOMPARE(fieldvalue::compare(nan, nan, FieldType::Float), 0);
    QCOMPARE(fieldvalue::compare(nan, inf, FieldType::Float), 1);
    QCOMPARE(fieldvalue::compare(one, nan, FieldType::Float), -1);
    QCOMPARE(fieldvalue::compare(nan, QVariant(), FieldType::Float), 1);
}

void TestIndexes::caseRules()
{
    auto ds = table();
    ds->addIndex(QStringLiteral("CS"), QStringLiteral("NAME"));
    ds->addIndex(QStringLiteral("CI"), QStringLiteral("NAME"), ixCaseInsensitive);
    ds->setIndexName(QStringLiteral("cs"));   // index names ignore case
    QCollator probe;
    if (probe.compare(QStringLiteral("ann"), QStringLiteral("Ann")) >= 0)
        QSKIP("the collator of this system does not order lower case first");
    QCOMPARE(columnText(*ds, QStringLiteral("NAME")), QStringLiteral("ann,Ann,Bea,bob,Cid"));
    ds->setIndexName(QStringLiteral("CI"));
    // Equal under the case rule: ties keep the default order (Ann before ann).
    QCOMPARE(columnText(*ds, QStringLiteral("NAME")), QStringLiteral("Ann,ann,Bea,bob,Cid"));
    QVERIFY(ds->findKey({QStringLiteral("BOB")}));
    QCOMPARE(ds->fieldByName(QStringLiteral("ID"))->asInteger(), 1);
    ds->setIndexName(QStringLiteral("CS"));
    QVERIFY(!ds->findKey({QStringLiteral("BOB")}));

    // A unique case-insensitive index refuses a name differing only in case.
    auto other = testsupport::literalTable(QStringLiteral("NAME:S20"), {QStringLiteral("Ann")});
    other->addIndex(QStringLiteral("U"), QStringLiteral("NAME"), ixUnique | ixCaseInsensitive);
    other->append();
    other->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("ANN"));
    QVERIFY(keyViolationOf([&] { other->post(); }).contains(QLatin1String("Key violation")));
}

void TestIndexes::caseInsensitiveOrderHoldsInTheCLocale()
{
    // Qt's C-locale collator sorts its case-insensitive keys differently
    // from its compare(); an index built there must still agree with the
    // order later posts are placed by.
    QLocale::setDefault(QLocale::c());
    auto ds = testsupport::literalTable(QStringLiteral("NAME:S10"), {});
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList names = {QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a2"), QStringLiteral("B3"),
                               QStringLiteral("c"), QStringLiteral("C1"), QStringLiteral("ab"), QStringLiteral("Ab2")};
    for (const QString &n : names) {
        ds->append();
        ds->fieldByName(QStringLiteral("NAME"))->setAsString(n);
        ds->post();
    }
    ds->addIndex(QStringLiteral("CI"), QStringLiteral("NAME"), ixCaseInsensitive);
    ds->setIndexName(QStringLiteral("CI"));
    for (const QString &n : {QStringLiteral("B2"), QStringLiteral("a1"), QStringLiteral("C")}) {
        ds->append();
        ds->fieldByName(QStringLiteral("NAME"))->setAsString(n);
        ds->post();
    }
    const QStringList shown = columnText(*ds, QStringLiteral("NAME")).split(QLatin1Char(','));
    for (int i = 1; i < shown.size(); ++i)
        QVERIFY2(shown[i - 1].compare(shown[i], Qt::CaseInsensitive) <= 0, qPrintable(shown.join(QLatin1Char(','))));
    for (const QString &n : shown) {
        QVERIFY(ds->findKey({n.toUpper()}));
        QCOMPARE(ds->fieldByName(QStringLiteral("NAME"))->asString().compare(n, Qt::CaseInsensitive), 0);
    }
}

void TestIndexes::descendingIndex()
{
    auto ds = table();
    ds->addIndex(QStringLiteral("X-1N"), QStringLiteral("N"), ixDescending);
    ds->setIndexName(QStringLiteral("X-1N"));
    // NULL sorts first ascending, so last descending; equal keys keep the default order.
    QCOMPARE(columnText(*ds, QStringLiteral("ID")), QStringLiteral("5,1,3,4,2"));
    QVERIFY(ds->findKey({5}));
    QCOMPARE(ds->fieldByName(QStringLiteral("ID"))->asInteger(), 1);
    ds->findNearest({6});   // the first row at or after 6 in this order
    QCOMPARE(ds->fieldByName(QStringLiteral("ID"))->asInteger(), 1);
    // A posted row goes to its place.
    ds->append();
    ds->fieldByName(QStringLiteral("ID"))->setAsInteger(6);
    ds->fieldByName(QStringLiteral("N"))->setAsInteger(3);
    ds->post();
    QCOMPARE(columnText(*ds, QStringLiteral("ID")), QStringLiteral("5,1,3,6,4,2"));
    QCOMPARE(ds->recNo(), 4);
}

void TestIndexes::switchingIndexes()
{
    auto ds = table();
    ds->addIndex(QStringLiteral("X1CITY"), QStringLiteral("CITY;ID"));
    QVERIFY(ds->locate(QStringLiteral("ID"), 3));
    ds->setIndexName(QStringLiteral("x1city"));
    QCOMPARE(ds->fieldByName(QStringLiteral("ID"))->asInteger(), 3);   // the record is kept
    QCOMPARE(columnText(*ds, QStringLiteral("ID")), QStringLiteral("4,2,5,1,3"));
    QCOMPARE(ds->recNo(), 5);
    QCOMPARE(ds->activeIndexFields(), (QStringList{QStringLiteral("CITY"), QStringLiteral("ID")}));

    QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->setIndexName(QStringLiteral("NOPE")));
    QCOMPARE(ds->indexName(), QStringLiteral("x1city"));   // a failed switch changes nothing
    ds->setIndexFieldNames(QStringLiteral("N;NAME"));
    QCOMPARE(columnText(*ds, QStringLiteral("ID")), QStringLiteral("2,4,3,1,5"));
    ds->setIndexName(QString());
    QCOMPARE(columnText(*ds, QStringLiteral("ID")), QStringLiteral("1,2,3,4,5"));
}

void TestIndexes::maintainedOrderMatchesAFreshSort()
{
    // Random posts and deletes through an indexed cursor; afterwards its
    // order must equal a stable sort of the default order by the same key.
    auto ds = testsupport::literalTable(QStringLiteral("ID:I;K:I;S:S5"), {});
    ds->addIndex(QStringLiteral("BYK"), QStringLiteral("K;S"));
    ds->addIndex(QStringLiteral("BYKD"), QStringLiteral("K"), ixDescending);
    ClientDataSet plain;
    plain.cloneCursor(*ds, true);
    // A filtered cursor keeps its own list of rows up to date as well.
    ClientDataSet filtered;
    filtered.cloneCursor(*ds, true);
    filtered.setIndexName(QStringLiteral("BYK"));
    filtered.setFilter(QStringLiteral("K < 10"));
    filtered.setFiltered(true);
    ds->setIndexName(QStringLiteral("BYK"));
    QRandomGenerator rng(4711);
    int nextId = 1;
    for (int step = 0; step < 600; ++step) {
        const int what = rng.bounded(10);
        if (what < 5 || ds->isEmpty()) {
            if (rng.bounded(2) == 0 || ds->isEmpty())
                ds->append();
            else
                ds->insert();
            ds->fieldByName(QStringLiteral("ID"))->setAsInteger(nextId++);
            ds->fieldByName(QStringLiteral("K"))->setAsInteger(rng.bounded(20));
            ds->fieldByName(QStringLiteral("S"))->setAsString(QString(QChar('a' + rng.bounded(3))));
            ds->post();
        } else if (what < 8) {
            ds->setRecNo(1 + rng.bounded(ds->recordCount()));
            ds->edit();
            ds->fieldByName(QStringLiteral("K"))->setAsInteger(rng.bounded(20));
            ds->post();
        } else {
            ds->setRecNo(1 + rng.bounded(ds->recordCount()));
            ds->deleteRecord();
        }
        if (step % 50 == 0)
            ds->setIndexName(step % 100 == 0 ? QStringLiteral("BYKD") : QStringLiteral("BYK"));
    }
    ds->setIndexName(QStringLiteral("BYK"));
    struct Row { int id, k; QString s; };
    std::vector<Row> rows;
    for (plain.first(); !plain.eof(); plain.next())
        rows.push_back({plain.fieldByName(QStringLiteral("ID"))->asInteger(), plain.fieldByName(QStringLiteral("K"))->asInteger(),
                        plain.fieldByName(QStringLiteral("S"))->asString()});
    QCOMPARE(int(rows.size()), ds->recordCount());
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.k != b.k ? a.k < b.k : a.s < b.s; });
    QStringList expected;
    for (const Row &r : rows)
        expected << QString::number(r.id);
    QCOMPARE(columnText(*ds, QStringLiteral("ID")), expected.join(QLatin1Char(',')));
    QStringList expectedFiltered;
    for (const Row &r : rows)
        if (r.k < 10)
            expectedFiltered << QString::number(r.id);
    QCOMPARE(columnText(filtered, QStringLiteral("ID")), expectedFiltered.join(QLatin1Char(',')));
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.k > b.k; });
    // The descending index was maintained while it was not selected.
    ds->setIndexName(QStringLiteral("BYKD"));
    QStringList keys;
    for (const Row &r : rows)
        keys << QString::number(r.k);
    QCOMPARE(columnText(*ds, QStringLiteral("K")), keys.join(QLatin1Char(',')));
}

// An index built over rows already there (the digests of the first field
// decide most comparisons) equals a stable sort of the default order:
// exact and inexact first fields, NULLs, -0.0, ties and descending keys.
void TestIndexes::builtOrderMatchesAStableSort_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<bool>("descending");
    QTest::newRow("integer") << "K" << false;
    QTest::newRow("integer, text") << "K;S" << false;
    QTest::newRow("integer, descending") << "K;S" << true;
    QTest::newRow("amount, integer") << "C;K" << false;
    QTest::newRow("float with -0.0, descending") << "F;S" << true;
    QTest::newRow("date, amount") << "D;C" << false;
    QTest::newRow("large integer") << "L" << false;
}

void TestIndexes::builtOrderMatchesAStableSort()
{
    QFETCH(QString, fields);
    QFETCH(bool, descending);
    QRandomGenerator rng(99);
    QStringList rows;
    const char *const floats[] = {"~", "-0.0", "0", "-1.5", "2.25", "1e300", "-1e-300"};
    for (int id = 1; id <= 1000; ++id) {
        auto pick = [&](int n) { return int(rng.bounded(n)); };
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                    .arg(id)
                    .arg(pick(8) == 0 ? QStringLiteral("~") : QString::number(pick(12) - 6))
                    .arg(pick(8) == 0 ? QStringLiteral("~") : QString::number((pick(7) - 3) * 0.0125, 'f', 4))
                    .arg(QString::fromLatin1(floats[pick(7)]))
                    .arg(pick(8) == 0 ? QStringLiteral("~") : QDate(2024, 1, 1).addDays(pick(5) - 2).toString(Qt::ISODate))
                    .arg(pick(8) == 0 ? QStringLiteral("~") : QString::number((qint64(pick(5)) - 2) << 40))
                    .arg(QString(QChar('a' + pick(3))));
    }
    auto ds = testsupport::literalTable(QStringLiteral("ID:I;K:I;C:C;F:F;D:D;L:L;S:S5"), rows);
    ds->addIndex(QStringLiteral("X"), fields, descending ? ixDescending : ixNone);
    ds->setIndexName(QStringLiteral("X"));

    // The expected order from the rows' own values.
    const QStringList names = fields.split(QLatin1Char(';'));
    std::vector<std::pair<int, QVariantList>> keyed;
    for (ds->setIndexName(QString()), ds->first(); !ds->eof(); ds->next()) {
        QVariantList key;
        for (const QString &n : names)
            key << ds->fieldByName(n)->value();
        keyed.emplace_back(ds->fieldByName(QStringLiteral("ID"))->asInteger(), key);
    }
    auto compare = [](const QVariant &a, const QVariant &b) {
        if (!a.isValid() || !b.isValid())
            return int(a.isValid()) - int(b.isValid());
        switch (a.typeId()) {
        case QMetaType::Int: return a.toInt() < b.toInt() ? -1 : a.toInt() > b.toInt();
        case QMetaType::LongLong: return a.toLongLong() < b.toLongLong() ? -1 : a.toLongLong() > b.toLongLong();
        case QMetaType::Double: return a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble();
        case QMetaType::QDate: return a.toDate() < b.toDate() ? -1 : b.toDate() < a.toDate();
        case QMetaType::QString: return a.toString().compare(b.toString());
        default: {
            const qint64 x = a.value<core::Currency>().raw(), y = b.value<core::Currency>().raw();
            return x < y ? -1 : x > y;
        }
        }
    };
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
        for (int i = 0; i < a.second.size(); ++i)
            if (const int c = compare(a.second[i], b.second[i]))
                return descending ? c > 0 : c < 0;
        return false;
    });
    QStringList expected;
    for (const auto &k : keyed)
        expected << QString::number(k.first);
    ds->setIndexName(QStringLiteral("X"));
    QCOMPARE(columnText(*ds, QStringLiteral("ID")), expected.join(QLatin1Char(',')));
}

// A text index compares the heads of collation keys before the texts
// themselves; its order, built and maintained, is still the collator's, and
// FindKey finds every key: texts sharing long beginnings (equal heads),
// letter case, accents, NULL, both case rules and directions.
void TestIndexes::textOrderFollowsTheCollator_data()
{
    QTest::addColumn<bool>("caseInsensitive");
    QTest::addColumn<bool>("descending");
    QTest::newRow("case-sensitive") << false << false;
    QTest::newRow("case-sensitive, descending") << false << true;
    QTest::newRow("case-insensitive") << true << false;
    QTest::newRow("case-insensitive, descending") << true << true;
}

void TestIndexes::textOrderFollowsTheCollator()
{
    QFETCH(bool, caseInsensitive);
    QFETCH(bool, descending);
    const QStringList stems = {QStringLiteral("Acer palmatum "), QStringLiteral("acer Palmatum "), QStringLiteral("\u00c4pfel "),
                               QStringLiteral("apfel "), QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("\u00e9t\u00e9 "),
                               QStringLiteral("ete ")};
    QRandomGenerator rng(17);
    auto randomName = [&] {
        if (rng.bounded(10) == 0)
            return QStringLiteral("~");
        return stems[int(rng.bounded(stems.size()))] + QString(QChar('a' + int(rng.bounded(3)))) +
               QString(QChar('A' + int(rng.bounded(3))));
    };
    QStringList rows;
    for (int id = 1; id <= 400; ++id)
        rows << QStringLiteral("%1|%2").arg(id).arg(randomName());
    auto ds = testsupport::literalTable(QStringLiteral("ID:I;NAME:S40"), rows);
    unsigned options = ixNone;
    if (caseInsensitive)
        options |= ixCaseInsensitive;
    if (descending)
        options |= ixDescending;
    ds->addIndex(QStringLiteral("X"), QStringLiteral("NAME"), options);
    ds->setIndexName(QStringLiteral("X"));
    // Maintained: rows added and changed after the build.
    for (int id = 401; id <= 500; ++id) {
        ds->append();
        ds->fieldByName(QStringLiteral("ID"))->setAsInteger(id);
        const QString name = randomName();
        if (name != QLatin1String("~"))
            ds->fieldByName(QStringLiteral("NAME"))->setAsString(name);
        ds->post();
    }
    for (int id = 1; id <= 400; id += 7) {
        QVERIFY(ds->locate(QStringLiteral("ID"), id));
        ds->edit();
        ds->fieldByName(QStringLiteral("NAME"))->setAsString(randomName().replace(QLatin1Char('~'), QString()));
        ds->post();
    }

    QCollator collator;
    collator.setCaseSensitivity(caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    auto compare = [&](const QVariant &a, const QVariant &b) {
        if (!a.isValid() || !b.isValid())
            return int(a.isValid()) - int(b.isValid());
        const int c = collator.compare(a.toString(), b.toString());
        return c != 0 || caseInsensitive ? c : a.toString().compare(b.toString());
    };
    QVariantList shown;
    for (ds->first(); !ds->eof(); ds->next())
        shown << ds->fieldByName(QStringLiteral("NAME"))->value();
    QCOMPARE(shown.size(), 500);
    for (int i = 1; i < shown.size(); ++i) {
        const int c = compare(shown[i - 1], shown[i]);
        if (descending ? c < 0 : c > 0)
            QFAIL(qPrintable(QStringLiteral("%1 before %2").arg(shown[i - 1].toString(), shown[i].toString())));
    }
    // FindKey lands on the first row of each key.
    for (int i = 0; i < shown.size(); ++i) {
        if (i > 0 && compare(shown[i - 1], shown[i]) == 0)
            continue;
        QVERIFY2(ds->findKey({shown[i]}), qPrintable(shown[i].toString()));
        QCOMPARE(ds->recNo(), i + 1);
    }
    QVERIFY(!ds->findKey({QStringLiteral("Acer palmatum zz")}));
}

void TestIndexes::bookmarksSurviveInsertsAndDeletes()
{
    auto ds = table();
    ds->setIndexFieldNames(QStringLiteral("NAME"));
    QVERIFY(ds->locate(QStringLiteral("ID"), 4));
    const Bookmark cid = ds->getBookmark();
    QVERIFY(ds->locate(QStringLiteral("ID"), 2));
    const Bookmark ann = ds->getBookmark();
    ds->first();
    ds->insert();
    ds->fieldByName(QStringLiteral("ID"))->setAsInteger(9);
    ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Aaron"));
    ds->post();
    ds->gotoBookmark(cid);
    QCOMPARE(ds->fieldByName(QStringLiteral("ID"))->asInteger(), 4);
    QVERIFY(ds->compareBookmarks(ann, cid) < 0);
    ds->gotoBookmark(ann);
    ds->deleteRecord();
    QVERIFY(!ds->bookmarkValid(ann));
    QVERIFY(ds->bookmarkValid(cid));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->gotoBookmark(ann));
    ds->gotoBookmark(cid);
    QCOMPARE(ds->fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("Cid"));

    // A clone shares the rows, so it shares their bookmarks.
    ClientDataSet clone;
    clone.cloneCursor(*ds, true);
    clone.gotoBookmark(cid);
    QCOMPARE(clone.fieldByName(QStringLiteral("ID"))->asInteger(), 4);
    // Reloaded data makes old bookmarks invalid.
    ds->setData(ds->data());
    QVERIFY(!ds->bookmarkValid(cid));
}

// What a grid keeps for its selected rows: the bookmark of each view row,
// taken without moving, that leads back to that row whatever the order and
// filter; the row being inserted has none.
void TestIndexes::viewBookmarksDoNotMove()
{
    auto ds = table();
    ds->setIndexFieldNames(QStringLiteral("NAME"));
    ds->setFilter(QStringLiteral("ID <> 2"));
    ds->setFiltered(true);
    QVERIFY(ds->locate(QStringLiteral("ID"), 5));
    const int current = ds->viewRow();
    int scrolls = 0;
    ds->beforeScroll = [&](ClientDataSet &) { ++scrolls; };

    QVector<Bookmark> marks;
    for (int row = 0; row < ds->viewRowCount(); ++row)
        marks << ds->viewBookmark(row);
    QCOMPARE(scrolls, 0);
    QCOMPARE(ds->viewRow(), current);
    QCOMPARE(marks.size(), 4);
    for (int row = 0; row < marks.size(); ++row) {
        QVERIFY(marks[row].isValid());
        ds->gotoBookmark(marks[row]);
        QCOMPARE(ds->viewRow(), row);
    }
    QVERIFY(!ds->viewBookmark(-1).isValid());
    QVERIFY(!ds->viewBookmark(marks.size()).isValid());

    // While inserting, the new row sits at the current place and the rows
    // after it move down by one.
    ds->gotoBookmark(marks[1]);
    ds->insert();
    QCOMPARE(ds->viewRow(), 1);
    QVERIFY(!ds->viewBookmark(1).isValid());
    QCOMPARE(ds->viewBookmark(0), marks[0]);
    QCOMPARE(ds->viewBookmark(2), marks[1]);
    QCOMPARE(ds->viewBookmark(4), marks[3]);
    QVERIFY(!ds->viewBookmark(5).isValid());
    ds->cancel();
    QCOMPARE(ds->viewBookmark(1), marks[1]);

    ds->close();
    QVERIFY(!ds->viewBookmark(0).isValid());
}

void TestIndexes::locate_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<bool>("caseInsensitive");
    QTest::addColumn<bool>("partial");
    QTest::addColumn<int>("id");   // 0: not found
    QTest::newRow("exact") << "NAME" << QVariantList{QStringLiteral("ann")} << false << false << 3;
    QTest::newRow("case differs") << "NAME" << QVariantList{QStringLiteral("ANN")} << false << false << 0;
    QTest::newRow("case-insensitive") << "NAME" << QVariantList{QStringLiteral("ANN")} << true << false << 2;
    QTest::newRow("partial") << "NAME" << QVariantList{QStringLiteral("B")} << false << true << 5;
    QTest::newRow("partial, any case") << "NAME" << QVariantList{QStringLiteral("b")} << true << true << 1;
    QTest::newRow("two fields") << "CITY;N" << QVariantList{QStringLiteral("Rome"), 5} << false << false << 1;
    QTest::newRow("field names ignore case") << "city;name" << QVariantList{QStringLiteral("Rome"), QStringLiteral("ann")} << false << false << 3;
    QTest::newRow("NULL finds NULL") << "N" << QVariantList{QVariant()} << false << false << 2;
    QTest::newRow("empty text is not NULL") << "CITY" << QVariantList{QString()} << false << false << 0;
    QTest::newRow("number given as text") << "ID" << QVariantList{QStringLiteral("4")} << false << false << 4;
    QTest::newRow("no such row") << "NAME;N" << QVariantList{QStringLiteral("bob"), 7} << false << false << 0;
}

void TestIndexes::locate()
{
    QFETCH(QString, fields);
    QFETCH(QVariantList, values);
    QFETCH(bool, caseInsensitive);
    QFETCH(bool, partial);
    QFETCH(int, id);
    auto ds = table();
    ds->last();
    LocateOptions options;
    options.caseInsensitive = caseInsensitive;
    options.partialKey = partial;
    QCOMPARE(ds->locate(fields, values, options), id != 0);
    QCOMPARE(ds->fieldByName(QStringLiteral("ID"))->asInteger(), id != 0 ? id : 5);   // not found: not moved
}

void TestIndexes::findKeyOnLeadingPart_data()
{
    QTest::addColumn<QVariantList>("key");
    QTest::addColumn<bool>("nearest");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("id");
    QTest::newRow("leading field") << QVariantList{QStringLiteral("Rome")} << false << true << 1;
    QTest::newRow("both fields") << QVariantList{QStringLiteral("Rome"), 5} << false << true << 1;
    QTest::newRow("NULL is a key value") << QVariantList{QVariant()} << false << true << 4;
    QTest::newRow("missing") << QVariantList{QStringLiteral("Paris")} << false << false << 5;
    QTest::newRow("nearest between") << QVariantList{QStringLiteral("Paris")} << true << true << 1;
    QTest::newRow("nearest exact") << QVariantList{QStringLiteral("Oslo"), 7} << true << true << 5;
    QTest::newRow("nearest past the end") << QVariantList{QStringLiteral("Zurich")} << true << true << 3;
}

void TestIndexes::findKeyOnLeadingPart()
{
    QFETCH(QVariantList, key);
    QFETCH(bool, nearest);
    QFETCH(bool, found);
    QFETCH(int, id);
    auto ds = table();
    ds->addIndex(QStringLiteral("X"), QStringLiteral("CITY;N;ID"));
    ds->setIndexName(QStringLiteral("X"));
    QVERIFY(ds->locate(QStringLiteral("ID"), 5));
    if (nearest)
        ds->findNearest(key);
    else
        QCOMPARE(ds->findKey(key), found);
    QCOMPARE(ds->fieldByName(QStringLiteral("ID"))->asInteger(), id);

    // The same through the key buffer.
    QVERIFY(ds->locate(QStringLiteral("ID"), 5));
    ds->setKey();
    QCOMPARE(ds->state(), dsSetKey);
    if (key.value(0).isValid()) {
        for (int i = 0; i < key.size(); ++i)
            ds->fieldByName(i == 0 ? QStringLiteral("CITY") : QStringLiteral("N"))->setValue(key[i]);
        if (nearest)
            ds->gotoNearest();
        else
            QCOMPARE(ds->gotoKey(), found);
        QCOMPARE(ds->state(), dsBrowse);
        QCOMPARE(ds->fieldByName(QStringLiteral("ID"))->asInteger(), id);
    } else {
        ds->cancel();
    }
}

void TestIndexes::lookupDoesNotMove()
{
    auto ds = table();
    QCOMPARE(ds->lookup(QStringLiteral("NAME"), {QStringLiteral("Cid")}, QStringLiteral("ID")).toInt(), 4);
    const QVariant both = ds->lookup(QStringLiteral("ID"), {5}, QStringLiteral("NAME;CITY"));
    QCOMPARE(both.toList(), (QVariantList{QStringLiteral("Bea"), QStringLiteral("Oslo")}));
    QVERIFY(!ds->lookup(QStringLiteral("ID"), {42}, QStringLiteral("NAME")).isValid());
    QCOMPARE(ds->recNo(), 1);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->lookup(QStringLiteral("NOPE"), {1}, QStringLiteral("NAME")));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->findKey({1}));   // default order: no index
}

QTEST_GUILESS_MAIN(TestIndexes)
#include "tst_indexes.moc"

// Rows whose sort keys are equal: the record just posted stays current, so
// whatever runs after the post reads the row the user edited, not its first
// equal neighbour.
void TestIndexes::postStaysOnItsRecordAmongEqualKeys()
{
    auto ds = testsupport::literalTable(QStringLiteral("REGION:S10;SIZE:S10;PRICE:I"), {});
    ds->addIndex(QStringLiteral("PRIMARY"), QStringLiteral("REGION;SIZE"), dataset::ixPrimary | dataset::ixUnique);
    ds->addIndex(QStringLiteral("X1REGION"), QStringLiteral("REGION"));
    ds->setIndexName(QStringLiteral("X1REGION"));
    // Appended as a grid is filled: the rows of one region one after the
    // other.
    for (const auto &[region, size] : {std::pair{"", "1 Gal"}, std::pair{"", "3 Gal"}, std::pair{"North", "1 Gal"},
                                       std::pair{"North", "3 Gal"}}) {
        ds->append();
        ds->fieldByName(QStringLiteral("REGION"))->setAsString(QString::fromUtf8(region));
        ds->fieldByName(QStringLiteral("SIZE"))->setAsString(QString::fromUtf8(size));
        ds->post();
    }
    ds->first();
    ds->next();
    QCOMPARE(ds->fieldByName(QStringLiteral("SIZE"))->asString(), QStringLiteral("3 Gal"));
    QString afterPost;
    ds->afterPost = [&afterPost](dataset::ClientDataSet &d) { afterPost = d.fieldByName(QStringLiteral("SIZE"))->asString(); };
    ds->edit();
    ds->fieldByName(QStringLiteral("PRICE"))->setAsInteger(12);
    ds->post();
    QCOMPARE(afterPost, QStringLiteral("3 Gal"));
    QCOMPARE(ds->fieldByName(QStringLiteral("SIZE"))->asString(), QStringLiteral("3 Gal"));
    QCOMPARE(ds->fieldByName(QStringLiteral("PRICE"))->asInteger(), 12);
}
