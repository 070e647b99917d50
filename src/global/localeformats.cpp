/*
 * Derives the date format, decimal character, measure system and picture masks from a QLocale.
 * FromLocale only fills a value object and leaves the globals alone; Apply then copies that object
 * into the ApplicationGlobal variables. For the date, DateOrder classifies the locale's format and
 * ShortDateFormatFor either picks a fixed pattern or rewrites the locale's own.
 */
#include "global/localeformats.h"

#include "global/applicationglobal.h"

namespace {

const QString Separator = QStringLiteral("/");

} // namespace

int LocaleFormats::DateOrder(const QString &dateFormat)
{
    int day = -1, month = -1, year = -1;
    bool quoted = false;
    for (int i = 0; i < dateFormat.size(); ++i) {
        const QChar c = dateFormat.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('d') && day < 0) {
            // "ddd" and "dddd" are weekday names, not the day of the month.
            int run = 1;
            while (i + run < dateFormat.size() && dateFormat.at(i + run) == c)
                ++run;
            if (run <= 2)
                day = i;
            // The loop's own increment takes the last step of the run. In "dddd, d MMMM yyyy" the
            // weekday is passed over and day becomes 6, month 8 and year 13, which gives order 1.
            i += run - 1;
        } else if (c == QLatin1Char('M') && month < 0) {
            month = i;
        } else if (c == QLatin1Char('y') && year < 0) {
            year = i;
        }
    }
    // A part that is missing, or a day present only as a weekday name, still has index -1 and
    // gives no known order.
    if (day < 0 || month < 0 || year < 0)
        return -1;
    if (month < day && day < year)
        return 0;
    if (day < month && month < year)
        return 1;
    if (year < month && month < day)
        return 2;
    return -1;
}

QString LocaleFormats::ShortDateFormatFor(const QString &localeShortDateFormat)
{
    switch (DateOrder(localeShortDateFormat)) {
    case 0:
        return QStringLiteral("MM/dd/yyyy");
    case 1:
        return QStringLiteral("dd/MM/yyyy");
    case 2:
        return QStringLiteral("yyyy/MM/dd");
    default:
        break;
    }
    // Keep the locale's own format; only the text between two fields becomes
    // the separator (quoted text and leading or trailing text are kept).
    QString result;
    // Text since the last field letter, held back until it is known whether another field follows.
    // "yyyy.dd.MM." has no known order and becomes "yyyy/dd/MM.": the last dot has no field after
    // it and is kept.
    QString pending;
    bool quoted = false;
    bool seenField = false;
    for (const QChar c : localeShortDateFormat) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            pending += c;
            continue;
        }
        if (!quoted && c.isLetter()) {
            // Text with a quote in it is copied whole, because replacing it would lose the literal
            // words.
            if (seenField && !pending.isEmpty() && !pending.contains(QLatin1Char('\'')))
                result += Separator;
            else
                result += pending;
            pending.clear();
            result += c;
            seenField = true;
        } else {
            pending += c;
        }
    }
    return result + pending;
}

QString LocaleFormats::ProgramNotation(const QString &dateFormat)
{
    // Qt reads a lower-case m as minutes, so the result is for display and must not go back into
    // Qt's date functions.
    QString result = dateFormat;
    bool quoted = false;
    for (QChar &c : result) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('M'))
            c = QLatin1Char('m');
    }
    return result;
}

LocaleFormats LocaleFormats::FromLocale(const QLocale &locale)
{
    LocaleFormats f;
    f.ShortDateFormat = ShortDateFormatFor(locale.dateFormat(QLocale::ShortFormat));
    f.DateSeparator = Separator;
    f.DecimalCharacter = locale.decimalPoint();
    // Only the US customary system is "US"; the UK counts as metric, as it
    // does for temperatures.
    f.MeasureSystem = locale.measurementSystem() == QLocale::ImperialUSSystem ? QStringLiteral("US")
                                                                               : QStringLiteral("Metric");
    // With a comma as decimal character this is "[;,]", and MaskDecimal3_2 becomes
    // "#[#][#][;,][#][#]".
    const QString decimal = QStringLiteral("[;") + f.DecimalCharacter + QStringLiteral("]");
    f.MaskInteger3 = QStringLiteral("#[#][#]");
    f.MaskDecimal3_2 = QStringLiteral("#[#][#]") + decimal + QStringLiteral("[#][#]");
    f.MaskDecimal3_3 = QStringLiteral("#[#][#]") + decimal + QStringLiteral("[#][#][#]");
    f.MaskDecimal7_2 = QStringLiteral("#[#][#][#][#][#][#]") + decimal + QStringLiteral("[#][#]");
    f.MaskDecimal7_4 = QStringLiteral("#[#][#][#][#][#][#]") + decimal + QStringLiteral("[#][#][#][#]");
    f.MaskInteger9 = QStringLiteral("#[#][#][#][#][#][#][#][#]");
    return f;
}

void LocaleFormats::Apply() const
{
    // All ten values are replaced together, so the date format and the masks come from the same
    // locale.
    ApplicationGlobal::ShortDateFormat = this->ShortDateFormat;
    ApplicationGlobal::DateSeparator = this->DateSeparator;
    ApplicationGlobal::DecimalCharacter = this->DecimalCharacter;
    ApplicationGlobal::MeasureSystem = this->MeasureSystem;
    ApplicationGlobal::MaskInteger3 = this->MaskInteger3;
    ApplicationGlobal::MaskDecimal3_2 = this->MaskDecimal3_2;
    ApplicationGlobal::MaskDecimal3_3 = this->MaskDecimal3_3;
    ApplicationGlobal::MaskDecimal7_2 = this->MaskDecimal7_2;
    ApplicationGlobal::MaskDecimal7_4 = this->MaskDecimal7_4;
    ApplicationGlobal::MaskInteger9 = this->MaskInteger9;
}
