#pragma once

#include "platform/core/currency.h"

#include <QChar>
#include <QString>

namespace dataset::displayformat {

// The characters the formatted text uses for the decimal point and the
// thousands separator (the format itself always writes '.' and ',').
struct Separators {
    QChar decimal = QLatin1Char('.');
    QChar thousands = QLatin1Char(',');
};
Separators separators();
void setSeparators(Separators s);

// Numbers in the format language: '0' a digit always shown, '#' a digit
// shown when significant, '.' the decimal point (written only when digits
// follow it), ',' among the integer digits turns on grouping by three,
// 'text' or "text" literals, up to three sections "positive;negative;zero"
// (the negative section gets no minus sign). Other characters before the
// first or after the last digit placeholder are kept as they are. Rounding
// is half away from zero on the decimal value (floats: taken at 15
// significant digits first).
QString formatFloat(const QString &format, double value);
QString formatCurrency(const QString &format, core::Currency value);

} // namespace dataset::displayformat
