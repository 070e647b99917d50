/*
 * Checks how numbers become display text through format strings, first by calling the formatter
 * directly with Currency and double values, then through the fields of a small data set. The two
 * table-driven slots cover digit places, grouping, sections and rounding. fieldDisplayText() then
 * shows which field calls apply a format or a text handler, and that a row can be formatted
 * without moving the cursor to it.
 */
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/displayformat.h"

#include "support_literaltable.h"

#include <QtTest>

using namespace dataset;

class TestDisplayFormat : public QObject {
    Q_OBJECT

private slots:
    void currencyFormats_data();
    void currencyFormats();
    void floatFormats_data();
    void floatFormats();
    void fieldDisplayText();
};

void TestDisplayFormat::currencyFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    // A 0 demands a digit and a # allows one: 1.5 is padded to 1.50, while the two optional places
    // stay away.
    QTest::newRow("two required, two optional") << "0.00##" << "1.5" << "1.50";
    QTest::newRow("optional digits used") << "0.00##" << "1.2345" << "1.2345";
    QTest::newRow("optional digit trimmed") << "0.00##" << "1.234" << "1.234";
    QTest::newRow("point with no digits after it") << "0." << "12.3" << "12";
    QTest::newRow("grouping") << "#,##0.00" << "1234567.891" << "1,234,567.89";
    // Halves move away from zero here, so 2.5 gives 3 and -2.5 gives -3, unlike the even rule that
    // Currency applies to text.
    QTest::newRow("half away from zero") << "0" << "2.5" << "3";
    QTest::newRow("negative half") << "0" << "-2.5" << "-3";
    QTest::newRow("no whole digit required") << "#.##" << "0.5" << ".5";
    QTest::newRow("negative section") << "0.00;(0.00)" << "-5" << "(5.00)";
    QTest::newRow("zero section") << "0.00;(0.00);Zero" << "0" << "Zero";
    // The sign is dropped once the rounded digits are all zero.
    QTest::newRow("negative rounding to zero") << "0.00" << "-0.001" << "0.00";
    QTest::newRow("quoted prefix") << "'$'0.00" << "5" << "$5.00";
    QTest::newRow("leading zeros") << "000" << "7" << "007";
    QTest::newRow("four decimals") << "0.0000" << "97.425" << "97.4250";
    // Rounding 9.999 to two places carries through both decimals and adds a whole digit.
    QTest::newRow("carry into a new digit") << "0.00" << "9.999" << "10.00";
}

void TestDisplayFormat::currencyFormats()
{
    QFETCH(QString, format);
    QFETCH(QString, value);
    QFETCH(QString, text);
    core::Currency c;
    QVERIFY(core::Currency::fromString(value, &c));
    QCOMPARE(displayformat::formatCurrency(format, c), text);
}

void TestDisplayFormat::floatFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // 1.005 is stored below itself; at 15 significant digits it is 1.005.
    QTest::newRow("decimal rounding, not binary") << "0.00" << 1.005 << "1.01";
    QTest::newRow("many decimals") << "0.00##" << 1.23456 << "1.2346";
    QTest::newRow("small") << "0.0000" << 0.00005 << "0.0001";
    QTest::newRow("large") << "#,##0" << 12345678.9 << "12,345,679";
    // -3.25 is exact in binary and so a true half; it goes away from zero to -3.3.
    QTest::newRow("negative") << "0.0" << -3.25 << "-3.3";
}

void TestDisplayFormat::floatFormats()
{
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(displayformat::formatFloat(format, value), text);
}

void TestDisplayFormat::fieldDisplayText()
{
    // In the second row each ~ stands for null, which the price check after next() confirms.
    auto ds = testsupport::literalTable(QStringLiteral("PRICE:C;QTY:F;N:I;NAME:S10"),
                                        {QStringLiteral("1.5|2|3|a"), QStringLiteral("~|~|~|~")});
    Field *price = ds->fieldByName(QStringLiteral("price"));
    Field *qty = ds->fieldByName(QStringLiteral("QTY"));
    Field *n = ds->fieldByName(QStringLiteral("N"));
    price->setDisplayFormat(QStringLiteral("0.00##"));
    qty->setDisplayFormat(QStringLiteral("0.0"));
    n->setDisplayFormat(QStringLiteral("000"));
    QCOMPARE(price->displayText(), QStringLiteral("1.50"));
    QCOMPARE(price->asString(), QStringLiteral("1.5"));   // the plain text ignores the format
    QCOMPARE(qty->displayText(), QStringLiteral("2.0"));
    QCOMPARE(n->displayText(), QStringLiteral("003"));

    // The handler replaces the text only for display: displayText() yields the brackets, text()
    // the bare value.
    ds->fieldByName(QStringLiteral("NAME"))->onGetText = [](Field &f, QString &text, bool display) {
        if (display)
            text = QStringLiteral("<%1>").arg(f.asString());
    };
    QCOMPARE(ds->fieldByName(QStringLiteral("NAME"))->displayText(), QStringLiteral("<a>"));
    QCOMPARE(ds->fieldByName(QStringLiteral("NAME"))->text(), QStringLiteral("a"));
    // A grid row other than the current one is formatted as that row.
    QCOMPARE(ds->viewText(1, price->index()), QString());
    // The handler also runs for a row that is not current and sees that row's null name, hence
    // empty brackets.
    QCOMPARE(ds->viewText(1, ds->fieldByName(QStringLiteral("NAME"))->index()), QStringLiteral("<>"));

    ds->next();
    QVERIFY(price->isNull());
    QCOMPARE(price->displayText(), QString());
    // The cursor now stands on the null row, yet row 0 still gives its own price.
    QCOMPARE(ds->viewText(0, price->index()), QStringLiteral("1.50"));
}

QTEST_GUILESS_MAIN(TestDisplayFormat)
#include "tst_displayformat.moc"
