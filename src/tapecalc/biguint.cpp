/*
 * Stores an unsigned number of any size as 32-bit words, lowest word first, with zero as the empty
 * vector. Steps that can leave zero words at the top finish with Trim, which lets Compare and
 * BitLength judge by word count. Decimal text is built up with MulSmall and AddSmall and taken
 * apart again with DivSmall.
 */
#include "tapecalc/biguint.h"

#include <algorithm>
#include <bit>

namespace tc_consts {

BigUInt::BigUInt(quint64 value)
{
    while (value != 0) {
        m_words.push_back(static_cast<quint32>(value));
        value >>= 32;
    }
}

// Each chunk multiplies what is there by a power of ten and adds the chunk: "1234567890123"
// becomes 123456789 * 10000 + 123. Leading zeros leave the number empty, and so does an empty
// text.
BigUInt BigUInt::FromDecimal(const QByteArray &digits)
{
    BigUInt result;
    int i = 0;
    const int n = digits.size();
    // Nine digits at a time keep the multiplier within one word.
    while (i < n) {
        const int chunk = std::min(9, n - i);
        quint32 value = 0;
        quint32 scale = 1;
        for (int k = 0; k < chunk; ++k) {
            value = value * 10 + static_cast<quint32>(digits[i + k] - '0');
            scale *= 10;
        }
        result.MulSmall(scale);
        result.AddSmall(value);
        i += chunk;
    }
    return result;
}

int BigUInt::BitLength() const
{
    if (m_words.empty())
        return 0;
    // 2^32 is held as the words 0 and 1, which gives 32 + 1 = 33 bits.
    return static_cast<int>((m_words.size() - 1) * 32) + std::bit_width(m_words.back());
}

int BigUInt::Compare(const BigUInt &other) const
{
    if (m_words.size() != other.m_words.size())
        return m_words.size() < other.m_words.size() ? -1 : 1;
    for (size_t i = m_words.size(); i-- > 0;) {
        if (m_words[i] != other.m_words[i])
            return m_words[i] < other.m_words[i] ? -1 : 1;
    }
    return 0;
}

void BigUInt::MulSmall(quint32 factor)
{
    quint64 carry = 0;
    for (quint32 &w : m_words) {
        // The largest product plus carry is (2^32 - 1) * 2^32, so 64 bits cannot overflow.
        const quint64 product = static_cast<quint64>(w) * factor + carry;
        w = static_cast<quint32>(product);
        carry = product >> 32;
    }
    if (carry != 0)
        m_words.push_back(static_cast<quint32>(carry));
    // Needed for a factor of 0, which turns the existing words into zeros.
    Trim();
}

void BigUInt::AddSmall(quint32 addend)
{
    quint64 carry = addend;
    for (size_t i = 0; carry != 0 && i < m_words.size(); ++i) {
        const quint64 sum = static_cast<quint64>(m_words[i]) + carry;
        m_words[i] = static_cast<quint32>(sum);
        carry = sum >> 32;
    }
    // Zero has no words, so here the addend becomes its first word; adding 0 to it pushes nothing.
    if (carry != 0)
        m_words.push_back(static_cast<quint32>(carry));
}

void BigUInt::MulPow5(int exponent)
{
    constexpr quint32 pow5_13 = 1220703125u; // 5^13, the largest power of 5 in a word
    while (exponent >= 13) {
        MulSmall(pow5_13);
        exponent -= 13;
    }
    quint32 rest = 1;
    while (exponent-- > 0)
        rest *= 5;
    MulSmall(rest);
}

void BigUInt::MulPow10(int exponent)
{
    // 10^n is 5^n * 2^n, and the power of two is just a shift.
    MulPow5(exponent);
    ShiftLeft(exponent);
}

void BigUInt::ShiftLeft(int bits)
{
    if (m_words.empty() || bits <= 0)
        return;
    const int wordShift = bits / 32;
    const int bitShift = bits % 32;
    // With bitShift 0 the carry would need a shift by 32, which is undefined for a 32-bit word.
    if (bitShift != 0) {
        quint32 carry = 0;
        for (quint32 &w : m_words) {
            const quint32 next = w >> (32 - bitShift);
            w = (w << bitShift) | carry;
            carry = next;
        }
        if (carry != 0)
            m_words.push_back(carry);
    }
    m_words.insert(m_words.begin(), static_cast<size_t>(wordShift), 0u);
}

void BigUInt::ShiftRightOne()
{
    for (size_t i = 0; i < m_words.size(); ++i) {
        // Going upwards, the next word is still unshifted when its lowest bit is taken.
        const quint32 high = i + 1 < m_words.size() ? m_words[i + 1] : 0u;
        m_words[i] = (m_words[i] >> 1) | (high << 31);
    }
    Trim();
}

void BigUInt::Sub(const BigUInt &other)
{
    qint64 borrow = 0;
    for (size_t i = 0; i < m_words.size(); ++i) {
        qint64 diff = static_cast<qint64>(m_words[i]) - borrow
                      - (i < other.m_words.size() ? static_cast<qint64>(other.m_words[i]) : 0);
        borrow = diff < 0 ? 1 : 0;
        if (diff < 0)
            diff += qint64(1) << 32;
        m_words[i] = static_cast<quint32>(diff);
    }
    Trim();
}

quint32 BigUInt::DivSmall(quint32 divisor)
{
    quint64 remainder = 0;
    for (size_t i = m_words.size(); i-- > 0;) {
        // The remainder is below the divisor, so each quotient fits one word. The divisor must not
        // be 0.
        const quint64 current = (remainder << 32) | m_words[i];
        m_words[i] = static_cast<quint32>(current / divisor);
        remainder = current % divisor;
    }
    Trim();
    return static_cast<quint32>(remainder);
}

QByteArray BigUInt::ToDecimal() const
{
    if (m_words.empty())
        return QByteArrayLiteral("0");
    BigUInt rest = *this;
    std::vector<quint32> chunks; // base 10^9, least significant first
    while (!rest.IsZero())
        chunks.push_back(rest.DivSmall(1000000000u));
    QByteArray text = QByteArray::number(chunks.back());
    // Lower chunks need their leading zeros: 1000000005 splits into 5 and 1 and must read
    // "1000000005", not "15".
    for (size_t i = chunks.size() - 1; i-- > 0;)
        text += QByteArray::number(chunks[i]).rightJustified(9, '0');
    return text;
}

void BigUInt::Trim()
{
    while (!m_words.empty() && m_words.back() == 0)
        m_words.pop_back();
}

} // namespace tc_consts
