/*
 * Checks a money type that stores its amount as a qint64 count of ten-thousandths, so 12.5 has the
 * raw value 125000. Parsing, conversion from double, rounding to cents, line amounts and text
 * output are driven by tables of input and expected result, while overflow() probes the ends of
 * the range directly. Rounding depends on the path taken: text ties go to the even unit, but the
 * step to cents is decided by a double quotient and can send a decimal half downwards.
 */
#include "platform/core/currency.h"
#include "platform/core/exception.h"

#include <QtTest>

using core::Currency;

// Qt Test finds the slots by name and runs a slot once for each row of its _data partner, so the
// two must be renamed together.
class TestCurrency : public QObject {
    Q_OBJECT

private slots:
    void fromString_data();
    void fromString();
    void fromDouble_data();
    void fromDouble();
    void roundTo2_data();
    void roundTo2();
    void lineAmount_data();
    void lineAmount();
    void toString_data();
    void toString();
    void overflow();
};

void TestCurrency::fromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("plain") << "12.5" << true << qint64(125000);
    QTest::newRow("negative") << "-0.0001" << true << qint64(-1);
    QTest::newRow("no whole part") << ".5" << true << qint64(5000);
    QTest::newRow("trailing point") << "7." << true << qint64(70000);
    QTest::newRow("blanks around") << "  3 " << true << qint64(30000);
    QTest::newRow("fifth decimal up") << "1.23456" << true << qint64(12346);
    // A tie is half of the smallest unit and goes to the even neighbour: 0.00005 is 0.5 units and
    // becomes 0, 0.00015 is 1.5 and becomes 2, -0.00025 is -2.5 and becomes -2.
    QTest::newRow("tie goes to even (down)") << "0.00005" << true << qint64(0);
    QTest::newRow("tie goes to even (up)") << "0.00015" << true << qint64(2);
    QTest::newRow("negative tie") << "-0.00025" << true << qint64(-2);
    // The sixth decimal still counts: 0.51 units lies above the tie and gives 1, not the even 0.
    QTest::newRow("above the tie") << "0.000051" << true << qint64(1);
    // The two ends of qint64 divided by 10000; the negative end reaches one unit further.
    QTest::newRow("largest") << "922337203685477.5807" << true << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << "-922337203685477.5808" << true << std::numeric_limits<qint64>::min();
    QTest::newRow("comma is no decimal point") << "1,5" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("sign only") << "-" << false << qint64(0);
    QTest::newRow("letters") << "12a" << false << qint64(0);
}

void TestCurrency::fromString()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, raw);
    // No row expects -42, so a call that reports success without storing a result is noticed, even
    // in the row that expects 0. After a refusal only the returned flag is checked.
    Currency c = Currency::fromRaw(-42);
    QCOMPARE(Currency::fromString(text, &c), ok);
    if (ok)
        QCOMPARE(c.raw(), raw);
}

void TestCurrency::fromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("tenth") << 0.1 << qint64(1000);
    // 97.425 is stored just below itself; to 4 decimals it is still 97.425.
    QTest::newRow("97.425") << 97.425 << qint64(974250);
    QTest::newRow("3 x 0.125") << 3 * 0.125 << qint64(3750);
    QTest::newRow("below half a unit") << 0.00004 << qint64(0);
    QTest::newRow("above half a unit") << 0.00006 << qint64(1);
    QTest::newRow("negative") << -2.50004 << qint64(-25000);
}

void TestCurrency::fromDouble()
{
    QFETCH(double, value);
    QFETCH(qint64, raw);
    QCOMPARE(Currency::fromDouble(value).raw(), raw);
}

void TestCurrency::roundTo2_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("rounded");
    // The quotient by the double nearest 0.01 falls just below .5, so these
    // "halves" round down, as the worked examples require.
    QTest::newRow("3 x 0.125") << "0.375" << "0.37";
    QTest::newRow("97.425") << "97.425" << "97.42";
    QTest::newRow("0.135") << "0.135" << "0.13";
    // The result is 1.00, shown as "1" because toString() drops trailing zeros.
    QTest::newRow("1.005") << "1.005" << "1";
    QTest::newRow("negative 0.375") << "-0.375" << "-0.37";
    QTest::newRow("clearly up") << "0.126" << "0.13";
    QTest::newRow("clearly down") << "2.3449" << "2.34";
    QTest::newRow("already cents") << "4.5" << "4.5";
    QTest::newRow("zero") << "0" << "0";
}

