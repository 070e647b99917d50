/*
 * Connects two sources of errors to one report: a handler registered for the lifetime of the
 * application object, and a catch around event delivery, after which the event counts as not
 * handled.
 */
#include "app/windows/verdantaapplication.h"

#include "app/windows/applicationexceptions.h"
#include "platform/widgets/handlererrors.h"

VerdantaApplication::VerdantaApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    widgets::SetErrorReport(ApplicationExceptions::Report);
}

VerdantaApplication::~VerdantaApplication()
{
    widgets::SetErrorReport({});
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
