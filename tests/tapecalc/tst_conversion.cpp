/*
 * Tests unit conversion from the table text to the calculator's tape. A TConvertList loads the
 * table, links units through chains of factors and answers each pair with a text: "x" to multiply,
 * "d" to divide, "s" for a special formula. TConversion turns such a text into key codes, which a
 * Calculator then presses. Most tests share one list loaded from the resource under the US English
 * locale, while the error tests load small tables of their own. Locale and display mode are
 * global, so the setup functions fix them before the tests depend on them.
 */
#include "support_calculator.h"

#include "platform/core/exception.h"
#include "tapecalc/conversion.h"
#include "tapecalc/convertlist.h"
#include "tapecalc/tc_consts.h"

#include <QBuffer>
#include <QLocale>
#include <QtTest>
#include <clocale>
#include <cmath>

using tc_consts::Extended;

namespace {

// One from unit in to units, as the factor text says.
Extended FactorValue(const QString &factor)
{
    Extended n = 0;
    // The number is read with the current locale's decimal separator, because the list writes its
    // factors that way. An unreadable text gives NaN, which fails every tolerance check it enters.
    if (tc_consts::ReadNumber(QStringView(factor).mid(1), tc_consts::DecimalSeparator(),
                              tc_consts::NumberForm::Complete, n)
        != tc_consts::ReadStatus::Ok)
        return std::nanl("");
    // "x12" gives 12, and any other letter is taken as a division, so "d12" gives 1/12. Special
    // texts such as "s1" hold no factor, so callers must leave them out.
    return factor.startsWith(u'x') ? n : 1 / n;
}

std::unique_ptr<TConvertList> LoadText(const QByteArray &table)
{
    QBuffer buffer;
    buffer.setData("DO\tNOT\tDELETE\tTHE FIRST TWO LINES!\r\nCATEGORY\tFROM\tTO\tMULTIPLIER\r\n" + table);
    buffer.open(QIODevice::ReadOnly);
    return std::make_unique<TConvertList>(buffer);
}

// Returns an empty text when nothing was thrown. Exceptions of other types pass through and fail
// the test.
QString ExceptionText(const std::function<void()> &call)
{
    try {
        call();
    } catch (const core::Exception &error) {
        return error.message();
    }
    return QString();
}

} // namespace

class TestConversion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // The display mode is shared by the whole program and shapes both display and tape texts, so
    // every test starts from mode 0.
    void init() { tc_consts::SetDisplayMode(0); }

    void categoriesAndUnits();
    void factors_data();
    void factors();
    void factorTexts_data();
    void factorTexts();
    void everyPairIsLinkedConsistently();
    void conversionsOnTheCalculator_data();
    void conversionsOnTheCalculator();
    void conversionReplacesThePendingOperator();
    void invert();
    void conversionFromList();
    void factorDescriptions_data();
    void factorDescriptions();
    void hintAndSettingsRanges();
    void badLineIsSkipped_data();
    void badLineIsSkipped();
    void unlinkedUnitsAreDropped();
    void damagedTableIsUnusable();
    void lookupErrors();
    void commaLocale();

private:
    std::unique_ptr<TConvertList> m_list;
    int Category(const QString &name) const { return m_list->FindCategory(name); }
};

void TestConversion::initTestCase()
{
    // CValue reads expected values with strtold, which follows the C locale, so the decimal point
    // is fixed here. The Qt locale must be set before the list is loaded, since the factor texts
    // take over its separator.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_list = TConvertList::FromResource();
    QVERIFY(m_list->Usable());
    // An empty message list proves that the supplied table loads without a skipped line or an
    // unlinked unit.
    QVERIFY(m_list->LoadMessages().isEmpty());
}

void TestConversion::categoriesAndUnits()
{
    QStringList categories;
    for (int i = 0; i < m_list->CategoryCount(); ++i)
        categories.append(m_list->GetCategory(i));
    QCOMPARE(categories, QStringList({"area", "astronomical", "kitchen", "length", "speed", "storage", "temperature",
                                      "time", "volume", "weight"}));
    // Smallest first, from the reference unit (feet) outwards.
    QCOMPARE(m_list->Units(Category("length")),
             QStringList({"angstroms", "nanometers", "microns", "millimeters", "centimeters", "inches", "decimeters",
                          "hands", "spans", "feet", "cubits", "yards", "meters", "fathoms", "rods", "decameters",
                          "hectometers", "furlongs", "kilometers", "miles", "nautical miles"}));
    QCOMPARE(m_list->Units(Category("temperature")),
             QStringList({"degrees fahrenheit", "degrees celsius", "degrees kelvin"}));
    // One count per category, in the alphabetical order checked above: 15 for area, 6 for
    // astronomical and so on. A unit that is added or dropped shows up here.
    const QList<int> counts{15, 6, 20, 21, 12, 13, 3, 17, 30, 17};
    for (int i = 0; i < m_list->CategoryCount(); ++i)
        QCOMPARE(m_list->Units(i).size(), counts[i]);
    const QStringList time = m_list->Units(Category("time"));
    QCOMPARE(time.first(), QStringLiteral("attoseconds"));
    QCOMPARE(time.last(), QStringLiteral("millenia"));
    // Quoted names keep their commas.
    QVERIFY(m_list->Units(Category("volume")).contains("gallons (us, dry)"));
}

