#pragma once

#include "platform/widgets/boundcontrol.h"

#include <QLabel>

namespace widgets {

// A label that shows a field's display text of the current record; it never
// changes the field.
class DBText : public BoundControl<QLabel> {
public:
    explicit DBText(QWidget *parent = nullptr);
};

} // namespace widgets