void TestCurrency::roundTo2()
{
    QFETCH(QString, value);
    QFETCH(QString, rounded);
    Currency c;
    QVERIFY(Currency::fromString(value, &c));
    QCOMPARE(c.roundTo2().toString(), rounded);
    // The line amount of three plants at 0.125 goes through the same path.
    QCOMPARE(Currency::fromDouble(3 * 0.125).roundTo2().toString(), QStringLiteral("0.37"));
}

void TestCurrency::lineAmount_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("amount");   // empty: out of the money range
    QTest::newRow("3 x 0.125") << qint64(3) << "0.125" << "0.37";
    QTest::newRow("3 x 32.475") << qint64(3) << "32.475" << "97.42";
    // The full product 8.6415 is rounded, not the price: 7 times 1.23 would give 8.61.
    QTest::newRow("4-decimal price") << qint64(7) << "1.2345" << "8.64";
    QTest::newRow("zero count") << qint64(0) << "9.99" << "0";
    // The product is close to 1e16, while the range ends near 9.2e14.
    QTest::newRow("largest count at largest price") << qint64(999999999) << "9999999.9999" << "";
}

void TestCurrency::lineAmount()
{
    QFETCH(qint64, count);
    QFETCH(QString, price);
    QFETCH(QString, amount);
    Currency p;
    QVERIFY(Currency::fromString(price, &p));
    if (amount.isEmpty()) {
        // The largest count at the largest price leaves the money range:
        // refused, never wrapped around.
        QVERIFY_THROWS_EXCEPTION(core::Exception, Currency::lineAmount(count, p));
        // Leaves before the comparison below, which would call lineAmount() again and let the
        // exception escape.
        return;
    }
    QCOMPARE(Currency::lineAmount(count, p).toString(), amount);
}

void TestCurrency::toString_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << qint64(30000) << "3";
    QTest::newRow("trailing zeros dropped") << qint64(-125000) << "-12.5";
    QTest::newRow("smallest unit") << qint64(1) << "0.0001";
    QTest::newRow("negative unit") << qint64(-1) << "-0.0001";
    // The magnitude of this value has no positive qint64, so it cannot be formatted by negating it
    // first.
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << "-922337203685477.5808";
}

void TestCurrency::toString()
{
    QFETCH(qint64, raw);
    QFETCH(QString, text);
    QCOMPARE(Currency::fromRaw(raw).toString(), text);
    Currency back;
    // Every expected text must also parse back to the same raw value, so output and input stay in
    // step.
    QVERIFY(Currency::fromString(text, &back));
    QCOMPARE(back.raw(), raw);
}

void TestCurrency::overflow()
{
    const Currency max = Currency::fromRaw(std::numeric_limits<qint64>::max());
    const Currency min = Currency::fromRaw(std::numeric_limits<qint64>::min());
    QVERIFY_THROWS_EXCEPTION(core::Exception, max + Currency::fromRaw(1));
    QVERIFY_THROWS_EXCEPTION(core::Exception, min - Currency::fromRaw(1));
    // The positive counterpart would be one unit above the largest value.
    QVERIFY_THROWS_EXCEPTION(core::Exception, -min);
    // 1e15 times 10000 is 1e19, above the qint64 limit of about 9.2e18.
    QVERIFY_THROWS_EXCEPTION(core::Exception, Currency::fromDouble(1e15));
    QVERIFY_THROWS_EXCEPTION(core::Exception, Currency::fromDouble(std::nan("")));
    Currency c;
    // Well-formed text that is too large throws, whereas malformed text makes fromString() return
    // false.
    QVERIFY_THROWS_EXCEPTION(core::Exception, Currency::fromString(QStringLiteral("922337203685478"), &c));
    // Evaluated from the left, so the sum comes back exactly to the limit without passing it.
    QCOMPARE((max - Currency::fromRaw(1) + Currency::fromRaw(1)).raw(), max.raw());
}

QTEST_GUILESS_MAIN(TestCurrency)
#include "tst_currency.moc"