void TestConversion::factors_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("expected"); // one from unit in to units, from the unit definitions

    QTest::newRow("inches > centimeters") << "length" << "inches" << "centimeters" << "2.54";
    QTest::newRow("feet > meters") << "length" << "feet" << "meters" << "0.3048";
    QTest::newRow("yards > meters") << "length" << "yards" << "meters" << "0.9144";
    QTest::newRow("nautical miles > meters") << "length" << "nautical miles" << "meters" << "1852";
    QTest::newRow("nautical miles > feet") << "length" << "nautical miles" << "feet" << "6076.11548556430446";
    QTest::newRow("kilometers > miles") << "length" << "kilometers" << "miles" << "0.62137119223733397";
    // A mile is 5280 x 0.3048 = 1609.344 meters, and divided by 1852 that is 0.868976... nautical
    // miles.
    QTest::newRow("miles > nautical miles") << "length" << "miles" << "nautical miles" << "0.868976241900647948";
    QTest::newRow("furlongs > feet") << "length" << "furlongs" << "feet" << "660";
    QTest::newRow("hands > centimeters") << "length" << "hands" << "centimeters" << "10.16";
    QTest::newRow("angstroms > nanometers") << "length" << "angstroms" << "nanometers" << "0.1";
    QTest::newRow("acres > square meters") << "area" << "acres" << "square meters" << "4046.8564224";
    QTest::newRow("hectares > acres") << "area" << "hectares" << "acres" << "2.47105381467165342";
    QTest::newRow("square miles > square kilometers") << "area" << "square miles" << "square kilometers" << "2.589988110336";
    // 36 square miles of 640 acres each.
    QTest::newRow("township > acres") << "area" << "township" << "acres" << "23040";
    QTest::newRow("square inches > square centimeters") << "area" << "square inches" << "square centimeters" << "6.4516";
    QTest::newRow("astronomical units > kilometers") << "astronomical" << "astronomical units" << "kilometers" << "149597870.7";
    QTest::newRow("light-years > kilometers") << "astronomical" << "light-years" << "kilometers" << "9460730472580.8";
    QTest::newRow("light-years > astronomical units") << "astronomical" << "light-years" << "astronomical units" << "63241.0770842662803";
    // A parsec is 648000 / pi astronomical units.
    QTest::newRow("parsecs > astronomical units") << "astronomical" << "parsecs" << "astronomical units" << "206264.806247096355";
    QTest::newRow("parsecs > light-years") << "astronomical" << "parsecs" << "light-years" << "3.26156377716743356";
    QTest::newRow("parsecs > miles") << "astronomical" << "parsecs" << "miles" << "19173511576713.0413";
    QTest::newRow("light-seconds > kilometers") << "astronomical" << "light-seconds" << "kilometers" << "299792.458";
    QTest::newRow("gallons (us) > liters") << "volume" << "gallons (us)" << "liters" << "3.785411784";
    QTest::newRow("cubic feet > liters") << "volume" << "cubic feet" << "liters" << "28.316846592";
    // 4.54609 liters divided by 3.785411784 liters.
    QTest::newRow("gallons (uk) > gallons (us)") << "volume" << "gallons (uk)" << "gallons (us)" << "1.20094992550485493";
    QTest::newRow("bushels > liters") << "volume" << "bushels" << "liters" << "35.23907016688";
    QTest::newRow("barrels (crude oil) > liters") << "volume" << "barrels (crude oil)" << "liters" << "158.987294928";
    // 43560 cubic feet of 0.028316846592 cubic meters each.
    QTest::newRow("acre-feet > cubic meters") << "volume" << "acre-feet" << "cubic meters" << "1233.48183754752";
    QTest::newRow("tuns > gallons (us)") << "volume" << "tuns" << "gallons (us)" << "252";
    QTest::newRow("gills (uk) > milliliters/ccs") << "volume" << "gills (uk)" << "milliliters/ccs" << "142.0653125";
    QTest::newRow("cups (us) > milliliters/ccs") << "volume" << "cups (us)" << "milliliters/ccs" << "236.5882365";
    QTest::newRow("pints (us, dry) > cubic inches") << "volume" << "pints (us, dry)" << "cubic inches" << "33.6003125";
    QTest::newRow("pounds (avoir) > kilograms") << "weight" << "pounds (avoir)" << "kilograms" << "0.45359237";
    // 7000 grains against 5760 grains, which is 175/144.
    QTest::newRow("pounds (avoir) > pounds (troy)") << "weight" << "pounds (avoir)" << "pounds (troy)" << "1.21527777777777778";
    QTest::newRow("ounces (troy) > grams") << "weight" << "ounces (troy)" << "grams" << "31.1034768";
    QTest::newRow("ounces (troy) > ounces (avoir)") << "weight" << "ounces (troy)" << "ounces (avoir)" << "1.09714285714285714";
    QTest::newRow("grains > grams") << "weight" << "grains" << "grams" << "0.06479891";
    QTest::newRow("pennyweight > grams") << "weight" << "pennyweight" << "grams" << "1.55517384";
    QTest::newRow("carats > grams") << "weight" << "carats" << "grams" << "0.2";
    QTest::newRow("stone > kilograms") << "weight" << "stone" << "kilograms" << "6.35029318";
    QTest::newRow("long tons > kilograms") << "weight" << "long tons" << "kilograms" << "1016.0469088";
    QTest::newRow("hundredweights > pounds (avoir)") << "weight" << "hundredweights" << "pounds (avoir)" << "100";
    QTest::newRow("drams (avoir) > grams") << "weight" << "drams (avoir)" << "grams" << "1.7718451953125";
    QTest::newRow("scruples (apoth) > grains") << "weight" << "scruples (apoth)" << "grains" << "20";
    QTest::newRow("teaspoons (us) > milliliters/ccs") << "kitchen" << "teaspoons (us)" << "milliliters/ccs" << "4.92892159375";
    QTest::newRow("tablespoons (us) > milliliters/ccs") << "kitchen" << "tablespoons (us)" << "milliliters/ccs" << "14.78676478125";
    QTest::newRow("fluid ounces (uk) > milliliters/ccs") << "kitchen" << "fluid ounces (uk)" << "milliliters/ccs" << "28.4130625";
    // The kitchen category uses the metric spoons, 15 and 5 milliliters, although its other UK
    // measures follow the imperial gallon.
    QTest::newRow("tablespoons (uk) > milliliters/ccs") << "kitchen" << "tablespoons (uk)" << "milliliters/ccs" << "15";
    QTest::newRow("teaspoons (uk) > milliliters/ccs") << "kitchen" << "teaspoons (uk)" << "milliliters/ccs" << "5";
    QTest::newRow("pints (uk) > liters") << "kitchen" << "pints (uk)" << "liters" << "0.56826125";
    QTest::newRow("fluid drams > milliliters/ccs") << "kitchen" << "fluid drams" << "milliliters/ccs" << "3.6966911953125";
    QTest::newRow("kitchen gallons (uk) > gallons (us)") << "kitchen" << "gallons (uk)" << "gallons (us)" << "1.20094992550485493";
    QTest::newRow("teaspoons (us) > pinches") << "kitchen" << "teaspoons (us)" << "pinches" << "8";
    QTest::newRow("days > seconds") << "time" << "days" << "seconds" << "86400";
    QTest::newRow("years > months (average)") << "time" << "years" << "months (average)" << "12";
    // A year counts as 365.25 days: 100 x 365.25 x 86400 = 3155760000.
    QTest::newRow("centuries > seconds") << "time" << "centuries" << "seconds" << "3155760000";
    QTest::newRow("minutes > attoseconds") << "time" << "minutes" << "attoseconds" << "6e19";
    QTest::newRow("millenia > days") << "time" << "millenia" << "days" << "365250";
    QTest::newRow("exabytes > bytes") << "storage" << "exabytes" << "bytes" << "1152921504606846976";
    // Plain units are binary and the ones marked decimal are powers of ten: 10^12 / 2^30 =
    // 931.32...
    QTest::newRow("terabytes (decimal) > gigabytes") << "storage" << "terabytes (decimal)" << "gigabytes" << "931.322574615478516";
    QTest::newRow("megabytes > kilobytes (decimal)") << "storage" << "megabytes" << "kilobytes (decimal)" << "1048.576";
    QTest::newRow("knots > kilometers per hour") << "speed" << "knots" << "kilometers per hour" << "1.852";
    QTest::newRow("knots > meters per second") << "speed" << "knots" << "meters per second" << "0.514444444444444444";
    QTest::newRow("miles per hour > meters per second") << "speed" << "miles per hour" << "meters per second" << "0.44704";
    QTest::newRow("speed of light > kilometers per second") << "speed" << "speed of light" << "kilometers per second" << "299792.458";
    QTest::newRow("feet per second > meters per second") << "speed" << "feet per second" << "meters per second" << "0.3048";
    QTest::newRow("speed of light > miles per second") << "speed" << "speed of light" << "miles per second" << "186282.39705122087";
}

