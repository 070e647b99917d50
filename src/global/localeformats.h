#pragma once

#include <QLocale>
#include <QString>

// The formats the program takes from a locale: the short date format (by the
// locale's date order, always with "/" between its parts), the decimal
// character, the measure system and the six picture masks built with the
// decimal character. Computed from any QLocale so they can be checked for
// locales other than the machine's.
struct LocaleFormats {
    QString ShortDateFormat;
    QString DateSeparator;
    QString DecimalCharacter;
    QString MeasureSystem;
    QString MaskInteger3;
    QString MaskDecimal3_2;
    QString MaskDecimal3_3;
    QString MaskDecimal7_2;
    QString MaskDecimal7_4;
    QString MaskInteger9;

    static LocaleFormats FromLocale(const QLocale &locale);

    // Order of day, month and year in a QDate format: 0 month-day-year,
    // 1 day-month-year, 2 year-month-day, -1 any other (or a part missing).
    static int DateOrder(const QString &dateFormat);
    // "MM/dd/yyyy", "dd/MM/yyyy" or "yyyy/MM/dd" by the order; for any
    // other order the locale's own format with "/" between its parts.
    static QString ShortDateFormatFor(const QString &localeShortDateFormat);

    // A QDate format in the program's own notation, the one the old Windows
    // formats use and the trace shows: day, month and year all in lower-case
    // letters ("dd/MM/yyyy" is "dd/mm/yyyy"); quoted text is kept.
    static QString ProgramNotation(const QString &dateFormat);

    // Copies the values into the ApplicationGlobal variables.
    void Apply() const;
};
