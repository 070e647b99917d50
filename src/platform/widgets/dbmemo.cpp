/*
 * Binds a multi-line text editor to a field: a load fills the editor, while typing only marks the
 * link modified until the link asks for the text.
 */
#include "platform/widgets/dbmemo.h"

#include "platform/dataset/field.h"

#include <QScopedValueRollback>

namespace widgets {

DBMemo::DBMemo(QWidget *parent) : BoundControl(parent)
{
    m_link->onLoad = [this] {
        // setPlainText emits textChanged, so the flag keeps a load from counting as typing.
        QScopedValueRollback<bool> loading(m_loading, true);
        const dataset::Field *f = m_link->field();
        setPlainText(f ? f->asString() : QString());
    };
    m_link->onWrite = [this] { m_link->field()->setAsString(toPlainText()); };
    m_link->onEditableChanged = [this] { setReadOnly(!m_link->canModify()); };
    m_link->watch(this, InputKind::Text, false);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_link->markModified();
    });
    setReadOnly(true);
}

} // namespace widgets
