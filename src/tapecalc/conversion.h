#pragma once

#include <QByteArray>
#include <QString>

class TConvertList;

// A conversion the calculator's Convert button applies: the units, the
// factor number text (locale decimal separator) with its operator, or a
// special conversion. The defaults convert feet to inches.
struct TConversion {
    QString Category = QStringLiteral("length");
    QString From = QStringLiteral("feet");
    QString To = QStringLiteral("inches");
    QString Factor = QStringLiteral("12");
    int Special = 0;   // 0 none, 1 to 6 the temperature conversions
    int Operator = 11; // 11 multiply, 10 divide

    // The conversion between two units of a list's category: operator and
    // factor from an "x" or "d" factor, the special kind from an "s" factor.
    static TConversion FromList(const TConvertList &list, int category, int from, int to);

    // Values read from the settings file: an operator other than 10 or 11
    // becomes 11, a special kind outside 0 to 6 becomes 0.
    void Validate();
    // From and to swapped; special kinds 1/2, 3/4, 5/6 exchanged, else the operator.
    void Invert();
    // "length: feet to inches"
    QString Hint() const;

    // The input codes that carry out the conversion on a calculator in
    // `calcState`: "=" first unless an operator is pending or a total was
    // just made, then the operator and the factor (or the special sequence),
    // then "=". A factor whose reciprocal is shorter goes in as that
    // reciprocal with the other operator (divide by 2.20462262184877581
    // becomes multiply by 0.45359237), so exact definitions give exact
    // results. The last code is that final "=", which the window presses
    // with line selection; the codes before it go in like pasted input.
    // Empty in the error state.
    QByteArray InputCodes(int calcState) const;
};

// "From feet to inches"
QString ConversionFromToText(const QString &from, const QString &to);
// The options window's description of a factor text: "Multiply by 12",
// "Divide by 3,048,000,000  (3.05e+9)", "Complex calculation". Raises
// "Invalid character in factor." for another letter.
QString ConversionFactorText(const QString &factor);
