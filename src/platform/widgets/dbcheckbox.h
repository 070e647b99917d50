#pragma once

#include "platform/widgets/boundcontrol.h"

#include <QCheckBox>

namespace widgets {

// A check box bound to a field: checked when the field holds the checked
// value (compared without regard to case; a Boolean field by its value),
// unchecked for the unchecked value, and shown partly checked for NULL or
// any other value. A click writes the new value at once.
class DBCheckBox : public BoundControl<QCheckBox> {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget *parent = nullptr);
    explicit DBCheckBox(const QString &text, QWidget *parent = nullptr);


    const QString &valueChecked() const { return m_checked; }
    void setValueChecked(const QString &value);
    const QString &valueUnchecked() const { return m_unchecked; }
    void setValueUnchecked(const QString &value);

protected:
    void nextCheckState() override;

private:
    void showValue();
    void writeValue();

    QString m_checked = QStringLiteral("True");
    QString m_unchecked = QStringLiteral("False");
};

} // namespace widgets
