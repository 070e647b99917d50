// The price selection window of an order line, driven by mouse: the item's
// level prices read from the store (lowest first, a level without a price
// left out), the two exclusive choices with Apply enabled only once a
// choice of the checked kind is made, and the choice reported for a line's
// price or a level for the whole order; Close reports nothing.
#include "promotiontests.h"
#include "plants/plantsfixture.h"

#include "global/applicationglobal.h"
#include "pricing/windows/form_orderpriceselection.h"
#include "support/modalwindow.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// The prices go in from highest to lowest, 12, 10.5 and 9, so an ascending list can come only from
// the reading code. 'Club' has a level but a NULL price, and ACER00002 has a Retail of 1 that
// would head the list if the item were not part of the lookup.
QStringList PriceRows()
{
    return {"insert into price_category values (1, 'Trees')",
            "insert into plant (plant_key, plant_latin_name, plant_price_category) values (1, 'Acer rubrum', 'Trees')",
            "insert into plant_price (plant_key, plant_prc_item) values (1, 'ACER00001')",
            "insert into plant_price (plant_key, plant_prc_item) values (1, 'ACER00002')",
            "insert into plant_price_level values (1, 'ACER00001', 'Retail', 12)",
            "insert into plant_price_level values (1, 'ACER00001', 'Wholesale', 10.5)",
            "insert into plant_price_level values (1, 'ACER00001', 'Grower', 9)",
            "insert into plant_price_level values (1, 'ACER00001', 'Club', NULL)",
            "insert into plant_price_level values (1, 'ACER00002', 'Retail', 1)"};
}

// Lists the buttons in the order findChildren gives them. Choice counts in the same order, so the
// text at position 1 here belongs to the button that Choice(group, 1) returns.
QStringList Texts(QGroupBox *group)
{
    QStringList out;
    for (QRadioButton *button : group->findChildren<QRadioButton *>())
        out << button->text();
    return out;
}

// value() gives a null pointer for an index past the end instead of asserting as at() would, so
// the caller has to test the result before clicking on it.
QRadioButton *Choice(QGroupBox *group, int index)
{
    return group->findChildren<QRadioButton *>().value(index);
}

// A click on the box's square.
void ClickBox(QCheckBox *box)
{
    // The point is given because a click without one lands in the middle of the widget, which in a
    // box stretched beyond its label need not be a place that toggles it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

} // namespace

// The cases share one fixture: each prepares it with its own data and store, and cleanup finishes
// it before the next case starts.
class PriceSelectionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void levelPricesOfAnItemLowestFirst_data();
    void levelPricesOfAnItemLowestFirst();
    void choicesByMouse_data();
    void choicesByMouse();

private:
    plantstests::PlantsFixture m_fixture;
};

void PriceSelectionTest::initTestCase()
{
    QString reason;
    // A skip here, in initTestCase, skips every case of the class, so a machine that cannot
    // provide the databases reports a reason instead of failures.
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
    // The expected texts, such as "11.0000", are written with a dot, so the separator is fixed
    // here and does not depend on the machine's locale.
    ApplicationGlobal::DecimalCharacter = QStringLiteral(".");
}

void PriceSelectionTest::cleanup()
{
    m_fixture.finish();
}

void PriceSelectionTest::levelPricesOfAnItemLowestFirst_data()
{
    // Adds the "briefcase" column that the test fetches, so the same price list is checked against
    // both data stores.
    plantstests::AddDataStoreRows();
}

void PriceSelectionTest::levelPricesOfAnItemLowestFirst()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, PriceRows());
    QStringList seen;
    for (const auto &price : TForm_OrderPriceSelection::ItemLevelPrices(1, "ACER00001"))
        seen << price.level + '=' + price.price.toString();
    // A NULL price read as zero would put "Club=0" in front, and a lookup by plant alone would add
    // "Retail=1".
    QCOMPARE(seen, (QStringList{"Grower=9", "Wholesale=10.5", "Retail=12"}));
    // An item that does not exist gives an empty list, not an error.
    QVERIFY(TForm_OrderPriceSelection::ItemLevelPrices(1, "NONE").empty());
}

void PriceSelectionTest::choicesByMouse_data()
{
    // The number in a step is a position in the ascending price list: 0 is Grower at 9, 1 is
    // Wholesale at 10.5 and 2 is Retail at 12. The side that is not applied is expected at its
    // unset value, a price of "0" or an empty level.
    QTest::addColumn<QString>("choose");   // "item N", "order N", "item then unchecked", "close"
    QTest::addColumn<bool>("appliedItem");
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("appliedOrder");
    QTest::addColumn<QString>("level");
    QTest::newRow("a line's price") << "item 1" << true << "10.5" << false << "";
    QTest::newRow("a level for the order") << "order 0" << false << "0" << true << "Grower";
    // The order's choice made, then the item box checked: the item wins.
    QTest::newRow("switching to the item") << "order 2;item 2" << true << "12" << false << "";
    QTest::newRow("closed") << "close" << false << "0" << false << "";
}

