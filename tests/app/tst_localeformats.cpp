#include "apptests.h"

#include "global/localeformats.h"

#include <QtTest>

class LocaleFormatsTest : public QObject {
    Q_OBJECT
private slots:
    void fromLocale_data();
    void fromLocale();
    void otherDateOrders_data();
    void otherDateOrders();
};

void LocaleFormatsTest::fromLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<QString>("notation");   // as the trace writes it
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("measure");
    QTest::addColumn<QString>("decimal3_2");
    QTest::addColumn<QString>("decimal3_3");
    QTest::addColumn<QString>("decimal7_2");
    QTest::addColumn<QString>("decimal7_4");

    const QString p3_2 = "#[#][#][;.][#][#]", p3_3 = "#[#][#][;.][#][#][#]";
    const QString p7_2 = "#[#][#][#][#][#][#][;.][#][#]", p7_4 = "#[#][#][#][#][#][#][;.][#][#][#][#]";
    const QString c3_2 = "#[#][#][;,][#][#]", c3_3 = "#[#][#][;,][#][#][#]";
    const QString c7_2 = "#[#][#][#][#][#][#][;,][#][#]", c7_4 = "#[#][#][#][#][#][#][;,][#][#][#][#]";

    // Month first, with the locale's own "M/d/yy" widened.
    QTest::newRow("en_US") << "en_US" << "MM/dd/yyyy" << "mm/dd/yyyy" << "." << "US" << p3_2 << p3_3 << p7_2 << p7_4;
    // Imperial UK counts as metric (temperatures in degrees Celsius).
    QTest::newRow("en_GB") << "en_GB" << "dd/MM/yyyy" << "dd/mm/yyyy" << "." << "Metric" << p3_2 << p3_3 << p7_2 << p7_4;
    // Day first with "." between the parts, comma decimals.
    QTest::newRow("de_DE") << "de_DE" << "dd/MM/yyyy" << "dd/mm/yyyy" << "," << "Metric" << c3_2 << c3_3 << c7_2 << c7_4;
    QTest::newRow("fr_FR") << "fr_FR" << "dd/MM/yyyy" << "dd/mm/yyyy" << "," << "Metric" << c3_2 << c3_3 << c7_2 << c7_4;
    QTest::newRow("ja_JP") << "ja_JP" << "yyyy/MM/dd" << "yyyy/mm/dd" << "." << "Metric" << p3_2 << p3_3 << p7_2 << p7_4;
    // Year first with "-" between the parts.
    QTest::newRow("sv_SE") << "sv_SE" << "yyyy/MM/dd" << "yyyy/mm/dd" << "," << "Metric" << c3_2 << c3_3 << c7_2 << c7_4;
    // Day first with "-" between the parts.
    QTest::newRow("nl_NL") << "nl_NL" << "dd/MM/yyyy" << "dd/mm/yyyy" << "," << "Metric" << c3_2 << c3_3 << c7_2 << c7_4;
    // Year first with ". " between the parts and a trailing ".".
    QTest::newRow("hu_HU") << "hu_HU" << "yyyy/MM/dd" << "yyyy/mm/dd" << "," << "Metric" << c3_2 << c3_3 << c7_2 << c7_4;
    // Right-to-left marks around the separators; the Arabic decimal separator.
    QTest::newRow("ar_EG") << "ar_EG" << "dd/MM/yyyy" << "dd/mm/yyyy" << QString(QChar(0x066B)) << "Metric"
                           << "#[#][#][;\u066B][#][#]" << "#[#][#][;\u066B][#][#][#]"
                           << "#[#][#][#][#][#][#][;\u066B][#][#]" << "#[#][#][#][#][#][#][;\u066B][#][#][#][#]";
}

void LocaleFormatsTest::fromLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, shortDate);
    QFETCH(QString, notation);
    QFETCH(QString, decimal);
    QFETCH(QString, measure);
    QFETCH(QString, decimal3_2);
    QFETCH(QString, decimal3_3);
    QFETCH(QString, decimal7_2);
    QFETCH(QString, decimal7_4);

    const LocaleFormats f = LocaleFormats::FromLocale(QLocale(locale));
    QCOMPARE(f.ShortDateFormat, shortDate);
    QCOMPARE(LocaleFormats::ProgramNotation(f.ShortDateFormat), notation);
    QCOMPARE(f.DateSeparator, QStringLiteral("/"));
    QCOMPARE(f.DecimalCharacter, decimal);
    QCOMPARE(f.MeasureSystem, measure);
    QCOMPARE(f.MaskInteger3, QStringLiteral("#[#][#]"));
    QCOMPARE(f.MaskDecimal3_2, decimal3_2);
    QCOMPARE(f.MaskDecimal3_3, decimal3_3);
    QCOMPARE(f.MaskDecimal7_2, decimal7_2);
    QCOMPARE(f.MaskDecimal7_4, decimal7_4);
    QCOMPARE(f.MaskInteger9, QStringLiteral("#[#][#][#][#][#][#][#][#]"));
}

void LocaleFormatsTest::otherDateOrders_data()
{
    QTest::addColumn<QString>("localeFormat");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<QString>("notation");

    // Weekday names are not the day of the month.
    QTest::newRow("weekday before day first") << "dddd d.M.yyyy" << 1 << "dd/MM/yyyy" << "dd/mm/yyyy";
    // Quoted text is no field.
    QTest::newRow("quoted letters") << "d.MM.yy 'г'." << 1 << "dd/MM/yyyy" << "dd/mm/yyyy";
    // Orders outside the three keep the locale's format with "/" between the parts.
    QTest::newRow("year-day-month") << "yyyy-dd-MM" << -1 << "yyyy/dd/MM" << "yyyy/dd/mm";
    QTest::newRow("day-year-month") << "d. yyyy. M." << -1 << "d/yyyy/M." << "d/yyyy/m.";
    QTest::newRow("no day") << "MM.yyyy" << -1 << "MM/yyyy" << "mm/yyyy";
    QTest::newRow("quoted separator kept") << "yyyy'x'dd-MM" << -1 << "yyyy'x'dd/MM" << "yyyy'x'dd/mm";
    // Month names keep their length; quoted letters stay as written.
    QTest::newRow("month name, quoted M") << "yyyy-dd MMM 'M'" << -1 << "yyyy/dd/MMM 'M'" << "yyyy/dd/mmm 'M'";
}

void LocaleFormatsTest::otherDateOrders()
{
    QFETCH(QString, localeFormat);
    QFETCH(int, order);
    QFETCH(QString, shortDate);
    QFETCH(QString, notation);
    QCOMPARE(LocaleFormats::DateOrder(localeFormat), order);
    QCOMPARE(LocaleFormats::ShortDateFormatFor(localeFormat), shortDate);
    QCOMPARE(LocaleFormats::ProgramNotation(shortDate), notation);
}

int runLocaleFormatsTests(int argc, char **argv)
{
    LocaleFormatsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_localeformats.moc"
