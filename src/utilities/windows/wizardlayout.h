#pragma once

#include <QStyle>
#include <QString>

class QDialog;
class QFrame;
class QLabel;
class QPushButton;

// The common frame of the program's wizards: a picture on the left, the
// page container beside it, and a row of buttons (clear-debug-window on the
// left; Back, Next, Cancel and Help on the right, named as given).
struct WizardLayout {
    QLabel *Image1 = nullptr;
    QFrame *Bevel_Container = nullptr;
    QPushButton *ClearDebugWindow = nullptr;
    QPushButton *Back = nullptr;
    QPushButton *Next = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *Help = nullptr;

    // Builds it in `wizard`; Back is disabled for good and Next is the
    // default button. `buttonNames`: Back, Next, Cancel, Help.
    static WizardLayout Build(QDialog *wizard, QStyle::StandardPixmap picture, const QString (&buttonNames)[4]);
};

// A page's heading: bold, a little larger, wrapped.
QLabel *WizardHeading(QWidget *parent, const QString &text = {});
