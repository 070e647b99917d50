/*
 * Shows two exclusive sets of radio buttons and translates between the checked buttons and two
 * small integers. The button ids are the option values, so SetOptions and GetOptions keep no
 * separate copy. Cancel closes the dialog without resetting the buttons, so GetOptions still
 * reports the last choice clicked.
 */
#include "tapecalc/windows/optform.h"

#include "tapecalc/windows/tapecalchelp.h"
#include "tapecalc/windows/tapecalcwindowstrings.h"
#include "tapecalc/windows/tapetransfer.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace strings = tapecalcwindowstrings;

TOptForm::TOptForm(QWidget *parent)
    : QDialog(parent), m_where(new QButtonGroup(this)), m_what(new QButtonGroup(this))
{
    setObjectName(strings::PasteOptionsName());
    setWindowTitle(strings::PasteOptionsCaption());
    setModal(true);

    auto *whereBox = new QGroupBox(strings::AddWhere(), this);
    auto *whereLayout = new QVBoxLayout(whereBox);
    const QString whereCaptions[] = {strings::NoAdditions(), strings::AfterEachNumber(), strings::AfterEachLine()};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QRadioButton(whereCaptions[i], whereBox);
        // The id is the where value, so the order of whereCaptions matters: 2 is after each line.
        m_where->addButton(button, i);
        whereLayout->addWidget(button);
    }

    auto *whatBox = new QGroupBox(strings::AddWhat(), this);
    auto *whatLayout = new QVBoxLayout(whatBox);
    for (int i = 0; i < 4; ++i) {
        // Caption and id both come from i, which keeps the operator shown in step with the value
        // returned.
        auto *button = new QRadioButton(QString(tapetransfer::PasteOperatorCharacter(i)), whatBox);
        m_what->addButton(button, i);
        whatLayout->addWidget(button);
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *groups = new QHBoxLayout;
    groups->addWidget(whereBox);
    groups->addWidget(whatBox);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(buttons);
    SetOptions(0, 0);
}

void TOptForm::SetOptions(int where, int what)
{
    // A value out of range falls back to id 0, so where = 3 checks "no additions". Checking a
    // button unchecks the others in its group.
    if (QAbstractButton *button = m_where->button(where >= 0 && where <= 2 ? where : 0))
        button->setChecked(true);
    if (QAbstractButton *button = m_what->button(what >= 0 && what <= 3 ? what : 0))
        button->setChecked(true);
}

void TOptForm::GetOptions(int &where, int &what) const
{
    where = std::max(m_where->checkedId(), 0);
    // checkedId() is -1 when no button is checked; max turns that into 0.
    what = std::max(m_what->checkedId(), 0);
}

void TOptForm::keyPressEvent(QKeyEvent *event)
{
    // F1 with a modifier goes on to QDialog, as do Enter and Escape, which it needs to close the
    // dialog.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        tapecalchelp::ShowHelp(tapecalchelp::PasteOptions);
        return;
    }
    QDialog::keyPressEvent(event);
}
