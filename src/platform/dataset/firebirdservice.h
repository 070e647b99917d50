#pragma once

#include "platform/core/exception.h"

#include <QString>
#include <functional>

namespace dataset {

// A refusal of the Firebird service manager, with the server's own words.
class ServiceError : public core::Exception {
public:
    ServiceError(const QString &message, long statusCode)
        : core::Exception(message), m_statusCode(statusCode) {}
    QString className() const override { return QStringLiteral("EIBInterBaseError"); }
    long statusCode() const { return m_statusCode; }

private:
    long m_statusCode;
};

// The backup and restore services of the Firebird client library, for the
// embedded engine and a server alike. The service manager is chosen from the
// database name: a local path uses the embedded engine's "service_mgr", a
// "host:path" name (or "host/port:path") that host's "host:service_mgr".
//
// Each call attaches, starts the action with verbose output, hands every
// output line to `line` in order until the service reports the end of its
// output, and detaches, also on error. `line` answering false stops reading
// the output and raises ServiceCancelled; the engine may go on with the
// action and keep the database busy until it ends, so a caller that must
// attach again afterwards reads the output to its end instead. The user
// name and password go to the service manager only; no message of this
// class carries them.
class FirebirdService {
public:
    using LineHandler = std::function<bool(const QString &line)>;

    FirebirdService(QString databaseName, QString user, QString password);

    // The service manager's name for the database name ("service_mgr",
    // "host:service_mgr", "host/port:service_mgr").
    static QString ServiceManagerFor(const QString &databaseName);
    // The database file as the server sees it ("host:path" gives "path").
    static QString DatabasePathFor(const QString &databaseName);

    // gbak -b: checksums ignored, non-transportable format.
    void Backup(const QString &backupFile, const LineHandler &line) const;
    // gbak -c: create the database `databaseName` (path as the server sees
    // it) from the backup file, replacing a file of that name, using all
    // space of the pages.
    void Restore(const QString &backupFile, const QString &databasePath, const LineHandler &line) const;

private:
    void run(const QByteArray &request, const LineHandler &line) const;

    QString m_databaseName;
    QString m_user;
    QString m_password;
};

class ServiceCancelled : public core::Exception {
public:
    ServiceCancelled() : core::Exception(QStringLiteral("The service was cancelled")) {}
};

} // namespace dataset
