#include "platform/dataset/firebirdengine.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QtGlobal>

#include <ibase.h>

#include <atomic>

namespace dataset {

namespace {

// fb_shutdown's reasons below zero are the engine's own.
constexpr int ProgramEnds = 1;

int refuseShutdownOnSignal(const int reason, const int mask, void *)
{
    return mask == fb_shut_confirmation && reason == fb_shutrsn_signal ? 1 : 0;
}

} // namespace

void KeepFirebirdOnSignals()
{
    static std::atomic<bool> registered{false};
    if (registered.exchange(true))
        return;
    ISC_STATUS_ARRAY status = {};
    fb_shutdown_callback(status, refuseShutdownOnSignal, fb_shut_confirmation, nullptr);
    if (status[0] == 1 && status[1] != 0) {
        registered = false;
        qWarning("Firebird: the engine's own shutdown on signals could not be refused (status %ld)",
                 static_cast<long>(status[1]));
    }
}

bool ShutdownFirebird(std::chrono::milliseconds timeout)
{
    // Qt's driver would otherwise detach its still open connections from a
    // destructor at exit, after the library's own teardown.
    for (const QString &name : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.driverName() == QLatin1String("QIBASE"))
            db.close();
    }
    // 0: every provider stopped in time.
    return fb_shutdown(static_cast<unsigned>(timeout.count()), ProgramEnds) == 0;
}

} // namespace dataset
