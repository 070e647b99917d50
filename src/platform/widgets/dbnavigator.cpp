/*
 * Turns nine tool buttons into dataset commands and keeps their enabled state in step with the
 * dataset. The data link notifications and setButtonEnabled end in updateButtons, which combines
 * the window's own flag with what allowedNow reads from the dataset's state and view row. A press
 * goes through click, which runs act between the beforeAction and afterAction callbacks. A
 * button's number is its enum value, its array index and its icon index at once, so these must
 * keep the same order.
 */
#include "platform/widgets/dbnavigator.h"

#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/widgets/busycursor.h"
#include "platform/widgets/drawnicons.h"
#include "platform/widgets/handlererrors.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QToolButton>

namespace widgets {

using dataset::ClientDataSet;

DBNavigator::DBNavigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        auto *b = new QToolButton(this);
        b->setIcon(navigatorIcon(i));
        b->setIconSize(QSize(16, 16));
        b->setFixedSize(25, 25);
        b->setToolTip(hint(Button(i)));
        b->setFocusPolicy(Qt::NoFocus);
        b->setEnabled(false);
        layout->addWidget(b);
        m_buttons[i] = b;
        m_windowEnabled[i] = true;
        // click lets errors through, but an exception must not leave a slot into Qt's event loop,
        // so a press is wrapped while direct callers of click get the error themselves.
        connect(b, &QToolButton::clicked, this, [this, i] { RunReported([&] { click(Button(i)); }); });
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    confirm = [](QWidget *parent, const QString &question) {
        // Closing the box counts as Cancel, so only a deliberate OK lets the delete go on.
        return QMessageBox::question(parent, parent ? parent->window()->windowTitle() : QString(), question,
                                     QMessageBox::Ok | QMessageBox::Cancel)
            == QMessageBox::Ok;
    };
}

DBNavigator::~DBNavigator() = default;

QString DBNavigator::hint(Button button)
{
    switch (button) {
    case Insert: return tr("Insert record");
    case Delete: return tr("Delete record");
    case Edit: return tr("Edit record");
    case Post: return tr("Post edit");
    case Cancel: return tr("Cancel edit");
    case First: return tr("First record");
    case Prior: return tr("Prior record");
    case Next: return tr("Next record");
    case Last: return tr("Last record");
    }
    return QString();
}

void DBNavigator::setDataSource(dataset::DataSource *source)
{
    if (m_source.attach(source))
        updateButtons();
}

void DBNavigator::dataSourceDestroyed()
{
    // The source is dropped first, so that updateButtons does not ask one that is being destroyed.
    m_source.forget();
    updateButtons();
}

bool DBNavigator::isButtonVisible(Button button) const
{
    // isHidden tells what was set for the button itself; isVisible would be false for every button
    // while the window is not shown.
    return !m_buttons.at(button)->isHidden();
}

void DBNavigator::setButtonVisible(Button button, bool visible)
{
    m_buttons.at(button)->setVisible(visible);
}

void DBNavigator::setVisibleButtons(std::initializer_list<Button> buttons)
{
    for (int i = 0; i < ButtonCount; ++i)
        setButtonVisible(Button(i), std::find(buttons.begin(), buttons.end(), Button(i)) != buttons.end());
}

void DBNavigator::setButtonEnabled(Button button, bool enabled)
{
    // Kept apart from the button's own enabled state, so the window's choice survives each refresh
    // from the dataset.
    m_windowEnabled.at(button) = enabled;
    updateButtons();
}

bool DBNavigator::isButtonEnabled(Button button) const
{
    return m_buttons.at(button)->isEnabled();
}

bool DBNavigator::allowedNow(Button button) const
{
    const ClientDataSet *ds = m_source && m_source->state() != dataset::dsInactive ? m_source->dataSet() : nullptr;
    if (!ds)
        return false;
    const bool editing = ds->state() == dataset::dsEdit || ds->state() == dataset::dsInsert;
    const int row = ds->viewRow();
    const int rows = ds->viewRowCount();
    switch (button) {
    case Insert:
        return ds->canModify() && !editing;
    case Edit:
        return ds->canModify() && !editing && row >= 0;
    case Delete:
        // Unlike Insert and Edit, a delete is also allowed during an edit.
        return ds->canModify() && row >= 0;
    case Post:
    case Cancel:
        return editing;
    case First:
    case Prior:
        // With 3 rows, row 0 leaves only Next and Last enabled, row 2 only First and Prior; a
        // negative row disables all four.
        return row > 0;
    case Next:
    case Last:
        return row >= 0 && row < rows - 1;
    }
    return false;
}

void DBNavigator::updateButtons()
{
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons[i]->setEnabled(m_windowEnabled[i] && allowedNow(Button(i)));
}

void DBNavigator::act(ClientDataSet &ds, Button button)
{
    switch (button) {
    case Insert: ds.insert(); break;
    case Delete: ds.deleteRecord(); break;
    case Edit: ds.edit(); break;
    case Post: ds.post(); break;
    case Cancel: ds.cancel(); break;
    case First: ds.first(); break;
    case Prior: ds.prior(); break;
    case Next: ds.next(); break;
    case Last: ds.last(); break;
    }
}

void DBNavigator::click(Button button)
{
    // allowedNow is not asked here, so a direct call reaches act even while the button is
    // disabled.
    ClientDataSet *ds = m_source && m_source->state() != dataset::dsInactive ? m_source->dataSet() : nullptr;
    if (!ds)
        return;
    const auto after = [this, button] {
        if (afterAction)
            afterAction(button);
    };
    try {
        if (beforeAction)
            beforeAction(button);
        // With no confirm function set, the delete goes ahead without a question.
        if (button == Delete && m_confirmDelete && confirm && !confirm(this, tr("Delete record?"))) {
            after();
            return;
        }
        // A post or delete may write to the store, which can take a while.
        BusyCursor busy;
        act(*ds, button);
    } catch (const core::EAbort &) {
        after();
        return;
    } catch (...) {
        after();
        throw;
    }
    // Outside the try block, so an error thrown by afterAction does not make it run a second time.
    after();
    if (onClick)
        onClick(button);
}

} // namespace widgets
