// A stand-in for the program in the single-instance tests: it runs the same
// check under the given server name. A later copy prints "second" and ends
// with 0; the first prints "listening", then "activate-requested" when a
// later copy asks for it, and ends with 0 (3 when nobody asks in time).
#include "app/appinstance.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    AppInstance instance(args.value(1, AppInstance::DefaultServerName()));
    if (instance.AnotherInstanceRunning()) {
        std::printf("second\n");
        return 0;
    }
    std::printf(instance.IsListening() ? "listening\n" : "not-listening\n");
    std::fflush(stdout);
    QObject::connect(&instance, &AppInstance::ActivateRequested, &app, [] {
        std::printf("activate-requested\n");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(3); });
    return app.exec();
}
