#include "platform/widgets/dbgriddelegate.h"

#include "platform/dataset/clientdataset.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/dbgridmodel.h"
#include "platform/widgets/handlererrors.h"
#include "platform/widgets/inputkeys.h"
#include "platform/widgets/picturemaskvalidator.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMetaProperty>
#include <QTimeEdit>
#include <utility>

namespace widgets {

using dataset::Field;
using dataset::FieldType;

namespace {

const char changedProperty[] = "widgets_changed";
const char loadingProperty[] = "widgets_loading";
const char modelProperty[] = "widgets_model";
const char recordProperty[] = "widgets_record";   // the dataset::RecordIdentity the editor is on
const char columnProperty[] = "widgets_column";

DBGridModel *modelOf(const QWidget *editor)
{
    return qobject_cast<DBGridModel *>(editor->property(modelProperty).value<QObject *>());
}

QString fourDigitYears(QString format)
{
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

} // namespace

DBGridDelegate::DBGridDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
}

void DBGridDelegate::setPictureMask(const QString &fieldName, const QString &mask)
{
    if (mask.isEmpty())
        m_masks.remove(fieldName.toUpper());
    else
        m_masks.insert(fieldName.toUpper(), core::PictureMask(mask).mask());   // refuses a malformed mask now
}

QString DBGridDelegate::pictureMask(const QString &fieldName) const
{
    return m_masks.value(fieldName.toUpper());
}

void DBGridDelegate::markChanged(QWidget *editor)
{
    if (editor->property(loadingProperty).toBool())
        return;
    editor->setProperty(changedProperty, true);
    // The change belongs to the editing under way on the editor's record.
    const DBGridModel *model = modelOf(editor);
    const dataset::ClientDataSet *ds = model ? model->activeDataSet() : nullptr;
    if (ds && ds->isCurrentRecord(editor->property(recordProperty).value<dataset::RecordIdentity>()))
        editor->setProperty(recordProperty, QVariant::fromValue(ds->currentRecord()));
}

QString DBGridDelegate::editorFieldLabel(const QWidget *editor)
{
    const DBGridModel *model = modelOf(editor);
    const Field *f = model ? model->columnField(editor->property(columnProperty).toInt()) : nullptr;
    return f ? f->displayLabel() : QString();
}

bool DBGridDelegate::isChanged(const QWidget *editor)
{
    return editor->property(changedProperty).toBool();
}

const DBGridModel *DBGridDelegate::gridModel(const QModelIndex &index)
{
    return qobject_cast<const DBGridModel *>(index.model());
}

Field *DBGridDelegate::currentField(const QModelIndex &index)
{
    const DBGridModel *model = gridModel(index);
    if (!model || index.row() != model->currentRow())
        return nullptr;
    return model->columnField(index.column());
}

void DBGridDelegate::commitNow(QWidget *editor) const
{
    emit const_cast<DBGridDelegate *>(this)->commitData(editor);
}

QWidget *DBGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    const DBGridModel *model = gridModel(index);
    const Field *f = model ? model->columnField(index.column()) : nullptr;
    if (!f)
        return QStyledItemDelegate::createEditor(parent, option, index);
    QWidget *editor = nullptr;
    switch (f->dataType()) {
    case FieldType::Date: {
        auto *edit = new DateEdit(parent);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(f->dateFormat());
        connect(edit, &QDateEdit::dateChanged, edit, [edit] { markChanged(edit); });
        connect(edit, &DateEdit::typed, edit, [edit] { markChanged(edit); });
        editor = edit;
        break;
    }
    case FieldType::DateTime: {
        auto *edit = new QDateTimeEdit(parent);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(fourDigitYears(QLocale().dateTimeFormat(QLocale::ShortFormat)));
        connect(edit, &QDateTimeEdit::dateTimeChanged, edit, [edit] { markChanged(edit); });
        editor = edit;
        break;
    }
    case FieldType::Time: {
        auto *edit = new QTimeEdit(parent);
        connect(edit, &QTimeEdit::timeChanged, edit, [edit] { markChanged(edit); });
        editor = edit;
        break;
    }
    default: {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (f->dataType() == FieldType::String && f->size() > 0)
            edit->setMaxLength(f->size());
        const QString mask = m_masks.value(f->fieldName().toUpper());
        if (!mask.isEmpty()) {
            // An emptied cell is a value too (none): the field's rules judge
            // it on every way out, as they judge a posted one.
            auto *validator = new PictureMaskValidator(mask, edit);
            validator->setEmptyAcceptable(true);
            edit->setValidator(validator);
        }
        connect(edit, &QLineEdit::textEdited, edit, [edit] { markChanged(edit); });
        editor = edit;
        break;
    }
    }
    editor->setAutoFillBackground(true);
    return editor;
}

void DBGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The view reloads an open editor when its cell changes; a change the
    // user has not written yet stays.
    if (isChanged(editor))
        return;
    const DBGridModel *model = gridModel(index);
    editor->setProperty(modelProperty, QVariant::fromValue(static_cast<QObject *>(const_cast<DBGridModel *>(model))));
    const dataset::ClientDataSet *ds = model ? model->activeDataSet() : nullptr;
    editor->setProperty(recordProperty,
                        QVariant::fromValue(ds ? ds->viewRecord(index.row()) : dataset::RecordIdentity()));
    editor->setProperty(columnProperty, index.column());
    editor->setProperty(loadingProperty, true);
    try {
        showValue(editor, index);
    } catch (...) {
        editor->setProperty(loadingProperty, false);
        throw;
    }
    editor->setProperty(loadingProperty, false);
}

void DBGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (!isChanged(editor))
        return;
    // The view cannot take an exception here: it would stay "committing"
    // for good and drop every later edit without a word. A refusal (of the
    // editor's text or by the field) is kept for the grid to raise once the
    // view is done, and the editor keeps what the user typed.
    QVariant value;
    try {
        if (!editorValue(editor, value))
            return;
    } catch (...) {
        commitFailure() = std::current_exception();
        return;
    }
    // Into the editor's own record, which is the current one while nothing
    // moved the dataset behind the grid's back; its view row may differ
    // from the editor's then.
    const auto *grid = qobject_cast<const DBGridModel *>(model);
    const dataset::ClientDataSet *ds = grid ? grid->activeDataSet() : nullptr;
    const bool own = ds && ds->isCurrentRecord(editor->property(recordProperty).value<dataset::RecordIdentity>());
    if (own) {
        try {
            const QModelIndex cell = model->index(ds->viewRow(), index.column());
            const QString before = cell.data(Qt::DisplayRole).toString();
            model->setData(cell, value, Qt::EditRole);
            emit const_cast<DBGridDelegate *>(this)->cellWritten(cell, before);
        } catch (...) {
            commitFailure() = std::current_exception();
            return;
        }
    }
    editor->setProperty(changedProperty, false);
}

std::exception_ptr &DBGridDelegate::commitFailure()
{
    static std::exception_ptr failure;
    return failure;
}

std::exception_ptr DBGridDelegate::takeCommitFailure()
{
    return std::exchange(commitFailure(), nullptr);
}

void DBGridDelegate::showValue(QWidget *editor, const QModelIndex &index) const
{
    const Field *f = currentField(index);
    const QVariant value = f ? f->value() : index.data(Qt::EditRole);
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(f ? f->text() : index.data(Qt::DisplayRole).toString());
        edit->selectAll();   // typing into a cell replaces its value
    } else if (auto *edit = qobject_cast<QDateTimeEdit *>(editor)) {
        // A date edit cannot be empty: an empty field starts from today and
        // stays empty unless the user changes the date.
        if (auto *date = qobject_cast<DateEdit *>(editor))
            date->endTyping();
        if (f && f->dataType() == FieldType::Time)
            edit->setTime(value.isValid() ? value.toTime() : QTime::currentTime());
        else if (f && f->dataType() == FieldType::DateTime)
            edit->setDateTime(value.isValid() ? value.toDateTime() : QDateTime::currentDateTime());
        else
            edit->setDate(value.isValid() ? value.toDate() : QDate::currentDate());
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

bool DBGridDelegate::editorValue(QWidget *editor, QVariant &value) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        value = edit->text();
    } else if (auto *edit = qobject_cast<DateEdit *>(editor); edit && edit->isTyping()) {
        const QDate date = edit->takeTyped(editorFieldLabel(editor));
        value = date.isValid() ? QVariant(date) : QVariant();
    } else if (auto *edit = qobject_cast<QTimeEdit *>(editor)) {
        value = edit->time();
    } else if (auto *edit = qobject_cast<QDateEdit *>(editor)) {
        value = edit->date();
    } else if (auto *edit = qobject_cast<QDateTimeEdit *>(editor)) {
        value = edit->dateTime();
    } else {
        value = editor->metaObject()->userProperty().read(editor);
    }
    return true;
}

bool DBGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    // A change by the mouse (a date's arrows, the wheel, a list) starts the
    // edit as a typed one does, so the dataset is editing the editor's
    // record whenever the editor holds a change.
    auto *editor = qobject_cast<QWidget *>(object);
    const QEvent::Type type = event->type();
    // Another window taking the activation (above all the report of a
    // value just refused) leaves the editor open as it is: writing it
    // there would report the refusal a second time and close the editor
    // on the text the user is to correct.
    if (editor && type == QEvent::FocusOut
        && static_cast<const QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason)
        return false;
    if (editor
        && (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
            || type == QEvent::Wheel)) {
        const InputKind kind = qobject_cast<QLineEdit *>(editor) ? InputKind::Text : InputKind::Choice;
        DBGridModel *model = modelOf(editor);
        if (model && isEditingEvent(*event, kind)) {
            bool began = false;
            RunReported([&] { began = model->beginEdit(); });
            if (!began)
                return true;
        }
    }
    // Enter takes a typed date or list entry at once: the view would take
    // it only later, after the editor had acted on the key itself (a date
    // refused, a list's nearest entry chosen).
    const auto *date = qobject_cast<DateEdit *>(editor);
    const auto *combo = qobject_cast<QComboBox *>(editor);
    if (((date && date->isTyping()) || (combo && combo->isEditable() && isChanged(editor))) && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit commitData(editor);   // the grid keeps the editor open on a refused entry
            emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            return true;
        }
    }
    // A box that comes up over the grid (the message of a refused value
    // among them) takes the focus for a while: the editor keeps what was
    // typed and gets the focus back when the box closes, rather than
    // committing the text again and closing.
    if (editor && type == QEvent::FocusOut
        && static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason) {
        const QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != editor->window() && !modal->isAncestorOf(editor))
            return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace widgets