void TestConversion::factors()
{
    QFETCH(QString, category);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, expected);
    const int c = Category(category);
    const int f = m_list->FindUnit(c, from);
    const int t = m_list->FindUnit(c, to);
    // FindUnit gives -1 for an unknown name, so a misspelt row stops here instead of passing a bad
    // index to GetFactor.
    QVERIFY(f >= 0 && t >= 0);
    const Extended want = CValue(expected);
    // Both directions are checked, since the way back has a factor text of its own. Forward must
    // equal the expected value and backward its reciprocal, so the backward check multiplies.
    const Extended forward = FactorValue(m_list->GetFactor(c, f, t));
    const Extended backward = FactorValue(m_list->GetFactor(c, t, f));
    // 18 significant digits in each factor; a few roundings along a chain.
    QVERIFY2(std::fabs(forward / want - 1) < 1e-16L, qPrintable(m_list->GetFactor(c, f, t)));
    // The bound is finer than the precision of a double, about 2.2e-16, so the values have to stay
    // in Extended throughout.
    QVERIFY2(std::fabs(backward * want - 1) < 1e-16L, qPrintable(m_list->GetFactor(c, t, f)));
}

void TestConversion::factorTexts_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("factor");

    QTest::newRow("table line") << "length" << "feet" << "inches" << "x12";
    // The way back keeps the number and changes the letter. Writing 1/12 as a multiplier would
    // have to round it.
    QTest::newRow("reverse of a table line") << "length" << "inches" << "feet" << "d12";
    QTest::newRow("same unit") << "length" << "feet" << "feet" << "x1";
    // Inches reach centimeters through feet. Dividing 30.48 by 12 gives exactly 2.54, while
    // multiplying by a rounded 1/12 could leave stray digits.
    QTest::newRow("chained, divided the short way") << "length" << "inches" << "centimeters" << "x2.54";
    QTest::newRow("chained, meters to feet") << "length" << "meters" << "feet" << "x3.28083989501312336";
    QTest::newRow("twelve months a year") << "time" << "months (average)" << "years" << "d12";
    QTest::newRow("two pounds, 175/144") << "weight" << "pounds (troy)" << "pounds (avoir)" << "d1.21527777777777778";
    QTest::newRow("table text as written") << "time" << "minutes" << "attoseconds" << "x6e19";
    // 3600 x 1e18 = 3.6e21 is computed and takes the calculated style with "e+". The row above
    // keeps "6e19" as the table spells it.
    QTest::newRow("chained, exponent form from 1E19") << "time" << "hours" << "attoseconds" << "x3.6e+21";
    // 1e18 is still written out with its 19 digits; the exponent form starts one power of ten
    // later.
    QTest::newRow("chained, 19 digits") << "time" << "seconds" << "attoseconds" << "x1000000000000000000";
    QTest::newRow("special") << "temperature" << "degrees fahrenheit" << "degrees celsius" << "s1";
    QTest::newRow("special back") << "temperature" << "degrees kelvin" << "degrees fahrenheit" << "s6";
}

