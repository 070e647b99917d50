/*
 * Turns typed text into a move of the dataset's current row. Each user edit goes through search,
 * which has keyValue convert the text to the field's type, then tries locate and, failing that,
 * perhaps findNearest. The outcome is stored before the other boxes are cleared and onAfterSearch
 * runs, so the callback can read it. The picture mask is kept through PictureMaskValidator, not in
 * a member here.
 */
#include "platform/widgets/dbsearchedit.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/widgets/handlererrors.h"
#include "platform/widgets/picturemaskvalidator.h"

#include <QApplication>
#include <QLocale>

namespace widgets {

using dataset::ClientDataSet;
using dataset::Field;
using dataset::FieldType;

DBSearchEdit::DBSearchEdit(QWidget *parent) : QLineEdit(parent)
{
    // textEdited fires for user input only, so clearing or setting the text in code starts no
    // search; RunReported keeps errors from unwinding into Qt.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) { RunReported([&] { search(text); }); });
}

QString DBSearchEdit::pictureMask() const
{
    return PictureMaskValidator::maskOf(this);
}

void DBSearchEdit::setPictureMask(const QString &mask)
{
    PictureMaskValidator::install(this, mask);
}

QVariant DBSearchEdit::keyValue(const Field &field, const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    switch (field.dataType()) {
    case FieldType::String:
    case FieldType::Memo:
        // Kept untrimmed, so typed spaces take part in the match.
        return text;
    case FieldType::Smallint:
    case FieldType::Integer: {
        const int v = t.toInt(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case FieldType::Largeint: {
        const qlonglong v = t.toLongLong(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FmtBCD: {
        double v = QLocale().toDouble(t, &ok);
        // Text the user's locale rejects gets a second try in C notation, such as 1.5 where the
        // locale writes 1,5.
        if (!ok)
            v = QLocale::c().toDouble(t, &ok);
        return ok ? QVariant(v) : QVariant();
    }
    case FieldType::Date:
    case FieldType::DateTime: {
        for (const QString &format : {QLocale().dateFormat(QLocale::ShortFormat), QStringLiteral("yyyy-MM-dd")}) {
            QDate d = QLocale().toDate(t, format);
            // A short format such as dd.MM.yy rejects 25.12.2024, so it is retried as dd.MM.yyyy
            // before the ISO form.
            if (!d.isValid() && format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy")))
                d = QLocale().toDate(t, QString(format).replace(QLatin1String("yy"), QLatin1String("yyyy")));
            if (d.isValid())
                return field.dataType() == FieldType::Date ? QVariant(d) : QVariant(QDateTime(d, QTime(0, 0)));
        }
        return {};
    }
    default:
        return {};
    }
}

bool DBSearchEdit::search(const QString &text)
{
    ClientDataSet *ds = m_source ? m_source->dataSet() : nullptr;
    // Reset before the checks, so a refused search does not leave the previous result behind.
    m_lastFound = false;
    if (!ds || m_source->state() != dataset::dsBrowse || m_field.isEmpty() || text.isEmpty())
        return false;
    if (!m_indexName.isEmpty() && ds->indexName().compare(m_indexName, Qt::CaseInsensitive) != 0)
        ds->setIndexName(m_indexName);
    const Field *field = ds->fieldByName(m_field);
    const QVariant key = keyValue(*field, text);
    bool found = false;
    // An incomplete value, such as a lone minus sign for an Integer field, moves no row, but the
    // steps after this block still run.
    if (key.isValid()) {
        const QStringList indexFields = ds->activeIndexFields();
        const dataset::IndexDef *index = ds->indexName().isEmpty() ? nullptr : ds->indexDefs().find(ds->indexName());
        const bool leads = !indexFields.isEmpty() && indexFields.first().compare(field->fieldName(), Qt::CaseInsensitive) == 0
            && !(index && (index->options & dataset::ixDescending));
        found = ds->locate(m_field, key, dataset::LocateOptions{m_caseInsensitive, true});
        if (!found && leads)
            ds->findNearest({key});
    }
    m_lastFound = found;
    if (m_clearOthers)
        clearOthers(window(), this);
    if (onAfterSearch)
        onAfterSearch(*this);
    return found;
}

void DBSearchEdit::clearOthers(QWidget *window, const DBSearchEdit *except)
{
    if (!window)
        return;
    const auto boxes = window->findChildren<DBSearchEdit *>();
    // The window test spares boxes in dialogs that are children of this window but windows of
    // their own.
    for (DBSearchEdit *box : boxes)
        if (box != except && box->window() == window)
            box->clear();
}

void DBSearchEdit::clearAll(QWidget *window)
{
    clearOthers(window, nullptr);
}

bool DBSearchEdit::anyHasFocus(QWidget *window)
{
    const auto *box = qobject_cast<const DBSearchEdit *>(QApplication::focusWidget());
    return box && box->window() == window;
}

} // namespace widgets
