#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <vector>

namespace tc_consts {

// An unsigned integer of any size, just enough arithmetic to convert between
// decimal digit strings and extended-precision binary values without losing
// a digit. Words are little-endian; the vector never ends in a zero word.
class BigUInt {
public:
    BigUInt() = default;
    explicit BigUInt(quint64 value);
    static BigUInt FromDecimal(const QByteArray &digits); // '0'..'9' only

    bool IsZero() const { return m_words.empty(); }
    int BitLength() const;
    int Compare(const BigUInt &other) const;

    void MulSmall(quint32 factor);
    void AddSmall(quint32 addend);
    void MulPow5(int exponent);
    void MulPow10(int exponent);
    void ShiftLeft(int bits);
    void ShiftRightOne();
    void Sub(const BigUInt &other); // requires *this >= other
    quint32 DivSmall(quint32 divisor); // returns the remainder

    QByteArray ToDecimal() const; // "0" for zero

private:
    void Trim();
    std::vector<quint32> m_words;
};

} // namespace tc_consts
