#pragma once

#include <QApplication>

// The application object. Errors are handed to ApplicationExceptions, so
// they reach the main window's error report (or, before the main window
// exists, a plain error box) and the program goes on: those the controls
// catch in the user's input before it enters Qt (handlererrors.h), and, as
// the last resort, any that still escapes an event handler, a slot or a
// timer.
class VerdantaApplication : public QApplication {
    Q_OBJECT
public:
    VerdantaApplication(int &argc, char **argv);
    ~VerdantaApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;
};
