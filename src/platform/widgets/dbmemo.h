#pragma once

#include "platform/widgets/fielddatalink.h"

#include <QPlainTextEdit>

namespace widgets {

// A plain multi-line text bound to a text or memo field; written on
// focus-out and before a post (Enter starts a new line).
class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent = nullptr);

    FieldDataLink *dataLink() const { return m_link; }
    void bind(dataset::DataSource *source, const QString &fieldName);
    void setEditInPlace(bool on) { m_link->setEditInPlace(on); }
    void setDataReadOnly(bool readOnly) { m_link->setReadOnly(readOnly); }

private:
    FieldDataLink *m_link;
    bool m_loading = false;
};

} // namespace widgets