void TestConversion::factorTexts()
{
    QFETCH(QString, category);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, factor);
    const int c = Category(category);
    QCOMPARE(m_list->GetFactor(c, m_list->FindUnit(c, from), m_list->FindUnit(c, to)), factor);
}

void TestConversion::everyPairIsLinkedConsistently()
{
    for (int c = 0; c < m_list->CategoryCount(); ++c) {
        // Temperatures have special texts without a multiplier, which FactorValue cannot turn into
        // a meaningful number.
        if (m_list->GetCategory(c) == QLatin1String("temperature"))
            continue;
        const int n = static_cast<int>(m_list->Units(c).size());
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const Extended ij = FactorValue(m_list->GetFactor(c, i, j));
                const Extended ji = FactorValue(m_list->GetFactor(c, j, i));
                const QString where = m_list->GetCategory(c) + u':' + QString::number(i) + u'>' + QString::number(j);
                // The two directions must cancel out. For a unit paired with itself the factor is
                // 1, so the loops need no exception for i equal to j.
                QVERIFY2(std::fabs(ij * ji - 1) < 1e-17L, qPrintable(where));
                // Smaller units come first; equal units (liters and cubic decimeters) may stand either way.
                QVERIFY2(i > j || ij <= 1 + 1e-17L, qPrintable(where));
                // Going by way of a third unit gives the same factor.
                for (int k = 0; k < n; k += 3) {
                    const Extended via = FactorValue(m_list->GetFactor(c, i, k)) * FactorValue(m_list->GetFactor(c, k, j));
                    // The bound is ten times wider than for a pair, because two separately rounded
                    // factors are multiplied here. A failure names the category and the three unit
                    // indexes, for example "volume:2>5/3".
                    QVERIFY2(std::fabs(via / ij - 1) < 1e-16L, qPrintable(where + u'/' + QString::number(k)));
                }
            }
        }
    }
}

