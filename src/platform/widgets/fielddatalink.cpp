#include "platform/widgets/fielddatalink.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/widgets/handlererrors.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QWidget>

namespace widgets {

using dataset::ClientDataSet;
using dataset::Field;

FieldDataLink::FieldDataLink(QWidget *control) : QObject(control), m_control(control)
{
    m_control->setEnabled(false);
}

FieldDataLink::~FieldDataLink() = default;

void FieldDataLink::setDataSource(dataset::DataSource *source)
{
    if (!m_source.attach(source))
        return;
    m_lastState = state();
    refresh();
    load();
}

void FieldDataLink::setFieldName(const QString &name)
{
    m_fieldName = name;
    refresh();
    load();
}

void FieldDataLink::bind(dataset::DataSource *source, const QString &fieldName)
{
    m_fieldName = fieldName;
    if (m_source == source) {
        refresh();
        load();
    } else {
        setDataSource(source);
    }
}

QString FieldDataLink::caption() const
{
    const dataset::Field *f = field();
    if (!f)
        return QString();
    if (f->displayLabel() != f->fieldName())
        return f->displayLabel();
    for (const QLabel *label : m_control->window()->findChildren<QLabel *>()) {
        if (label->buddy() != m_control)
            continue;
        // The label's text without its accelerator mark.
        QString text = label->text();
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        text = text.trimmed();
        if (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        if (!text.isEmpty())
            return text;
    }
    return f->displayLabel();
}

ClientDataSet *FieldDataLink::activeDataSet() const
{
    return m_source && m_source->state() != dataset::dsInactive ? m_source->dataSet() : nullptr;
}

Field *FieldDataLink::field() const
{
    const ClientDataSet *ds = activeDataSet();
    return ds && !m_fieldName.isEmpty() ? ds->findField(m_fieldName) : nullptr;
}

int FieldDataLink::state() const
{
    return m_source ? int(m_source->state()) : int(dataset::dsInactive);
}

void FieldDataLink::setEditInPlace(bool on)
{
    m_editInPlace = on;
    refresh();
}

void FieldDataLink::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    refresh();
}

bool FieldDataLink::isEditing() const
{
    const int s = state();
    return s == dataset::dsEdit || s == dataset::dsInsert || s == dataset::dsSetKey;
}

bool FieldDataLink::canModify() const
{
    const Field *f = field();
    const ClientDataSet *ds = activeDataSet();
    if (!f || m_readOnly || f->isReadOnly() || f->fieldKind() != dataset::FieldKind::Data || !ds->canModify())
        return false;
    if (isEditing())
        return true;
    return state() == dataset::dsBrowse && m_editInPlace && m_source->autoEdit();
}

bool FieldDataLink::edit()
{
    if (!canModify())
        return false;
    if (isEditing())
        return true;
    QScopedValueRollback<bool> starting(m_startingEdit, true);
    return m_source->edit();
}

void FieldDataLink::load()
{
    m_modified = false;
    const ClientDataSet *ds = activeDataSet();
    m_record = ds ? ds->currentRecord() : dataset::RecordIdentity();
    if (onLoad)
        onLoad();
}

void FieldDataLink::reset()
{
    load();
}

void FieldDataLink::markModified()
{
    // A change that reached the control past its key and mouse filter (a
    // paste or cut from its menu, a choice from a list opened some other
    // way) starts the edit all the same, or is put back where the record
    // cannot be edited from here.
    if (!isEditing() && !edit()) {
        reset();
        return;
    }
    m_modified = true;
    // The change belongs to the editing under way on the record shown.
    const ClientDataSet *ds = activeDataSet();
    if (ds && ds->isCurrentRecord(m_record))
        m_record = ds->currentRecord();
}

void FieldDataLink::updateRecord()
{
    if (!m_modified || m_writing || !field() || !onWrite)
        return;
    if (!activeDataSet()->isCurrentRecord(m_record)) {
        reset();
        return;
    }
    QScopedValueRollback<bool> writing(m_writing, true);
    onWrite();
    m_modified = false;
}

void FieldDataLink::writeNow()
{
    markModified();
    try {
        updateRecord();
    } catch (...) {
        reset();
        throw;
    }
}

bool FieldDataLink::takeChoice()
{
    return RunReported([this] { writeNow(); });
}

void FieldDataLink::refresh()
{
    m_control->setEnabled(field() != nullptr);
    if (onEditableChanged)
        onEditableChanged();
}

void FieldDataLink::watch(QWidget *widget, InputKind kind, bool submitOnEnter)
{
    widget->installEventFilter(this);
    m_watched.append({widget, kind, submitOnEnter});
}

bool FieldDataLink::eventFilter(QObject *object, QEvent *event)
{
    const Watched *watched = nullptr;
    for (const Watched &w : std::as_const(m_watched))
        if (w.widget == object)
            watched = &w;
    if (!watched)
        return false;
    // A refused input ends here: the control never sees the event.
    bool taken = true;
    RunReported([&] { taken = filterInput(*watched, *event); });
    return taken;
}

bool FieldDataLink::filterInput(const Watched &watched, QEvent &event)
{
    switch (event.type()) {
    case QEvent::KeyPress: {
        const auto &key = static_cast<const QKeyEvent &>(event);
        if (key.key() == Qt::Key_Escape && m_modified) {
            reset();
            return true;
        }
        const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
        if (enter && watched.submitOnEnter) {
            updateRecord();
            return false;
        }
        // In a text of several lines Enter starts a new line: typing.
        const bool newLine = enter && watched.kind == InputKind::Text
                             && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        return (newLine || isEditingKey(key, watched.kind)) && !edit();
    }
    case QEvent::Wheel:
        // Turning the wheel over a control scrolls the window; it changes a
        // value only while the record is being edited.
        return watched.kind == InputKind::Choice && !(isEditing() && canModify());
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Drop:
        return isEditingEvent(event, watched.kind) && !edit();
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<const QFocusEvent &>(event).reason();
        if (!m_modified || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        try {
            updateRecord();
        } catch (...) {
            // The user corrects the value where it was typed.
            QMetaObject::invokeMethod(m_control, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
            throw;
        }
        return false;
    }
    default:
        return false;
    }
}

// ---- notifications

void FieldDataLink::activeChanged()
{
    m_lastState = state();
    refresh();
    load();
}

void FieldDataLink::stateChanged()
{
    const int old = m_lastState;
    const int now = state();
    m_lastState = now;
    refresh();
    // Entering edit keeps what is shown (and where the caret is): the
    // values are the same. Every other transition can change them.
    if (!(old == dataset::dsBrowse && now == dataset::dsEdit))
        load();
}

void FieldDataLink::dataSetChanged()
{
    load();
}

void FieldDataLink::dataSetScrolled(int)
{
    load();
}

void FieldDataLink::recordChanged(Field *changed)
{
    // The whole-record notice of the edit this control's own input starts
    // brings the value it shows already: showing it again would move the
    // caret (or drop the selection) the input is about to act on. Other
    // controls show the value again, now as it is edited.
    if (!changed && m_startingEdit)
        return;
    if (!changed || changed == field())
        load();
}

void FieldDataLink::layoutChanged()
{
    refresh();
    load();
}

void FieldDataLink::updateData()
{
    updateRecord();
}

void FieldDataLink::dataSourceDestroyed()
{
    m_source.forget();
    refresh();
    load();
}

} // namespace widgets
