// The row store keeps each row packed in one allocation and makes the
// values again on every read: each type's edge values, NULLs beside empty
// texts, and values the packed form cannot hold must come back exactly,
// and reading one column must find it behind texts of any length.
#include "platform/core/currency.h"
#include "platform/dataset/rowstore.h"

#include <QTimeZone>
#include <QtTest>
#include <limits>

using namespace dataset;

// QTest::addColumn and QFETCH store test data by metatype, so FieldType needs this declaration,
// and the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(dataset::FieldType)

namespace {

FieldDef def(const QString &name, FieldType type)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    return f;
}

// Same kind and same value (a NULL only equals a NULL).
bool same(const QVariant &a, const QVariant &b)
{
    // Two invalid variants count as equal here, so a NULL column matches without its metatype
    // being looked at.
    if (a.isValid() != b.isValid())
        return false;
    // QVariant's own == compares across number types, so an int 7 would equal a qint64 7; the
    // metaType test makes a changed kind fail.
    return !a.isValid() || (a.metaType() == b.metaType() && a.isNull() == b.isNull() && a == b);
}

} // namespace

class TestPackedRows : public QObject {
    Q_OBJECT

private slots:
    // Qt Test does not run a slot ending in _data as a test: it calls it to fill the table, then
    // runs valuesComeBack once per row.
    void valuesComeBack_data();
    void valuesComeBack();
    void manyColumnsWithNulls();
};

void TestPackedRows::valuesComeBack_data()
{
    QTest::addColumn<FieldType>("type");
    // The column holds QVariant itself so that rows can carry different kinds; each value must
    // therefore be streamed in as a QVariant.
    QTest::addColumn<QVariant>("value");
    using T = FieldType;
    const auto money = [](qint64 raw) { return QVariant::fromValue(core::Currency::fromRaw(raw)); };
    QByteArray allBytes;
    // Byte 0 comes first, so a blob handled as zero-terminated text would come back empty.
    for (int i = 0; i < 256; ++i)
        allBytes.append(char(i));
    // An empty text is still a valid QVariant, so coming back as NULL fails in same().
    QTest::newRow("empty text") << T::String << QVariant(QStringLiteral(""));
    QTest::newRow("text beyond the basic plane") << T::String << QVariant(QStringLiteral("Zoë 日本 😀"));
    // A lone 0xd800 is not valid UTF-16, and a trip through UTF-8 would replace it.
    QTest::newRow("text with a lone surrogate") << T::String << QVariant(QString(QChar(0xd800)) + QStringLiteral("x"));
    QTest::newRow("text of 200 characters") << T::String << QVariant(QString(200, QChar(0xe9)));
    // 70,000 is more than a 16-bit length can count (65,535).
    QTest::newRow("memo of 70,000 characters") << T::Memo << QVariant(QString(70000, QLatin1Char('m')));
    QTest::newRow("empty memo") << T::Memo << QVariant(QStringLiteral(""));
    // The literal makes an int variant, so the value must come back as an int, not a short.
    QTest::newRow("smallint lowest") << T::Smallint << QVariant(-32768);
    QTest::newRow("smallint highest") << T::Smallint << QVariant(32767);
    QTest::newRow("integer lowest") << T::Integer << QVariant(std::numeric_limits<int>::min());
    QTest::newRow("integer highest") << T::Integer << QVariant(std::numeric_limits<int>::max());
    QTest::newRow("largeint lowest") << T::Largeint << QVariant(std::numeric_limits<qint64>::min());
    QTest::newRow("largeint highest") << T::Largeint << QVariant(std::numeric_limits<qint64>::max());
    QTest::newRow("float negative zero") << T::Float << QVariant(-0.0);
    QTest::newRow("float denormal") << T::Float << QVariant(std::numeric_limits<double>::denorm_min());
    QTest::newRow("currency lowest") << T::Currency << money(std::numeric_limits<qint64>::min());
    QTest::newRow("bcd") << T::BCD << money(-1234500);
    QTest::newRow("fmtbcd") << T::FmtBCD << money(99);
    QTest::newRow("date first") << T::Date << QVariant(QDate(1, 1, 1));
    QTest::newRow("date last") << T::Date << QVariant(QDate(9999, 12, 31));
    // Cut to 32 bits, day 5,000,000,000 would become 705,032,704.
    QTest::newRow("date beyond 32 bits of days") << T::Date << QVariant(QDate::fromJulianDay(Q_INT64_C(5000000000)));
    QTest::newRow("time midnight") << T::Time << QVariant(QTime(0, 0));
    QTest::newRow("time last") << T::Time << QVariant(QTime(23, 59, 59, 999));
    QTest::newRow("local timestamp") << T::DateTime << QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15, 678)));
    QTest::newRow("UTC timestamp") << T::DateTime << QVariant(QDateTime(QDate(2024, 3, 1), QTime(1, 2), Qt::UTC));
    QTest::newRow("timestamp with an offset")
        << T::DateTime << QVariant(QDateTime(QDate(2024, 3, 1), QTime(1, 2), QTimeZone(3600)));
    QTest::newRow("blob of every byte") << T::Blob << QVariant(allBytes);
    QTest::newRow("empty blob") << T::Blob << QVariant(QByteArrayLiteral(""));
    QTest::newRow("true") << T::Boolean << QVariant(true);
    QTest::newRow("false") << T::Boolean << QVariant(false);
    // The text must stay a text: an int 12 would fail the metatype test.
    QTest::newRow("a value not of its column's kind") << T::Integer << QVariant(QStringLiteral("12"));
}

