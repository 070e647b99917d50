/*
 * Shows a bound field's date in a calendar edit and writes the user's change back through m_link.
 * The link calls showValue() on load and writeValue() on write, while date changes and typing only
 * mark the link modified. A reserved minimum date plays the part of NULL in both directions, and
 * m_loading keeps dates set by the code from counting as the user's.
 */
#include "platform/widgets/dbdateedit.h"

#include "platform/dataset/field.h"
#include "platform/widgets/handlererrors.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>

namespace widgets {

namespace {

// The smallest date of the edit stands for "no date".
const QDate emptyDate(100, 1, 1);

} // namespace

DBDateEdit::DBDateEdit(QWidget *parent) : BoundControl(parent)
{
    setDisplayFormat(dataset::Field::defaultDateFormat());
    setMinimumDate(emptyDate);
    // Qt shows this text in place of the minimum date; an empty string would switch that off,
    // hence the blank.
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    // Qt hands out the calendar only once the popup is on, so this follows setCalendarPopup().
    calendarWidget()->installEventFilter(this);
    m_link->onLoad = [this] { showValue(); };
    m_link->onWrite = [this] { writeValue(); };
    m_link->onEditableChanged = [this] { setReadOnly(!m_link->canModify()); };
    m_link->watch(this, InputKind::Choice, true);
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!m_loading)
            m_link->markModified();
    });
    connect(this, &DateEdit::typed, this, [this] { m_link->markModified(); });
    setReadOnly(true);
}

bool DBDateEdit::isEmpty() const
{
    return date() == emptyDate;
}

void DBDateEdit::clearDate()
{
    if (!m_allowEmpty || !m_link->edit())
        return;
    setDate(emptyDate);
    // An edit that is already empty emits no dateChanged, so the change is marked here as well.
    m_link->markModified();
}

void DBDateEdit::startFromToday()
{
    if (!isEmpty())
        return;
    // Today is only a starting point and marks nothing; the arrow key handled next steps from it,
    // and that step's dateChanged does.
    QScopedValueRollback<bool> loading(m_loading, true);
    setDate(QDate::currentDate());
}

void DBDateEdit::showValue()
{
    QScopedValueRollback<bool> loading(m_loading, true);
    endTyping();
    const dataset::Field *f = m_link->field();
    if (f && f->dateFormat() != displayFormat())
        setDisplayFormat(f->dateFormat());
    setDate(f && !f->isNull() ? f->asDate() : emptyDate);
}

void DBDateEdit::writeValue()
{
    dataset::Field *f = m_link->field();
    if (isTyping()) {
        // A refused entry raises here and stays as typed; an emptied one
        // means no date.
        if (!takeTyped(m_link->caption()).isValid()) {
            QScopedValueRollback<bool> loading(m_loading, true);
            setDate(emptyDate);
            endTyping();
        }
    }
    // A timestamp keeps its time of day: 5 March 14:30 moved to 7 March is written as 7 March
    // 14:30, and a NULL one gets 00:00.
    if (isEmpty())
        f->clear();
    else if (f->dataType() == dataset::FieldType::DateTime)
        f->setAsDateTime(QDateTime(date(), f->isNull() ? QTime(0, 0) : f->asDateTime().time()));
    else
        f->setValue(date());
}

void DBDateEdit::keyPressEvent(QKeyEvent *event)
{
    // The field's link has already let this key through (or refused it).
    if (isTyping()) {
        DateEdit::keyPressEvent(event);
        return;
    }
    const bool deleting = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    const bool wholeText = lineEdit()->selectedText() == lineEdit()->text();
    if (!isReadOnly() && deleting && (event->modifiers() & Qt::ControlModifier || wholeText)) {
        RunReported([this] { clearDate(); });
        return;
    }
    if (!isReadOnly() && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down))
        startFromToday();
    DateEdit::keyPressEvent(event);
}

bool DBDateEdit::eventFilter(QObject *object, QEvent *event)
{
    // An empty edit opens its calendar on this month.
    if (object == calendarWidget() && event->type() == QEvent::Show && isEmpty()) {
        // Only the calendar's page moves; the edit itself stays empty.
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QDateEdit::eventFilter(object, event);
}

} // namespace widgets
