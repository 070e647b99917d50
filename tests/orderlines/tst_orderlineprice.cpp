#include "pricing/itempricematrix.h"
#include "pricing/orderlineprice.h"

#include <QtTest>

using core::Currency;
using pricing::TBasePrice;
using pricing::TPrice;

namespace {

// A literal that does not parse ends the whole run through qFatal, so a typo in a data row cannot
// pass for a pricing result.
Currency money(const char *text)
{
    Currency c;
    if (!Currency::fromString(QString::fromLatin1(text), &c))
        qFatal("bad money literal %s", text);
    return c;
}

// "10;8;6" -> prices of the levels A, B, C; "-" for a level left empty.
QVector<std::optional<Currency>> prices(const QString &text)
{
    // The position in the text picks the level: "10;-;6" gives 10, nullopt, 6. Callers index the
    // result by level, so the text needs one part per level. An empty level is kept apart from a
    // price of 0, because the rules treat the two differently.
    QVector<std::optional<Currency>> out;
    for (const QString &part : text.split(QLatin1Char(';'))) {
        if (part == QLatin1String("-"))
            out.append(std::nullopt);
        else
            out.append(money(part.toLatin1().constData()));
    }
    return out;
}

// An order as the engine sees it: the matrix and a fixed base subtotal.
struct Order : pricing::IOrderPriceSource {
    TItemPriceMatrix matrix;
    // Set independently of count and prices, so a row can combine a count of 5 with a subtotal of
    // 600 and reach only the amount break.
    Currency baseTotal;

    std::optional<Currency> PriceFromItemNumberAndBreakName(const QString &item, const QString &level) const override
    {
        return matrix.PriceFromItemNumberAndBreakName(item, level);
    }
    QString TravelPriceMatrixForCountBreak(const QString &item, qint64 count) const override
    {
        return matrix.TravelPriceMatrixForCountBreak(item, count);
    }
    QString TravelPriceMatrixForAmountBreak(const QString &item, Currency amount) const override
    {
        return matrix.TravelPriceMatrixForAmountBreak(item, amount);
    }
    QString TravelPriceMatrixForWorstPrice(const QString &item) const override
    {
        return matrix.TravelPriceMatrixForWorstPrice(item);
    }
    Currency GetAggregateExtendedBaseValue() const override { return baseTotal; }

