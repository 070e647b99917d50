#include "platform/widgets/dbgriddelegate.h"

#include "platform/dataset/clientdataset.h"
#include "platform/widgets/dbgridmodel.h"
#include "platform/widgets/inputkeys.h"
#include "platform/widgets/picturemaskvalidator.h"

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTimeEdit>

namespace widgets {

using dataset::Field;
using dataset::FieldType;

namespace {

const char changedProperty[] = "widgets_changed";
const char loadingProperty[] = "widgets_loading";
const char modelProperty[] = "widgets_model";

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
    if (!editor->property(loadingProperty).toBool())
        editor->setProperty(changedProperty, true);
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

void DBGridDelegate::write(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index, const QVariant &value)
{
    model->setData(index, value, Qt::EditRole);
    editor->setProperty(changedProperty, false);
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
        auto *edit = new QDateEdit(parent);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(f->displayFormat().isEmpty() ? fourDigitYears(QLocale().dateFormat(QLocale::ShortFormat))
                                                            : f->displayFormat());
        connect(edit, &QDateEdit::dateChanged, edit, [edit] { markChanged(edit); });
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
        if (!mask.isEmpty())
            edit->setValidator(new PictureMaskValidator(mask, edit));
        connect(edit, &QLineEdit::textEdited, edit, [edit] { markChanged(edit); });
        editor = edit;
        break;
    }
    }
    editor->setAutoFillBackground(true);
    editor->setProperty(modelProperty, QVariant::fromValue(static_cast<QObject *>(const_cast<DBGridModel *>(model))));
    return editor;
}

void DBGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The view reloads an open editor when its cell changes; a change the
    // user has not written yet stays.
    if (isChanged(editor))
        return;
    const Field *f = currentField(index);
    const QVariant value = f ? f->value() : index.data(Qt::EditRole);
    editor->setProperty(loadingProperty, true);
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(f ? f->text() : index.data(Qt::DisplayRole).toString());
        edit->selectAll();   // typing into a cell replaces its value
    } else if (auto *edit = qobject_cast<QDateTimeEdit *>(editor)) {
        // A date edit cannot be empty: an empty field starts from today and
        // stays empty unless the user changes the date.
        if (f && f->dataType() == FieldType::Time)
            edit->setTime(value.isValid() ? value.toTime() : QTime::currentTime());
        else if (f && f->dataType() == FieldType::DateTime)
            edit->setDateTime(value.isValid() ? value.toDateTime() : QDateTime::currentDateTime());
        else
            edit->setDate(value.isValid() ? value.toDate() : QDate::currentDate());
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
    editor->setProperty(loadingProperty, false);
}

void DBGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (!isChanged(editor))
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        write(editor, model, index, edit->text());
    } else if (auto *edit = qobject_cast<QTimeEdit *>(editor)) {
        write(editor, model, index, edit->time());
    } else if (auto *edit = qobject_cast<QDateEdit *>(editor)) {
        write(editor, model, index, edit->date());
    } else if (auto *edit = qobject_cast<QDateTimeEdit *>(editor)) {
        write(editor, model, index, edit->dateTime());
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
        editor->setProperty(changedProperty, false);
    }
}

bool DBGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const InputKind kind = qobject_cast<QLineEdit *>(editor) ? InputKind::Text : InputKind::Choice;
        auto *model = qobject_cast<DBGridModel *>(editor->property(modelProperty).value<QObject *>());
        if (model && isEditingKey(static_cast<const QKeyEvent &>(*event), kind) && !model->beginEdit())
            return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace widgets
