#pragma once

#include "platform/core/exception.h"

#include <QString>
#include <QVector>

namespace core {

class PictureMaskError : public Exception {
public:
    explicit PictureMaskError(const QString &mask);
    QString className() const override { return QStringLiteral("EPictureMaskError"); }
};

// A picture mask of the data-entry controls: '#' is one ASCII digit,
// "[...]" encloses an optional part (parts nest), ';' makes the next
// character literal, and any other character stands for itself. So
// "#[#][#][;.][#][#]" takes one to three whole digits, optionally a point,
// and up to two more digits. The empty mask is no mask: it takes any text,
// as the controls take "" to mean "no mask".
//
// The mask is compiled once into a small automaton; checking a text runs
// every way through the mask at once, so it answers in time linear in the
// text and the mask whatever the nesting.
class PictureMask {
public:
    enum class State {
        Invalid,        // no text that starts this way can match
        Intermediate,   // not a match yet, but more typing can make it one
        Acceptable      // a match
    };

    PictureMask() = default;
    // Raises PictureMaskError for an unbalanced bracket or a trailing ';'.
    explicit PictureMask(const QString &mask);

    const QString &mask() const { return m_mask; }
    bool isEmpty() const { return m_mask.isEmpty(); }
    State check(const QString &text) const;
    bool matches(const QString &text) const { return check(text) == State::Acceptable; }

private:
    enum class Op : quint8 { Digit, Literal, Split, Match };
    struct Instruction {
        Op op;
        QChar literal;
        int x = 0;   // Split: the two branches
        int y = 0;
    };

    void addClosure(QVector<int> &set, QVector<quint32> &seen, quint32 generation, int pc) const;

    QString m_mask;
    QVector<Instruction> m_program;
};

} // namespace core