    // Item "I" with levels A, B, C; the break A to B at count 10 or amount
    // 100.00, B to C at count 50 or 500.00, as the category generates them.
    void standardItem(const QString &levelPrices)
    {
        const QStringList levels{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        const auto p = prices(levelPrices);
        // The grid's price columns are taken from the last to the first.
        for (int i = int(levels.size()) - 1; i >= 0; --i)
            matrix.AddLevelPrice(QStringLiteral("I"), levels[i], p[i]);
        // The names are resolved against levels A, B and C, so this follows the loop that adds
        // them. The row for A gets no threshold and can only be chosen by customer level or as the
        // worst price.
        matrix.ApplyBreaks(QStringLiteral("I"), {{QStringLiteral("A to B"), 10, money("100")},
                                                 {QStringLiteral("B to C"), 50, money("500")}});
    }
};

// Starts as a new line with both prices empty, the state in which an engine may write. Tests set
// the fields directly and read them back after the engine has run.
struct Line : pricing::IOrderLinePriceFields {
    bool isNew = true;
    std::optional<Currency> price;
    std::optional<Currency> basePrice;
    bool LineIsNew() const override { return isNew; }
    std::optional<Currency> LinePrice() const override { return price; }
    void SetLinePrice(Currency p) override { price = p; }
    std::optional<Currency> LineBasePrice() const override { return basePrice; }
    void SetLineBasePrice(Currency p) override { basePrice = p; }
};

// Turns an absent price into "none", so it can be told from "0" and shows up readably in a failed
// QCOMPARE. Expected strings must use the form of toString, such as "8" or "12.5" without padding
// zeros.
QString text(const std::optional<Currency> &value)
{
    return value ? value->toString() : QStringLiteral("none");
}

} // namespace

// Qt Test calls the private slots in the order declared and feeds each slot from the one of the
// same name ending in _data. The class has no fields, so tests share no state and each builds its
// own matrix.
class TestOrderLinePrice : public QObject {
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
    void onlyNewOrEmptyLinesTakeThePrice_data();
    void onlyNewOrEmptyLinesTakeThePrice();
    void basePrice_data();
    void basePrice();
    void thresholds_data();
    void thresholds();
    void searchTies_data();
    void searchTies();
    void breakNames_data();
    void breakNames();
    void breakTargetsByLevelNames_data();
    void breakTargetsByLevelNames();
    void matrixKeepsRowsPerItem();
    void amountRowForColour_data();
    void amountRowForColour();
};

void TestOrderLinePrice::rule_data()
{
    QTest::addColumn<QString>("levelPrices");
    QTest::addColumn<QString>("customerLevel");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("baseTotal");
    QTest::addColumn<QString>("price");
    QTest::newRow("customer level wins") << "10;8;6" << "C" << 1 << "0" << "6";
    // Count 60 and amount 900 both reach C at 6, yet the customer's own level B at 8 wins, so the
    // customer level is not compared with the breaks.
    QTest::newRow("customer level in other case") << "10;8;6" << "b" << 60 << "900" << "8";
    QTest::newRow("customer level missing: breaks decide") << "10;8;6" << "Z" << 12 << "50" << "8";
    QTest::newRow("count break only") << "10;8;6" << "" << 12 << "50" << "8";
    QTest::newRow("amount break only") << "10;8;6" << "" << 5 << "600" << "6";
    // Count 60 reaches C at 6 and amount 150 reaches only B at 8, so the lower price, 6, is taken.
    QTest::newRow("both: the lower price") << "10;8;6" << "" << 60 << "150" << "6";
    QTest::newRow("both name the same level") << "10;8;6" << "" << 12 << "150" << "8";
    QTest::newRow("no break: worst price") << "10;8;6" << "" << 5 << "50" << "10";
    QTest::newRow("equal prices of two levels") << "10;7;7" << "" << 60 << "150" << "7";
    QTest::newRow("just below both thresholds") << "10;8;6" << "" << 9 << "99.99" << "10";
    // Thresholds are inclusive: 10 and 100 reach B, while 9 and 99.99 in the row above fall back
    // to the worst price.
    QTest::newRow("exactly on both thresholds") << "10;8;6" << "" << 10 << "100" << "8";
    QTest::newRow("customer level priced 0 counts") << "10;0;6" << "B" << 1 << "0" << "0";
    QTest::newRow("break level priced 0 counts") << "10;0;6" << "" << 12 << "0" << "0";
    QTest::newRow("empty customer level falls through") << "10;-;6" << "B" << 5 << "0" << "10";
    // Count 60 points to C, which has no price, so that result is dropped and the amount level B
    // supplies 8.
    QTest::newRow("empty count level: amount decides") << "10;8;-" << "" << 60 << "150" << "8";
    QTest::newRow("empty break levels: worst price") << "10;-;-" << "" << 60 << "600" << "10";
    QTest::newRow("worst price skips empty level") << "-;8;6" << "" << 1 << "0" << "8";
    // A 0 counts when a customer level or a break names it, as in the rows above, but a worst
    // price of 0 is taken as no price.
    QTest::newRow("all prices 0, no break: none") << "0;0;0" << "" << 5 << "0" << "none";
    QTest::newRow("nothing priced: none") << "-;-;-" << "Z" << 5 << "0" << "none";
    // Count reaches C at 7.0002 and amount reaches B at 7.0001. Rounding to two decimals would
    // make them equal and hide which one was chosen.
    QTest::newRow("four-decimal prices compare exactly") << "10;7.0001;7.0002" << "" << 60 << "150" << "7.0001";
}

void TestOrderLinePrice::rule()
{
    QFETCH(QString, levelPrices);
    QFETCH(QString, customerLevel);
    QFETCH(int, count);
    QFETCH(QString, baseTotal);
    QFETCH(QString, price);
    Order order;
    order.standardItem(levelPrices);
    order.baseTotal = money(baseTotal.toLatin1().constData());
    TPrice engine(order, customerLevel, QStringLiteral("I"), count);
    Line line;
    // No data row expects 99, so finding it afterwards proves that the engine did not write.
    line.price = money("99");
    // The price is looked up and written here, so GetPrice is read only afterwards.
    engine.SetPrice(true, &line);
    QCOMPARE(text(engine.GetPrice()), price);
    // A found price goes into the new line; none leaves it as it was.
    QCOMPARE(text(line.price), price == QLatin1String("none") ? QStringLiteral("99") : price);
}

void TestOrderLinePrice::onlyNewOrEmptyLinesTakeThePrice_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("after");
    QTest::newRow("new line") << true << "3" << true << "8";
    QTest::newRow("existing line keeps its price") << false << "3" << true << "3";
    // An existing line takes the price only because its own is empty; the row above keeps 3.
    QTest::newRow("existing line with its price emptied") << false << "none" << true << "8";
    QTest::newRow("not written when asked not to") << true << "3" << false << "3";
}

