/*
 * Turns a backup or restore into a request buffer for the Firebird services API and reads back
 * what the action prints. Backup and Restore encode only their options; run does the rest: attach,
 * start, then query in a loop until an empty line arrives. The order is fixed, since start and
 * query need the handle that attaching fills in. Error status vectors become a ServiceError
 * through failed and raise, and the ServiceHandle local to run ends the attachment during
 * unwinding too, so nothing stays open between calls.
 */
#include "platform/dataset/firebirdservice.h"

#include "platform/dataset/firebirdconnection.h"

#include <QRegularExpression>

#include <ibase.h>

namespace dataset {

namespace {

// The client library's words for a status vector, one line per message.
QString statusText(const ISC_STATUS *status)
{
    QStringList lines;
    // fb_interpret moves this copy on to the next message and returns 0 after the last, which ends
    // the loop.
    const ISC_STATUS *vector = status;
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &vector) > 0)
        lines << QString::fromLocal8Bit(buffer);
    return lines.join(QLatin1Char('\n'));
}

bool failed(const ISC_STATUS *status)
{
    // A leading 1 followed by 0 is success, even if warnings come after it, so both elements are
    // tested.
    return status[0] == 1 && status[1] != 0;
}

[[noreturn]] void raise(const ISC_STATUS *status)
{
    throw ServiceError(statusText(status), static_cast<long>(status[1]));
}

void appendShort(QByteArray &out, char tag, const QByteArray &value)
{
    // The length takes two bytes, low byte first, so it can express at most 65535: 300 bytes of
    // text are preceded by 0x2c 0x01.
    out.append(tag);
    out.append(static_cast<char>(value.size() & 0xff));
    out.append(static_cast<char>((value.size() >> 8) & 0xff));
    out.append(value);
}

void appendInt(QByteArray &out, char tag, quint32 value)
{
    out.append(tag);
    // Four bytes, low byte first and without a length: 0x0102 is written as 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>((value >> shift) & 0xff));
}

// The attachment of one service call; detached when it leaves scope.
class ServiceHandle {
public:
    ServiceHandle(const QString &serviceName, const QString &user, const QString &password)
    {
        QByteArray spb;
        spb.append(static_cast<char>(isc_spb_version));
        spb.append(static_cast<char>(isc_spb_current_version));
        // In this block a length is a single byte, so name and password are cut to 255 bytes to
        // keep length and content in step.
        const QByteArray userBytes = user.toUtf8().left(255);
        const QByteArray passwordBytes = password.toUtf8().left(255);
        if (!userBytes.isEmpty()) {
            spb.append(static_cast<char>(isc_spb_user_name));
            spb.append(static_cast<char>(userBytes.size()));
            spb.append(userBytes);
        }
        if (!passwordBytes.isEmpty()) {
            spb.append(static_cast<char>(isc_spb_password));
            spb.append(static_cast<char>(passwordBytes.size()));
            spb.append(passwordBytes);
        }
        const QByteArray name = serviceName.toLocal8Bit();
        ISC_STATUS_ARRAY status = {};
        isc_service_attach(status, static_cast<unsigned short>(name.size()), name.constData(), &m_handle,
                           static_cast<unsigned short>(spb.size()), spb.constData());
        // Throwing here skips the destructor, which is right because a failed attach leaves no
        // attachment to end.
        if (failed(status))
            raise(status);
    }
    ~ServiceHandle()
    {
        if (m_handle) {
            // The detach status is dropped, since a destructor that may run during unwinding must
            // not throw.
            ISC_STATUS_ARRAY status = {};
            isc_service_detach(status, &m_handle);
        }
    }
    ServiceHandle(const ServiceHandle &) = delete;
    ServiceHandle &operator=(const ServiceHandle &) = delete;
    isc_svc_handle *handle() { return &m_handle; }

private:
    isc_svc_handle m_handle = 0;
};

