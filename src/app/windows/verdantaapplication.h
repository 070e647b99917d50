#pragma once

#include <QApplication>

// The application object. Every error that escapes an event handler, a slot
// or a timer ends here and is handed to ApplicationExceptions, so it reaches
// the main window's error report (or, before the main window exists, a plain
// error box) and the program goes on.
class VerdantaApplication : public QApplication {
    Q_OBJECT
public:
    VerdantaApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