void TestOrderLinePrice::onlyNewOrEmptyLinesTakeThePrice()
{
    QFETCH(bool, isNew);
    QFETCH(QString, before);
    QFETCH(bool, write);
    QFETCH(QString, after);
    Order order;
    order.standardItem(QStringLiteral("10;8;6"));
    Line line;
    line.isNew = isNew;
    if (before != QLatin1String("none"))
        line.price = money(before.toLatin1().constData());
    // With no customer level, a count of 12 passes the break at 10 and finds B at 8, whatever the
    // state of the line.
    TPrice engine(order, QString(), QStringLiteral("I"), 12);
    engine.SetPrice(write, &line);
    // The found price stays available from the engine even when the line refuses it or writing is
    // switched off.
    QCOMPARE(text(engine.GetPrice()), QStringLiteral("8"));
    QCOMPARE(text(line.price), after);
}

void TestOrderLinePrice::basePrice_data()
{
    QTest::addColumn<QString>("levelPrices");
    QTest::addColumn<QString>("basePrice");
    QTest::newRow("highest level price") << "10;8;6" << "10";
    // The highest price sits on the middle level, so taking the first or last level would fail
    // here.
    QTest::newRow("highest anywhere") << "6;12.5;8" << "12.5";
    QTest::newRow("empty levels skipped") << "-;-;6" << "6";
    QTest::newRow("all 0: none") << "0;0;0" << "none";
}

void TestOrderLinePrice::basePrice()
{
    QFETCH(QString, levelPrices);
    QFETCH(QString, basePrice);
    Order order;
    order.standardItem(levelPrices);
    // Takes neither customer level nor count: the base price depends on the item's level prices
    // alone.
    TBasePrice engine(order, QStringLiteral("I"));
    Line line;
    engine.SetBasePrice(true, &line);
    QCOMPARE(text(engine.GetBasePrice()), basePrice);
    // The line began without a base price, so in the "none" row this also shows that nothing was
    // written.
    QCOMPARE(text(line.basePrice), basePrice);
}

void TestOrderLinePrice::thresholds_data()
{
    // L1, L2, L3 with L1 to L2 at count 10 (no amount) and L2 to L3 at count
    // 50 or amount 500.
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("countLevel");
    QTest::addColumn<QString>("amountLevel");
    QTest::newRow("9") << 9 << "0" << "" << "";
    QTest::newRow("10") << 10 << "0" << "L2" << "";
    QTest::newRow("49") << 49 << "0" << "L2" << "";
    QTest::newRow("50") << 50 << "0" << "L3" << "";
    // L2 has no amount threshold and must not count as reached by any amount. If its empty
    // threshold were read as 0, 499.99 would give L2 here.
    QTest::newRow("499.99") << 1 << "499.99" << "" << "";
    QTest::newRow("500") << 1 << "500" << "" << "L3";
}

void TestOrderLinePrice::thresholds()
{
    QFETCH(int, count);
    QFETCH(QString, amount);
    QFETCH(QString, countLevel);
    QFETCH(QString, amountLevel);
    TItemPriceMatrix m;
    // Equal prices leave the thresholds as the only thing that can decide the level.
    for (const char *level : {"L1", "L2", "L3"})
        m.AddLevelPrice(QStringLiteral("X"), QString::fromLatin1(level), money("1"));
    m.ApplyBreaks(QStringLiteral("X"), {{QStringLiteral("L1 to L2"), 10, Currency()},
                                        {QStringLiteral("L2 to L3"), 50, money("500")}});
    QCOMPARE(m.TravelPriceMatrixForCountBreak(QStringLiteral("X"), count), countLevel);
    QCOMPARE(m.TravelPriceMatrixForAmountBreak(QStringLiteral("X"), money(amount.toLatin1().constData())),
             amountLevel);
}

