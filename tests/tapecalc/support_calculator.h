#pragma once

#include "tapecalc/calcstate.h"
#include "tapecalc/tapelist.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A calculator as the window drives it: the live state, the key log (an
// accepted code is logged; in the error state every code counts as
// accepted) and the tape.
struct Calculator {
    TCalcState Live;
    TTapeList Tape;
    QByteArray KeyLog;
    QString Display = QStringLiteral("0");
    bool Refused = false;
    bool Error = false;

    void Press(quint8 code, bool select = true);
    void Press(const QByteArray &codes, bool select = false);
    // Lines as "number label", joined by " | " (display mode applied).
    QString TapeLines() const;
};

// Keys written as they are typed, separated by blanks: numbers ("200",
// "1.5", "1E5"), "+ - * / ^ =", "±", "sqrt", "1/x", "%", "E", ".", "CE", "C",
// "MC", "MS", "M+", "M-", "MR", "BS". A "!" after a key means the calculator
// must refuse its last code; `refusedAt` receives those positions.
QByteArray KeyCodes(const QString &keys, QList<int> *refusedAt = nullptr);

// A value written in C syntax, read by the C library (not by the code under
// test); "a/b" is the quotient of two such values.
long double CValue(const QString &text);