// "host:path", "host/port:path": the part before the path.
QString serverPart(const QString &databaseName)
{
    if (!FirebirdConnection::IsServerName(databaseName))
        return {};
    // The first colon ends the server part: "srv/3051:/data/a.fdb" gives "srv/3051", and the path
    // may contain further colons.
    return databaseName.left(databaseName.indexOf(QLatin1Char(':')));
}

} // namespace

FirebirdService::FirebirdService(QString databaseName, QString user, QString password)
    : m_databaseName(std::move(databaseName)), m_user(std::move(user)), m_password(std::move(password))
{
}

QString FirebirdService::ServiceManagerFor(const QString &databaseName)
{
    const QString server = serverPart(databaseName);
    return server.isEmpty() ? QStringLiteral("service_mgr") : server + QStringLiteral(":service_mgr");
}

QString FirebirdService::DatabasePathFor(const QString &databaseName)
{
    const QString server = serverPart(databaseName);
    // The extra 1 skips the colon: "srv:/data/a.fdb" has a server part of 3 characters, so the
    // path starts at index 4.
    return server.isEmpty() ? databaseName : databaseName.mid(server.size() + 1);
}

void FirebirdService::Backup(const QString &backupFile, const LineHandler &line) const
{
    QByteArray request;
    request.append(static_cast<char>(isc_action_svc_backup));
    appendShort(request, isc_spb_dbname, DatabasePathFor(m_databaseName).toUtf8());
    appendShort(request, isc_spb_bkp_file, backupFile.toUtf8());
    request.append(static_cast<char>(isc_spb_verbose));
    appendInt(request, isc_spb_options, isc_spb_bkp_ignore_checksums | isc_spb_bkp_non_transportable);
    run(request, line);
}

void FirebirdService::Restore(const QString &backupFile, const QString &databasePath, const LineHandler &line) const
{
    QByteArray request;
    request.append(static_cast<char>(isc_action_svc_restore));
    // The backup file is the source here and the database the target. The path is sent as given,
    // while the service manager still comes from the name passed to the constructor.
    appendShort(request, isc_spb_bkp_file, backupFile.toUtf8());
    appendShort(request, isc_spb_dbname, databasePath.toUtf8());
    request.append(static_cast<char>(isc_spb_verbose));
    appendInt(request, isc_spb_options, isc_spb_res_replace | isc_spb_res_create | isc_spb_res_use_all_space);
    run(request, line);
}

void FirebirdService::run(const QByteArray &request, const LineHandler &line) const
{
    ServiceHandle service(ServiceManagerFor(m_databaseName), m_user, m_password);
    ISC_STATUS_ARRAY status = {};
    isc_service_start(status, service.handle(), nullptr, static_cast<unsigned short>(request.size()),
                      request.constData());
    if (failed(status))
        raise(status);

    const char items[] = {isc_info_svc_line};
    char buffer[8192];
    // Older engines report a failed action only in its output.
    QStringList errors;
    for (;;) {
        // One item is requested, so an answer holds one line. The status must be checked before
        // the buffer is read, as a failed query need not have filled it.
        isc_service_query(status, service.handle(), nullptr, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
        if (failed(status))
            raise(status);
        const char *p = buffer;
        if (*p != isc_info_svc_line)
            throw ServiceError(QStringLiteral("Unexpected answer of the service manager"), 0);
        ++p;
        // After the item byte come a two-byte length, low byte first, and then the text, which has
        // no terminating zero.
        const int length = static_cast<int>(isc_vax_integer(p, 2));
        p += 2;
        if (length == 0) {
            // The service ends its output with an empty line; an error of
            // the action itself is reported in the status of that query.
            break;
        }
        const QString text = QString::fromUtf8(p, length);
        // Error lines are only collected here, so the handler still receives the output that
        // follows them; they are raised together after the loop.
        if (text.contains(QLatin1String("ERROR:")))
            errors << text;
        // An empty handler is allowed and counts as agreement to go on.
        if (line && !line(text))
            throw ServiceCancelled();
    }
    if (!errors.isEmpty())
        throw ServiceError(errors.join(QLatin1Char('\n')), 0);
}

} // namespace dataset