void TestOrderLinePrice::searchTies_data()
{
    // Levels P, Q, R added in this order with these count thresholds and
    // prices; the count searched is 100.
    QTest::addColumn<QString>("thresholds");
    QTest::addColumn<QString>("levelPrices");
    QTest::addColumn<QString>("countLevel");
    QTest::addColumn<QString>("worstLevel");
    QTest::newRow("highest threshold") << "5;20;10" << "3;2;1" << "Q" << "P";
    // P and Q both sit at 20, the highest threshold within 100, so the price decides: Q at 3 beats
    // P at 2.
    QTest::newRow("equal thresholds: higher price") << "20;20;5" << "2;3;1" << "Q" << "Q";
    QTest::newRow("equal thresholds and prices: added later") << "20;20;5" << "3;3;1" << "Q" << "Q";
    // P has no price and loses the tie at 20 to Q. For the worst price, Q and R are both 1, and R
    // wins as the one added later.
    QTest::newRow("equal threshold, one without price") << "20;20;5" << "-;1;1" << "Q" << "R";
    // P needs 101 and is out of reach. A threshold of 0 is no break, so Q and R do not qualify
    // either and the count search returns an empty level.
    QTest::newRow("threshold above the count") << "101;0;0" << "1;2;3" << "" << "R";
}

void TestOrderLinePrice::searchTies()
{
    QFETCH(QString, thresholds);
    QFETCH(QString, levelPrices);
    QFETCH(QString, countLevel);
    QFETCH(QString, worstLevel);
    TItemPriceMatrix m;
    const QStringList levels{QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("R")};
    const QStringList counts = thresholds.split(QLatin1Char(';'));
    const auto p = prices(levelPrices);
    // Collected first and applied in one call, when all three levels are present.
    QVector<TItemPriceMatrix::BreakRow> breaks;
    for (int i = 0; i < 3; ++i) {
        m.AddLevelPrice(QStringLiteral("X"), levels[i], p[i]);
        // A break row per level, named from a level outside the item.
        breaks.append({QStringLiteral("Z to ") + levels[i], counts[i].toInt(), Currency()});
    }
    m.ApplyBreaks(QStringLiteral("X"), breaks);
    QCOMPARE(m.TravelPriceMatrixForCountBreak(QStringLiteral("X"), 100), countLevel);
    QCOMPARE(m.TravelPriceMatrixForWorstPrice(QStringLiteral("X")), worstLevel);
}

void TestOrderLinePrice::breakNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("level");
    QTest::newRow("pair") << "Retail to Wholesale" << "Wholesale";
    // Cuts at the first " to " and keeps the rest whole, joins included. This is a cut by text
    // alone, without knowledge of an item's levels.
    QTest::newRow("first join only") << "A to B to C" << "B to C";
    QTest::newRow("no join") << "Retail Wholesale" << "";
    QTest::newRow("join at the start") << " to Wholesale" << "";
    QTest::newRow("empty") << "" << "";
}

void TestOrderLinePrice::breakNames()
{
    QFETCH(QString, name);
    QFETCH(QString, level);
    QCOMPARE(TItemPriceMatrix::ExtractPriceBreak(name), level);
}

void TestOrderLinePrice::breakTargetsByLevelNames_data()
{
    // The item's levels (price 20, 15, 10, ... in this order), one break
    // row with a count threshold of 10, and the level an order of 12 reaches.
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<QString>("breakName");
    QTest::addColumn<QString>("reached");
    QTest::newRow("plain pair") << QStringList{"Retail", "Bulk"} << "Retail to Bulk" << "Bulk";
    // Cutting at the first join would leave "to Bulk", which is no level. Matching against the
    // item's levels finds Bulk instead.
    QTest::newRow("lower level ends with the word to") << QStringList{"Up to", "Bulk"} << "Up to to Bulk" << "Bulk";
    QTest::newRow("higher level holds the join") << QStringList{"Retail", "Up to 10"} << "Retail to Up to 10"
                                                 << "Up to 10";
    // The search returns the level as the item spells it, not as the break name does.
    QTest::newRow("letter case of the level") << QStringList{"Retail", "Bulk"} << "Retail to BULK" << "Bulk";
    // Both "A to B" and "B" are levels that could end this name. The front part "A" is a level
    // too, while "A to A" is not, which settles it for "A to B".
    QTest::newRow("front is a level of the item") << QStringList{"A", "A to B", "B"} << "A to A to B" << "A to B";
    // Neither "X" nor "X to A" is a level, so nothing favours one ending over the other and the
    // break is left unassigned.
    QTest::newRow("two levels possible: none") << QStringList{"A to B", "B"} << "X to A to B" << "";
    QTest::newRow("names no level of the item") << QStringList{"Retail", "Bulk"} << "Retail to Trade" << "";
}