void TestConversion::conversionsOnTheCalculator_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("tape");

    // The number being typed is first closed with "=", which leaves the total 3. That total is
    // then multiplied by 12, so the tape shows the entry, its total and the conversion.
    QTest::newRow("3 feet while typing") << "length" << "feet" << "inches" << "3" << "36" << "3 = | 3 T | 3 * | 12 = | 36 T";
    // The keys already end in a total, so the conversion starts from it and adds no second "=".
    QTest::newRow("after a total") << "length" << "feet" << "inches" << "1 + 2 =" << "36"
                                   << "1 + | 2 = | 3 T | 3 * | 12 = | 36 T";
    QTest::newRow("12 in") << "length" << "inches" << "centimeters" << "12" << "30.48" << "";
    QTest::newRow("30.48 cm") << "length" << "centimeters" << "inches" << "30.48" << "12" << "";
    // The factor is used with its eight exact digits, so the result shows no rounding tail.
    QTest::newRow("1 lb, by the exact reciprocal") << "weight" << "pounds (avoir)" << "kilograms" << "1" << "0.45359237"
                                                   << "1 = | 1 T | 1 * | 0.45359237 = | 0.45359237 T";
    QTest::newRow("1 kg") << "weight" << "kilograms" << "pounds (avoir)" << "1" << "2.20462262184877581" << "";
    QTest::newRow("10 ft") << "length" << "feet" << "meters" << "10" << "3.048" << "";
    // The "d" factor reaches the tape as a real division by 12.
    QTest::newRow("36 in, dividing by 12") << "length" << "inches" << "feet" << "36" << "3" << "36 = | 36 T | 36 / | 12 = | 3 T";
    QTest::newRow("1 US gal") << "volume" << "gallons (us)" << "liters" << "1" << "3.785411784" << "";
    QTest::newRow("1 US gal in the kitchen") << "kitchen" << "gallons (us)" << "liters" << "1" << "3.785411784" << "";
    QTest::newRow("1 mile") << "astronomical" << "miles" << "kilometers" << "1" << "1.609344" << "";
    QTest::newRow("1 nautical mile") << "length" << "nautical miles" << "meters" << "1" << "1,852" << "";
    // The factor is 1152921504606846976. The display keeps 18 significant digits, so the final 76
    // is rounded to 80.
    QTest::newRow("1 exabyte, a 19-digit factor") << "storage" << "exabytes" << "bytes" << "1" << "1,152,921,504,606,846,980" << "";
    QTest::newRow("1 minute in attoseconds") << "time" << "minutes" << "attoseconds" << "1" << "6e+19" << "";
    // A special conversion is pressed as several steps: 0 x 9 / 5 + 32 = 32. A tape line shows the
    // operator that follows its number, hence "9 /" and "5 +".
    QTest::newRow("0 C") << "temperature" << "degrees celsius" << "degrees fahrenheit" << "0" << "32"
                         << "0 = | 0 T | 0 * | 9 / | 5 + | 32 = | 32 T";
    QTest::newRow("212 F") << "temperature" << "degrees fahrenheit" << "degrees celsius" << "212" << "100" << "";
    // (-40 - 32) x 5 / 9 = -40, which also carries a negative entry through the formula.
    QTest::newRow("-40 F") << "temperature" << "degrees fahrenheit" << "degrees celsius" << "40 ±" << "-40" << "";
    QTest::newRow("0 C in kelvin") << "temperature" << "degrees celsius" << "degrees kelvin" << "0" << "273.15" << "";
    QTest::newRow("273.15 K") << "temperature" << "degrees kelvin" << "degrees celsius" << "273.15" << "0" << "";
    QTest::newRow("32 F in kelvin") << "temperature" << "degrees fahrenheit" << "degrees kelvin" << "32" << "273.15" << "";
    // 373.15 - 273.15 = 100, and 100 x 9 / 5 + 32 = 212.
    QTest::newRow("373.15 K in fahrenheit") << "temperature" << "degrees kelvin" << "degrees fahrenheit" << "373.15" << "212" << "";
}

