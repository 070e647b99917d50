#pragma once

#include "global/screencodescope.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QSet>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class DBGrid;
}

// The alternate shipping address of the current order: a name and an
// address of its own, or, by three check boxes, the customer's name, Other
// address and user-defined fields; and the address's own user-defined
// fields. Nothing is stored until Apply: an order whose dialog is closed
// without a change keeps no row, and the first change of any kind creates
// the row at Apply, with the flags never touched left empty.
class TForm_OrderAlternateShipping : public QDialog {
    Q_OBJECT
public:
    // Owned by the order window; the caption names the order.
    TForm_OrderAlternateShipping(QWidget *owner, const QString &orderId);
    ~TForm_OrderAlternateShipping() override;

    // Creates the dialog for the order, shows it modally with
    // Form_OrderAlternateShipping pointing at it and releases it afterwards,
    // also when it fails.
    static void Execute(QWidget *owner, const QString &orderId);

    QCheckBox *CheckBox_UseName = nullptr;
    QCheckBox *CheckBox_UseOther = nullptr;
    QCheckBox *CheckBox_UseUserDefined = nullptr;
    QGroupBox *GroupBox_Name = nullptr;
    QGroupBox *GroupBox_Address = nullptr;
    QGroupBox *GroupBox_UserDefined = nullptr;
    QList<QLineEdit *> NameEdits;      // business, last, first name
    QList<QLabel *> NameLabels;
    QList<QLineEdit *> AddressEdits;   // lines 1 and 2, city, state, postal code, country
    widgets::DBGrid *wwDBGrid_UserFields = nullptr;
    QPushButton *BitBtn_Apply = nullptr;
    QPushButton *BitBtn_Help = nullptr;
    QPushButton *CloseBtn = nullptr;
    QPushButton *&BitBtn_Close = CloseBtn;
    QPushButton *BitBtn_ClearDebugWindow = nullptr;

    // Stores what was changed and closes; a refusal is shown and the dialog
    // stays open with the user's entries.
    void BitBtn_ApplyClick();
    // The enable rules of the three check boxes.
    void SetEnablability();

protected:
    void done(int result) override;

private:
    void Changed(const QString &field);
    void Load();

    ScreenCodeScope m_screenCode;
    QHash<QString, QLineEdit *> m_edits;       // by column
    QHash<QString, QCheckBox *> m_flags;       // by column
    QSet<QString> m_changed;                   // columns the user changed
    bool m_closed = false;
};

// The dialog while it is shown; nullptr otherwise.
extern TForm_OrderAlternateShipping *Form_OrderAlternateShipping;