void PriceSelectionTest::choicesByMouse()
{
    QFETCH(QString, choose);
    QFETCH(bool, appliedItem);
    QFETCH(QString, price);
    QFETCH(bool, appliedOrder);
    QFETCH(QString, level);
    m_fixture.prepare(false, PriceRows());
    // Set to a known screen so that the checks at the end can tell that the window puts its own
    // code in place while open and restores this one on closing.
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeOrder;
    PriceSelectionLine line;
    line.description = "Acer rubrum 1 Gal";
    // Read from text because a double cannot hold 123.455 exactly, and the third decimal is what
    // the check of the displayed total depends on.
    core::Currency::fromString("123.455", &line.baseSubtotal);
    line.currentPrice = core::Currency::fromDouble(11);
    line.prices = TForm_OrderPriceSelection::ItemLevelPrices(1, "ACER00001");
    PriceSelectionResult result;
    QString caption, total, current, recommended;
    QStringList items, orders;
    // Starts as true, the opposite of what is expected, so the check after the window closes
    // cannot pass unless the value was really read.
    bool applyAtFirst = true;
    int code = -1;
    // Execute blocks while the window is open, so the first function opens it and the second
    // drives it meanwhile. What the second reads is kept in the variables above and compared after
    // closing.
    const bool shown = testsupport::WithModalWindow<TForm_OrderPriceSelection>(
        [&] { result = TForm_OrderPriceSelection::Execute(nullptr, line); },
        [&](TForm_OrderPriceSelection &w) {
            code = ApplicationGlobal::ActiveScreenCode;
            caption = w.windowTitle();
            total = w.wwDBEdit_TotalAmt->text();
            current = w.wwDBEdit_CurrentPrice->text();
            recommended = w.wwDBEdit_SystemPrice->text();
            items = Texts(w.wwRadioGroup_AdjustItem);
            orders = Texts(w.wwRadioGroup_AdjustOrder);
            applyAtFirst = w.BitBtn_Apply->isEnabled();
            // Leaves before anything is chosen, so the result must come back with neither flag
            // set.
            if (choose == "close") {
                QTest::mouseClick(w.CloseBtn, Qt::LeftButton);
                return;
            }
            // Checking a box and unchecking it again leaves Apply disabled.
            ClickBox(w.CheckBox_AdjustItem);
            QVERIFY(w.wwRadioGroup_AdjustItem->isEnabled());
            QVERIFY(!w.BitBtn_Apply->isEnabled());
            ClickBox(w.CheckBox_AdjustItem);
            QVERIFY(!w.wwRadioGroup_AdjustItem->isEnabled());
            // "order 2;item 2" makes two rounds: Retail for the order, then the item box and its
            // own Retail. Apply has to be enabled after each round, not just after the last.
            for (const QString &step : choose.split(';')) {
                const bool item = step.startsWith("item");
                QCheckBox *box = item ? w.CheckBox_AdjustItem : w.CheckBox_AdjustOrder;
                QGroupBox *group = item ? w.wwRadioGroup_AdjustItem : w.wwRadioGroup_AdjustOrder;
                ClickBox(box);
                QVERIFY(box->isChecked());
                QRadioButton *radio = Choice(group, step.section(' ', 1).toInt());
                // Stops on a missing button before the click uses the pointer.
                QVERIFY(radio);
                QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
                QVERIFY(w.BitBtn_Apply->isEnabled());
            }
            const QString folder = qEnvironmentVariable("VERDANTA_SHOTS");
            if (!folder.isEmpty())
                w.grab().save(folder + "/priceselection.png");
            QTest::mouseClick(w.BitBtn_Apply, Qt::LeftButton);
        });
    // Checked first, because without a window the values below would still be their starting ones
    // and the failures would mislead.
    QVERIFY2(shown, "no price selection window was shown");
    QCOMPARE(code, ApplicationGlobal::ScreenCodeOrderPriceSelection);
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodeOrder);
    QCOMPARE(caption, QStringLiteral("Price Selection - Acer rubrum 1 Gal"));
    // 123.455 shown to two decimals by the money rule (as 97.425 gives
    // 97.42).
    QCOMPARE(total, QStringLiteral("123.45"));
    QCOMPARE(current, QStringLiteral("11.0000"));
    QCOMPARE(recommended, QString());
    QCOMPARE(items, (QStringList{"  9.0000 (Grower)", "  10.5000 (Wholesale)", "  12.0000 (Retail)"}));
    QCOMPARE(orders, (QStringList{"  Adjust to Grower where needed", "  Adjust to Wholesale where needed",
                                  "  Adjust to Retail where needed"}));
    QVERIFY(!applyAtFirst);
    // After "order 2;item 2" the order's earlier choice must be gone altogether: appliedOrder is
    // false and the level is empty again.
    QCOMPARE(result.appliedItem, appliedItem);
    QCOMPARE(result.price.toString(), price);
    QCOMPARE(result.appliedOrder, appliedOrder);
    QCOMPARE(result.level, level);
}

// The return value is the number of failed cases, so zero means success to the caller.
int runPriceSelectionTests(int argc, char **argv)
{
    PriceSelectionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_priceselection.moc"