void TestConversion::conversionsOnTheCalculator()
{
    QFETCH(QString, category);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, keys);
    QFETCH(QString, display);
    QFETCH(QString, tape);
    const int c = Category(category);
    const TConversion conversion = TConversion::FromList(*m_list, c, m_list->FindUnit(c, from), m_list->FindUnit(c, to));

    Calculator calc;
    calc.Press(KeyCodes(keys));
    // The codes depend on the calculator's state, so they are asked for after the keys are
    // pressed: an open entry needs a closing "=" that a finished total does not.
    const QByteArray codes = conversion.InputCodes(calc.Live.State);
    // The last code is pressed separately with selection on. The tape's selection then has to end
    // on the last line, which the final check confirms.
    calc.Press(codes.left(codes.size() - 1));
    calc.Press(static_cast<quint8>(codes.back()), true);
    QVERIFY(!calc.Refused);
    QCOMPARE(calc.Display, display);
    // An empty tape column means that the row checks the display alone.
    if (!tape.isEmpty())
        QCOMPARE(calc.TapeLines(), tape);
    QCOMPARE(calc.Tape.SelectionModel()->currentIndex().row(), calc.Tape.Count() - 1);
}

void TestConversion::conversionReplacesThePendingOperator()
{
    const int length = Category("length");
    const TConversion feetToInches =
        TConversion::FromList(*m_list, length, m_list->FindUnit(length, "feet"), m_list->FindUnit(length, "inches"));
    Calculator calc;
    // The plus is still waiting for its second number. The conversion turns it into a
    // multiplication, so the first tape line becomes "5 *" and the result is 5 x 12 = 60, with no
    // "5 +" left behind.
    calc.Press(KeyCodes("5 +"));
    calc.Press(feetToInches.InputCodes(calc.Live.State));
    QCOMPARE(calc.Display, QStringLiteral("60"));
    QCOMPARE(calc.TapeLines(), QStringLiteral("5 * | 12 = | 60 T"));

    TConversion fahrenheitToCelsius;
    fahrenheitToCelsius.Special = 1;
    Calculator temperature;
    temperature.Press(KeyCodes("5 +"));
    temperature.Press(fahrenheitToCelsius.InputCodes(temperature.Live.State));
    // (5 - 32) x 5 / 9 = -15. The formula begins with a subtraction, so here the waiting plus
    // becomes a minus.
    QCOMPARE(temperature.Display, QStringLiteral("-15"));
    QCOMPARE(tc_consts::LineLabel(temperature.Tape.Line(0).LineOperator), QStringLiteral("-"));

    // Nothing happens in the error state.
    QVERIFY(feetToInches.InputCodes(tc_consts::ErrorState).isEmpty());
}

void TestConversion::invert()
{
    TConversion conversion; // feet to inches, multiply by 12
    // Inverting swaps the units and turns Multiply into Divide. The factor text stays "12", so no
    // precision is lost.
    conversion.Invert();
    QCOMPARE(conversion.From, QStringLiteral("inches"));
    QCOMPARE(conversion.To, QStringLiteral("feet"));
    QCOMPARE(conversion.Operator, int(tc_consts::Divide));
    QCOMPARE(conversion.Factor, QStringLiteral("12"));
    QCOMPARE(conversion.Hint(), QStringLiteral("length: inches to feet"));
    Calculator calc;
    calc.Press(KeyCodes("36"));
    calc.Press(conversion.InputCodes(calc.Live.State));
    QCOMPARE(calc.Display, QStringLiteral("3"));

    // The special kinds come in pairs, 1 with 2, 3 with 4 and 5 with 6, and inverting moves to the
    // partner. The first entry is written as a pair to give the list its type.
    for (const auto &[kind, inverse] : {std::pair{1, 2}, {2, 1}, {3, 4}, {4, 3}, {5, 6}, {6, 5}}) {
        TConversion special;
        special.Special = kind;
        special.Invert();
        QCOMPARE(special.Special, inverse);
        // A special kind carries its direction in its number, so the operator keeps its default.
        QCOMPARE(special.Operator, int(tc_consts::Multiply));
    }
}

