/*
 * Decides whether a database server is running or installed by looking at process names, a TCP
 * connection and files on disk. The running test looks at local processes first and then tries the
 * address parsed from the configured database location. The installed test accepts a running
 * server at once, and otherwise wants the client library together with a guardian or an engine
 * file. The versions without arguments use one shared environment, built at first use; the others
 * work only on the environment passed in.
 */
#include "diagnostics/ibsrvunit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>

#include <netdb.h>

namespace IBSrvUnit {

namespace {

// Chosen by the architecture the program is built for, since a process can load only client
// libraries of its own kind. Other architectures give an empty string, which the caller leaves
// out.
QString multiarchFolder()
{
#if defined(__x86_64__)
    return QStringLiteral("/usr/lib/x86_64-linux-gnu/");
#elif defined(__aarch64__)
    return QStringLiteral("/usr/lib/aarch64-linux-gnu/");
#elif defined(__i386__)
    return QStringLiteral("/usr/lib/i386-linux-gnu/");
#else
    return QString();
#endif
}

ServerEnvironment machineEnvironment()
{
    ServerEnvironment e;
    // These folders go in first because the searches stop at the first match. With FIREBIRD set to
    // "/srv/fb", the guardian is sought in "/srv/fb/bin/" before "/usr/sbin/".
    const QString home = qEnvironmentVariable("FIREBIRD");
    if (!home.isEmpty()) {
        const QString root = AddTrailingBackslash(home);
        e.GuardianFolders << root + QStringLiteral("bin/");
        e.LibraryFolders << root + QStringLiteral("lib/");
        e.EngineFiles << root + QStringLiteral("plugins/libEngine12.so");
    }
    e.GuardianFolders << QStringLiteral("/usr/sbin/") << QStringLiteral("/opt/firebird/bin/");
    const QString multiarch = multiarchFolder();
    if (!multiarch.isEmpty())
        e.LibraryFolders << multiarch;
    e.LibraryFolders << QStringLiteral("/usr/lib64/") << QStringLiteral("/usr/lib/")
                     << QStringLiteral("/opt/firebird/lib/");
    // Runs once the library list is complete, so each library folder also yields an engine path.
    // as_const keeps the loop from detaching the shared list.
    for (const QString &folder : std::as_const(e.LibraryFolders))
        e.EngineFiles << folder + QStringLiteral("firebird/3.0/plugins/libEngine12.so");
    e.EngineFiles << QStringLiteral("/opt/firebird/plugins/libEngine12.so");
    return e;
}

// Process folders in /proc are named by number; this skips others such as "sys" and "net".
bool isProcessId(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (!c.isDigit())
            return false;
    return true;
}

bool serverProcessRuns(const QString &procFolder)
{
    const QDir proc(procFolder);
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (!isProcessId(entry))
            continue;
        QFile comm(proc.filePath(entry + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly))
            continue;   // the process ended while we looked
        // The kernel ends the name with a newline, so it is trimmed before the exact comparison.
        const QString name = QString::fromLocal8Bit(comm.read(64)).trimmed();
        if (name == ServerProgram() || name == GuardianProgram())
            return true;
    }
    return false;
}

// Blocks the calling thread while it waits for the connection. Success means only that something
// accepts TCP connections there; no login is made and no database is opened.
bool serverAnswers(const ServerEnvironment &environment)
{
    const std::optional<ServerAddress> address = ParseServerAddress(environment.DatabaseLocation);
    if (!address)
        return false;
    QTcpSocket socket;
    socket.connectToHost(address->Host, address->Port);
    const bool answered = socket.waitForConnected(environment.AnswerTimeoutMs);
    socket.abort();
    return answered;
}

std::optional<quint16> portOf(const QString &service)
{
    bool numeric = false;
    const uint port = service.toUInt(&numeric);
    // A number out of range is refused, not looked up as a name: "3051" is accepted, "0" and
    // "70000" are not.
    if (numeric)
        return port > 0 && port <= 0xFFFF ? std::optional<quint16>(quint16(port)) : std::nullopt;
    // Answered here so that the usual service name works without an entry in the system's services
    // list.
    if (service == QLatin1String("gds_db"))
        return DefaultServerPort;
    const QByteArray name = service.toLatin1();
    // s_port is in network byte order: 3050 (0x0BEA) would read as 59915 on a little-endian
    // machine without ntohs.
    if (const servent *entry = getservbyname(name.constData(), "tcp"))
        return quint16(ntohs(quint16(entry->s_port)));
    return std::nullopt;
}

// "host", "host:port", "[v6]" or "[v6]:port" of a URL-style location.
std::optional<ServerAddress> urlHost(const QString &authority)
{
    ServerAddress address;
    QString port;
    if (authority.startsWith(QLatin1Char('['))) {
        const qsizetype close = authority.indexOf(QLatin1Char(']'));
        if (close < 0)
            return std::nullopt;
        // For "[::1]:3051" close is 4, so the host is "::1" and the port text "3051". The brackets
        // keep the address's own colons apart from the port's.
        address.Host = authority.mid(1, close - 1);
        if (authority.mid(close + 1).startsWith(QLatin1Char(':')))
            port = authority.mid(close + 2);
    } else {
        const qsizetype colon = authority.indexOf(QLatin1Char(':'));
        // Without a colon the index is -1, and left(-1) returns the whole text.
        address.Host = authority.left(colon);
        if (colon >= 0)
            port = authority.mid(colon + 1);
    }
    if (address.Host.isEmpty())
        return std::nullopt;
    // An empty port, as in "host:", keeps the default; one that cannot be resolved rejects the
    // whole address.
    if (!port.isEmpty()) {
        const std::optional<quint16> number = portOf(port);
        if (!number)
            return std::nullopt;
        address.Port = *number;
    }
    return address;
}

} // namespace

