/*
 * Puts together the widgets that a wizard dialogue starts from and hands them back as plain
 * pointers. The widgets are children of the dialogue, so Qt deletes them with it and the returned
 * struct owns nothing. WizardHeading works the same way for a page's title, with the given parent
 * as owner.
 */
#include "utilities/windows/wizardlayout.h"

#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "utilities/utilitiesstrings.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The dialogue must not have a layout yet, because Qt refuses a second one on the same widget.
WizardLayout WizardLayout::Build(QDialog *wizard, QStyle::StandardPixmap picture, const QString (&buttonNames)[4])
{
    WizardLayout parts;
    parts.Image1 = new QLabel(wizard);
    parts.Image1->setObjectName(QStringLiteral("Image1"));
    parts.Image1->setPixmap(wizard->style()->standardIcon(picture).pixmap(96, 96));
    parts.Image1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    parts.Image1->setFixedWidth(120);
    parts.Bevel_Container = new QFrame(wizard);
    parts.Bevel_Container->setObjectName(QStringLiteral("Bevel_Container"));
    parts.Bevel_Container->setFrameShape(QFrame::StyledPanel);
    auto *pages = new QVBoxLayout(parts.Bevel_Container);
    pages->setContentsMargins(8, 8, 8, 8);

    auto button = [wizard](const QString &text, const QString &name) {
        auto *b = new QPushButton(text, wizard);
        b->setObjectName(name);
        // In a dialogue, push buttons are auto-default, so a focused one would take over Enter
        // from Next.
        b->setAutoDefault(false);
        return b;
    };
    parts.ClearDebugWindow = button(QString(), QStringLiteral("BitBtn_ClearDebugWindow"));
    parts.ClearDebugWindow->setIcon(wizard->style()->standardIcon(QStyle::SP_DialogResetButton));
    parts.ClearDebugWindow->setToolTip(UtilitiesStrings::ClearDebugWindowHint());
    parts.ClearDebugWindow->setVisible(diagnostics::DebugVisible());
    // The leading :: is needed: inside this struct the bare name would find the button member. The
    // wizard as context ends the connection with it.
    QObject::connect(parts.ClearDebugWindow, &QPushButton::clicked, wizard, [] { ::ClearDebugWindow(); });
    parts.Back = button(UtilitiesStrings::BackButton(), buttonNames[0]);
    parts.Next = button(UtilitiesStrings::NextButton(), buttonNames[1]);
    parts.Cancel = button(UtilitiesStrings::CancelButton(), buttonNames[2]);
    parts.Help = button(UtilitiesStrings::HelpButton(), buttonNames[3]);
    parts.Back->setEnabled(false);
    parts.Next->setDefault(true);

    auto *top = new QHBoxLayout;
    top->addWidget(parts.Image1);
    top->addWidget(parts.Bevel_Container, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(parts.ClearDebugWindow);
    buttons->addStretch(1);
    buttons->addWidget(parts.Back);
    buttons->addWidget(parts.Next);
    buttons->addWidget(parts.Cancel);
    buttons->addWidget(parts.Help);
    auto *layout = new QVBoxLayout(wizard);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    return parts;
}

QLabel *WizardHeading(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(true);
    // Scales the inherited size, so a 10 point font gives a 12 point heading.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    label->setFont(font);
    return label;
}
