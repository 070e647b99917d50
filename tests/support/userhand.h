#pragma once

#include "platform/widgets/dbrichedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

// A user's hand on a window's controls: clicks land on the part under the
// mouse, keys where the focus is; what a control shows, as the user reads
// it.
namespace testsupport {

// A click lands on the part of a control under the mouse (the line of a
// date edit, the page of a text).
inline void ClickOn(QWidget *control, bool twice = false)
{
    const QPoint middle = control->rect().center();
    QWidget *target = control->childAt(middle);
    if (!target)
        target = control;
    const QPoint at = target->mapFrom(control, middle);
    if (twice)
        QTest::mouseDClick(target, Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
}

inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}

// The keys land where the focus is, as a user's do.
inline void TypeText(const QString &text)
{
    for (const QChar c : text) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, c.toLatin1());
    }
}

// What a control shows, as the user reads it (a check box: "1" or "0").
inline QString ShownBy(QWidget *control)
{
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *date = qobject_cast<QDateEdit *>(control))
        return date->text();
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *check = qobject_cast<QCheckBox *>(control))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *rich = qobject_cast<widgets::DBRichEdit *>(control))
        control = rich->editor();
    if (auto *text = qobject_cast<QTextEdit *>(control))
        return text->toPlainText().trimmed();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->toPlainText();
    return QString();
}

} // namespace testsupport