void TestConversion::conversionFromList()
{
    const int length = Category("length");
    // Lookups ignore case, while the conversion takes over the names as the list holds them.
    const int feet = m_list->FindUnit(length, "Feet");
    const int inches = m_list->FindUnit(length, "INCHES");
    TConversion conversion = TConversion::FromList(*m_list, length, inches, feet);
    QCOMPARE(conversion.Category, QStringLiteral("length"));
    QCOMPARE(conversion.From, QStringLiteral("inches"));
    QCOMPARE(conversion.To, QStringLiteral("feet"));
    // The text "d12" is split into the operator Divide and the factor "12". Special stays 0 for an
    // ordinary factor.
    QCOMPARE(conversion.Operator, int(tc_consts::Divide));
    QCOMPARE(conversion.Factor, QStringLiteral("12"));
    QCOMPARE(conversion.Special, 0);

    const int temperature = Category("Temperature");
    conversion = TConversion::FromList(*m_list, temperature, m_list->FindUnit(temperature, "degrees celsius"),
                                       m_list->FindUnit(temperature, "degrees kelvin"));
    // For "s4" the number after the letter becomes the special kind.
    QCOMPARE(conversion.Special, 4);
}

void TestConversion::factorDescriptions_data()
{
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("text");

    QTest::newRow("multiply") << "x12" << "Multiply by 12";
    // The exponent form in brackets is rounded to three digits and follows two blanks. The round
    // values in the next two rows get none.
    QTest::newRow("divide with scientific form") << "d3048000000" << "Divide by 3,048,000,000  (3.05e+9)";
    QTest::newRow("a million has none") << "x1000000" << "Multiply by 1,000,000";
    QTest::newRow("1E18 has none") << "x1000000000000000000" << "Multiply by 1,000,000,000,000,000,000";
    QTest::newRow("special") << "s3" << "Complex calculation";
}

void TestConversion::factorDescriptions()
{
    QFETCH(QString, factor);
    QFETCH(QString, text);
    QCOMPARE(ConversionFactorText(factor), text);
}

void TestConversion::hintAndSettingsRanges()
{
    QCOMPARE(TConversion().Hint(), QStringLiteral("length: feet to inches"));
    QCOMPARE(ConversionFromToText("feet", "inches"), QStringLiteral("From feet to inches"));
    // Letters other than x, d and s are refused with an exception.
    QCOMPARE(ExceptionText([] { ConversionFactorText("q5"); }), QStringLiteral("Invalid character in factor."));
    TConversion fromSettings;
    // In KeyCodes 13 is the plus key, which is no conversion operator, and 9 lies above the
    // special kinds 1 to 6. Validate() replaces both with defaults instead of throwing.
    fromSettings.Operator = 13;
    fromSettings.Special = 9;
    fromSettings.Validate();
    QCOMPARE(fromSettings.Operator, int(tc_consts::Multiply));
    QCOMPARE(fromSettings.Special, 0);
}

void TestConversion::badLineIsSkipped_data()
{
    QTest::addColumn<QByteArray>("badLine");
    QTest::addColumn<QString>("error");

    QTest::newRow("unreadable number") << QByteArray("length\tfeet\tinches\tx1.2.3") << "\"1.2.3\" is not a valid number.";
    QTest::newRow("unknown letter") << QByteArray("length\tfeet\tinches\tq12") << "Invalid character in factor.";
}

void TestConversion::badLineIsSkipped()
{
    QFETCH(QByteArray, badLine);
    QFETCH(QString, error);
    // The bad line is the third line of the table.
    const auto list = LoadText(badLine + "\r\nlength\tyards\tfeet\tx3\r\n\r\nlength\tmiles\tyards\tx1760\r\n");
    QVERIFY(list->Usable());
    QCOMPARE(list->LoadMessages().size(), 1);
    const QString message = list->LoadMessages().first().Text;
    QVERIFY(message.startsWith("Tape Calculator was unable to process this line from the conversion file:\n\n"
                               + QString::fromLatin1(badLine) + "\n\nThis line caused the following error:\n\n"
                               + error + "\n\n"));
    // Inches appeared only in the bad line and are missing, while feet survive through the yards
    // line.
    QCOMPARE(list->Units(0), QStringList({"feet", "yards", "miles"}));
    // Index 2 is miles and index 0 is feet: 1760 x 3 = 5280, chained through yards.
    QCOMPARE(list->GetFactor(0, 2, 0), QStringLiteral("x5280"));
}