void TestOrderLinePrice::breakTargetsByLevelNames()
{
    QFETCH(QStringList, levels);
    QFETCH(QString, breakName);
    QFETCH(QString, reached);
    TItemPriceMatrix m;
    for (int i = 0; i < levels.size(); ++i)
        m.AddLevelPrice(QStringLiteral("X"), levels[i], money(QByteArray::number(20 - 5 * i).constData()));
    m.ApplyBreaks(QStringLiteral("X"), {{breakName, 10, Currency()}});
    // A count of 12 is past the threshold of 10, so an empty result can only mean that the name
    // matched no level.
    QCOMPARE(m.TravelPriceMatrixForCountBreak(QStringLiteral("X"), 12), reached);
}

void TestOrderLinePrice::matrixKeepsRowsPerItem()
{
    TItemPriceMatrix m;
    m.AddLevelPrice(QStringLiteral("I1"), QStringLiteral("A"), money("5"));
    m.AddLevelPrice(QStringLiteral("I1"), QStringLiteral("a"), money("9"));   // present: never refreshed
    m.AddLevelPrice(QStringLiteral("I2"), QStringLiteral("A"), money("7"));
    // Several break rows naming one level: the lowest sequence wins.
    m.ApplyBreaks(QStringLiteral("I1"), {{QStringLiteral("Z to A"), 3, Currency()},
                                         {QStringLiteral("Y to A"), 8, Currency()}});
    // Levels are matched without regard to case, so "a" added no row to I1: one row there and one
    // in I2.
    QCOMPARE(m.RowCount(), 2);
    QCOMPARE(text(m.PriceFromItemNumberAndBreakName(QStringLiteral("I1"), QStringLiteral("A"))), QStringLiteral("5"));
    QCOMPARE(m.ItemRows(QStringLiteral("I1")).first().breakCount, 3);
    // Breaks applied to I1 leave the same-named level of I2 without a threshold.
    QCOMPARE(m.TravelPriceMatrixForCountBreak(QStringLiteral("I2"), 100), QString());
    // A copy given other breaks is its own: the original keeps its rows.
    TItemPriceMatrix copy = m;
    // A later call replaces the earlier threshold, even with a higher one: 3 becomes 50. The
    // lowest-sequence rule holds only among rows of one call.
    copy.ApplyBreaks(QStringLiteral("I1"), {{QStringLiteral("Z to A"), 50, Currency()}});
    QCOMPARE(copy.ItemRows(QStringLiteral("I1")).first().breakCount, 50);
    QCOMPARE(m.ItemRows(QStringLiteral("I1")).first().breakCount, 3);
    m.RemoveItem(QStringLiteral("I1"));
    QCOMPARE(m.RowCount(), 1);
    QVERIFY(!m.PriceFromItemNumberAndBreakName(QStringLiteral("I1"), QStringLiteral("A")));
    QCOMPARE(text(m.PriceFromItemNumberAndBreakName(QStringLiteral("I2"), QStringLiteral("A"))), QStringLiteral("7"));
}

void TestOrderLinePrice::amountRowForColour_data()
{
    QTest::addColumn<QString>("baseTotal");
    QTest::addColumn<QString>("level");
    // Unlike TravelPriceMatrixForAmountBreak, which gives an empty level when nothing is reached,
    // this lookup falls back to the row with the highest price.
    QTest::newRow("no threshold reached: highest price") << "50" << "A";
    QTest::newRow("first threshold") << "100" << "B";
    QTest::newRow("second threshold") << "800" << "C";
}

void TestOrderLinePrice::amountRowForColour()
{
    QFETCH(QString, baseTotal);
    QFETCH(QString, level);
    Order order;
    order.standardItem(QStringLiteral("10;8;6"));
    const auto *row = order.matrix.HighestAmountRowReached(QStringLiteral("I"), money(baseTotal.toLatin1().constData()));
    // QVERIFY leaves the test on failure, so the row is not dereferenced when null.
    QVERIFY(row);
    QCOMPARE(row->level, level);
    // An item without rows has nothing to fall back to and gives null, so callers must check the
    // pointer.
    QVERIFY(!order.matrix.HighestAmountRowReached(QStringLiteral("other"), Currency()));
}

// Runs with a core application and needs no display. The moc file is included below because a
// Q_OBJECT class defined in a .cpp file needs its generated code in the same unit to link.
QTEST_GUILESS_MAIN(TestOrderLinePrice)
#include "tst_orderlineprice.moc"
