#pragma once

#include "platform/widgets/boundcontrol.h"

#include <QPlainTextEdit>

namespace widgets {

// A plain multi-line text bound to a text or memo field; written on
// focus-out and before a post (Enter starts a new line).
class DBMemo : public BoundControl<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent = nullptr);


private:
    bool m_loading = false;
};

} // namespace widgets
