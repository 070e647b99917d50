#include "app/windows/verdantaapplication.h"

#include "app/windows/applicationexceptions.h"

VerdantaApplication::VerdantaApplication(int &argc, char **argv) : QApplication(argc, argv)
{
}

bool VerdantaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ApplicationExceptions::ReportCurrentException();
        return false;
    }
}