void TestConversion::unlinkedUnitsAreDropped()
{
    // The line beginning with "x" is a comment and gives no message. "Length" and "length" are one
    // category, and the names end up in lower case.
    const auto list = LoadText("x\ta comment line\r\n"
                               "Length\tFeet\tInches\tx12\r\n"
                               "length\tmeters\tcentimeters\tx100\r\n"
                               "length\tyards\tfeet\tx3\r\n");
    QVERIFY(list->Usable());
    // Feet, inches and yards hang together, but nothing joins them to meters and centimeters. The
    // larger group of 3 out of 5 units is kept, and the table stays usable.
    QCOMPARE(list->LoadMessages().size(), 1);
    QVERIFY(list->LoadMessages().first().IsError);
    QCOMPARE(list->LoadMessages().first().Text,
             QStringLiteral("Error loading the conversions file. In the category \"length\", at least one necessary "
                            "item is missing. Without this item, only 3 of the 5 conversions are linked together. "
                            "Unlinked items will not be displayed in the conversion dialog.\n\n"
                            "Please reinstall Tape Calculator to restore the conversions file."));
    QCOMPARE(list->Units(0), QStringList({"inches", "feet", "yards"}));
}

void TestConversion::damagedTableIsUnusable()
{
    const auto list = LoadText("length\tfeet\tinches\tx12\r\nlength\tyards\r\n");
    // A line with missing columns rejects the whole table, including the good line before it. A
    // bad factor costs only its own line, as badLineIsSkipped() shows.
    QVERIFY(!list->Usable());
    QCOMPARE(list->CategoryCount(), 0);
    QCOMPARE(list->LoadMessages().size(), 1);
    QVERIFY(list->LoadMessages().first().Text.startsWith(
        "The following error occurred while attempting to load Tape Calculator's conversion data: \"Line 4 "));
    QVERIFY(list->LoadMessages().first().Text.endsWith(
        "\". The conversion file is damaged. Please reinstall Tape Calculator to restore the file. Unit "
        "conversion will not be available until you do so."));
}

void TestConversion::lookupErrors()
{
    QCOMPARE(ExceptionText([this] { m_list->GetCategory(99); }), QStringLiteral("Index out of bounds: 99"));
    QCOMPARE(ExceptionText([this] { m_list->GetCategory(-1); }), QStringLiteral("Index out of bounds: -1"));
    // A special conversion has no way back unless the table has one.
    const auto list = LoadText("temperature\tdegrees fahrenheit\tdegrees celsius\ts1\r\n");
    QCOMPARE(list->GetFactor(0, 0, 1), QStringLiteral("s1"));
    // An ordinary factor can be reversed by swapping its letter, but a formula cannot, so the
    // missing "s" line for the way back is reported as an error.
    QCOMPARE(ExceptionText([&list] { list->GetFactor(0, 1, 0); }),
             QStringLiteral("Error: The conversion list object is corrupted. Try reinstalling to refresh the "
                            "contents of the convert.dat file."));
    // The finders answer an unknown name with -1, unlike GetCategory, which throws for a bad
    // index. Parsecs do exist, but in another category.
    QCOMPARE(m_list->FindUnit(Category("length"), "parsecs"), -1);
    QCOMPARE(m_list->FindCategory("money"), -1);
}

void TestConversion::commaLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A failed check returns from the test early, so the guard is what reliably brings the English
    // locale back.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
    // A new list is needed, because the shared one was loaded with decimal points in its factor
    // texts.
    const auto list = TConvertList::FromResource();
    QVERIFY(list->Usable());
    const int length = list->FindCategory("length");
    const int feet = list->FindUnit(length, "feet");
    const int centimeters = list->FindUnit(length, "centimeters");
    QCOMPARE(list->GetFactor(length, feet, centimeters), QStringLiteral("x30,48"));
    QCOMPARE(list->GetFactor(length, list->FindUnit(length, "inches"), centimeters), QStringLiteral("x2,54"));

    const TConversion conversion = TConversion::FromList(*list, length, feet, centimeters);
    Calculator calc;
    // KeyCodes turns the point into the decimal key's code whatever the locale is. 2.5 x 30.48 =
    // 76.2, which the display writes with a comma.
    calc.Press(KeyCodes("2.5"));
    calc.Press(conversion.InputCodes(calc.Live.State));
    QCOMPARE(calc.Display, QStringLiteral("76,2"));
}

// Runs without a GUI application object, so the calculator and its tape, including the selection
// model, must work without a window system.
QTEST_GUILESS_MAIN(TestConversion)
#include "tst_conversion.moc"