ServerEnvironment &Environment()
{
    // FIREBIRD is read once, at the first call; later changes to the variable have no effect.
    // Callers get the shared object itself, so what they set here reaches the versions without
    // arguments.
    static ServerEnvironment environment = machineEnvironment();
    return environment;
}

QString AddTrailingBackslash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

std::optional<ServerAddress> ParseServerAddress(const QString &databaseLocation)
{
    const QString location = databaseLocation.trimmed();
    if (location.isEmpty() || location.startsWith(QLatin1Char('/')))
        return std::nullopt;

    for (const char *scheme : {"inet://", "inet4://", "inet6://"}) {
        const QLatin1String prefix(scheme);
        if (location.startsWith(prefix, Qt::CaseInsensitive)) {
            const QString rest = location.mid(prefix.size());
            return urlHost(rest.left(rest.indexOf(QLatin1Char('/'))));
        }
    }
    if (location.contains(QStringLiteral("://")))
        return std::nullopt;   // the local protocols of other systems

    // host[/port]:path, the host possibly a bracketed IPv6 address.
    qsizetype colon;
    if (location.startsWith(QLatin1Char('['))) {
        const qsizetype close = location.indexOf(QLatin1Char(']'));
        if (close < 0)
            return std::nullopt;
        // The search starts at the bracket, past the colons inside the address.
        colon = location.indexOf(QLatin1Char(':'), close);
    } else {
        colon = location.indexOf(QLatin1Char(':'));
    }
    if (colon <= 0)
        return std::nullopt;   // a local path or alias
    const QString prefix = location.left(colon);
    // A one-letter host is therefore recognised only with a port: "c:path" is local, "c/3050:path"
    // names host c.
    if (prefix.size() == 1 && prefix.at(0).isLetter())
        return std::nullopt;   // a drive letter

    ServerAddress address;
    // In "host/3051:/data/x" the colon is at 9, so the prefix is "host/3051" and splits into host
    // and port at 4.
    const qsizetype slash = prefix.lastIndexOf(QLatin1Char('/'));
    address.Host = slash < 0 ? prefix : prefix.left(slash);
    if (address.Host.startsWith(QLatin1Char('[')) && address.Host.endsWith(QLatin1Char(']')))
        address.Host = address.Host.mid(1, address.Host.size() - 2);
    if (address.Host.isEmpty())
        return std::nullopt;
    if (slash >= 0) {
        const std::optional<quint16> port = portOf(prefix.mid(slash + 1));
        if (!port)
            return std::nullopt;
        address.Port = *port;
    }
    return address;
}

bool InterbaseRunning(const ServerEnvironment &environment)
{
    // The order matters: a local process found first saves the wait for a connection.
    return serverProcessRuns(environment.ProcFolder) || serverAnswers(environment);
}

QString GetGuardianPath(const ServerEnvironment &environment)
{
    for (const QString &folder : environment.GuardianFolders) {
        const QString path = AddTrailingBackslash(folder) + GuardianProgram();
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

QString GetWindowsSystemFolder(const ServerEnvironment &environment)
{
    for (const QString &folder : environment.LibraryFolders) {
        const QString path = AddTrailingBackslash(folder);
        if (QFileInfo(path + ClientLibrary()).isFile())
            return path;
    }
    // The fallback names a folder that does not hold the library, so a result that is not empty
    // does not prove the library exists.
    return environment.LibraryFolders.isEmpty() ? QString() : AddTrailingBackslash(environment.LibraryFolders.first());
}

bool InterbaseInstalled(const ServerEnvironment &environment)
{
    // A configured server on another machine that answers also counts, even with no client library
    // here.
    if (InterbaseRunning(environment))
        return true;
    const QString systemFolder = GetWindowsSystemFolder(environment);
    // Tests the file again because the folder may be just the fallback.
    if (systemFolder.isEmpty() || !QFileInfo(systemFolder + ClientLibrary()).isFile())
        return false;
    if (!GetGuardianPath(environment).isEmpty())
        return true;
    for (const QString &engine : environment.EngineFiles)
        if (QFileInfo(engine).isFile())
            return true;
    return false;
}

// Each call tests afresh and keeps no result, so it can wait for the network every time.
bool InterbaseRunning() { return InterbaseRunning(Environment()); }
bool InterbaseInstalled() { return InterbaseInstalled(Environment()); }
QString GetGuardianPath() { return GetGuardianPath(Environment()); }
QString GetWindowsSystemFolder() { return GetWindowsSystemFolder(Environment()); }

} // namespace IBSrvUnit