void TestPackedRows::valuesComeBack()
{
    QFETCH(FieldType, type);
    QFETCH(QVariant, value);
    // The value sits between a NULL and a text, and again behind a long
    // text, so that reading the columns after it must step over it.
    RowStore store({def("A", FieldType::Integer), def("V", type), def("B", FieldType::String), def("C", FieldType::Memo),
                    def("W", type), def("D", FieldType::Integer)},
                   6);
    const QVector<QVariant> row{QVariant(), value, QStringLiteral("after"), QString(300, QLatin1Char('x')), value, 7};
    const quint32 id = store.appendLoaded(row);
    // Both tests end the load after the last append and before the first read.
    store.finishLoad();
    const QVector<QVariant> back = store.values(id);
    // A failed QCOMPARE leaves the function, so back[c] below cannot run past a shorter result.
    QCOMPARE(back.size(), row.size());
    for (int c = 0; c < row.size(); ++c) {
        // Only the first 40 characters are shown, which keeps the 70,000-character memo out of the
        // message.
        QVERIFY2(same(back[c], row[c]), qPrintable(QStringLiteral("column %1: %2").arg(c).arg(back[c].toString().left(40))));
        // Reading a single column is checked apart from values(), which returns the whole row.
        QVERIFY2(same(store.value(id, c), row[c]), qPrintable(QStringLiteral("column %1 alone").arg(c)));
    }
}

void TestPackedRows::manyColumnsWithNulls()
{
    // More columns than one byte of the NULL bitmap covers, every third NULL.
    QVector<FieldDef> columns;
    QVector<QVariant> row;
    for (int c = 0; c < 21; ++c) {
        columns << def(QStringLiteral("C%1").arg(c), c % 2 ? FieldType::String : FieldType::Largeint);
        // Column 0 is NULL, 1 is "t1", 2 is 2 << 40 = 2,199,023,255,552, and 3 is NULL again, so
        // NULLs fall in both types. The cast must come before the shift, since 40 is too far for a
        // 32-bit int.
        row << (c % 3 == 0 ? QVariant() : c % 2 ? QVariant(QStringLiteral("t%1").arg(c)) : QVariant(qint64(c) << 40));
    }
    RowStore store(columns, int(columns.size()));
    const quint32 id = store.appendLoaded(row);
    store.finishLoad();
    for (int c = 0; c < row.size(); ++c)
        QVERIFY2(same(store.value(id, c), row[c]), qPrintable(QStringLiteral("column %1").arg(c)));
    // The columns run from 0 to 20, so 21 is one past the end and must give an invalid QVariant.
    QVERIFY(!store.value(id, 21).isValid());
}

QTEST_GUILESS_MAIN(TestPackedRows)
#include "tst_packedrows.moc"
