/*
 * Runs a private Firebird server as a child process, with its configuration, security database and
 * data files in a folder of its own. The first start() prepares that folder, choosing a port and a
 * password, and then launches the server and waits until it listens; later starts reuse all of it,
 * so locations and logins stay valid across a stop or a kill. Databases are copies of a template,
 * which createDatabase() can make whether or not the server runs. Failures come back as false,
 * with the cause in the caller's reason text if one was passed.
 */
#include "support/firebirdserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

const QString ServerBinary = QStringLiteral("/usr/sbin/firebird");
const QString SecuritySql = QStringLiteral("/usr/share/firebird/3.0/security.sql");
// Launches in all for a first start, the first one included.
constexpr int StartAttempts = 4;
// Bounds the wait for the process, for its port and for the isql run, each on its own.
constexpr int StartWaitMs = 60000;
constexpr int StopWaitMs = 30000;

// The folder the package installs the server's messages, plugins and
// character sets into (/usr/lib/<multiarch>/firebird/3.0).
QString installRoot()
{
    // The multiarch folder differs between machines, so each folder under /usr/lib is tried and
    // the first with the message file wins; an empty result means that none has it.
    const QStringList candidates = QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &dir : candidates) {
        const QString root = QStringLiteral("/usr/lib/%1/firebird/3.0").arg(dir);
        if (QFileInfo::exists(root + QStringLiteral("/firebird.msg")))
            return root;
    }
    return QString();
}

QString isqlBinary()
{
    return QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
}

// A port of 127.0.0.1 nothing listens on now: the kernel's choice for a
// socket bound to port 0.
quint16 freePort()
{
    // Returns 0 when no socket can be made or bound. The port is free again once the socket
    // closes, so another process may take it before the server does; start() allows for that.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// The inodes of the sockets listening on `port` (IPv4 or IPv6), from the
// kernel's socket tables.
QStringList listeningInodes(quint16 port)
{
    QStringList inodes;
    // The tables write ports as four hexadecimal capitals: 3050 is looked for as ":0BEA". The
    // colon keeps the match to the whole port.
    const QString wanted = QStringLiteral(":%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    for (const QString &table : {QStringLiteral("/proc/net/tcp"), QStringLiteral("/proc/net/tcp6")}) {
        QFile file(table);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine();   // the header
        while (!file.atEnd()) {
            const QStringList columns = QString::fromLatin1(file.readLine()).simplified().split(QLatin1Char(' '));
            // Positions after the runs of blanks are reduced to one; state 0A is a listening
            // socket, so connections on the same local port are passed over.
            constexpr int localAddress = 1, state = 3, inode = 9, listen = 0x0A;
            if (columns.size() > inode && columns[localAddress].endsWith(wanted)
                && columns[state].toInt(nullptr, 16) == listen)
                inodes << columns[inode];
        }
    }
    return inodes;
}

// True when process `pid` holds one of `inodes` open: the listener is the
// server's own, not something else that took the port meanwhile.
bool holdsSocket(qint64 pid, const QStringList &inodes)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    // These links point to names such as socket:[4567], which are no files on disk; QDir lists
    // such dangling links only with the System filter.
    for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
        // The target comes back as an absolute path with the folder put before it, hence the
        // comparison by ending.
        const QString target = QFile::symLinkTarget(fd.absoluteFilePath());
        for (const QString &inode : inodes)
            if (target.endsWith(QStringLiteral("socket:[%1]").arg(inode)))
                return true;
    }
    return false;
}

QString randomPassword()
{
    // Letters and digits only, so the password needs no escaping in SQL.
    static const char letters[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString out;
    // The array's size counts the closing zero byte, which the minus one keeps out of the draw.
    for (int i = 0; i < 20; ++i)
        out += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))]);
    return out;
}

// Doubles the quotes inside: O'Hara becomes 'O''Hara'.
QString sqlLiteral(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

} // namespace

FirebirdServer::FirebirdServer() = default;

// Ends the server while its folder still exists, since members are destroyed only after this body.
FirebirdServer::~FirebirdServer()
{
    stop();
}

// Names the first thing missing. The reason may be null, and it is left alone when everything is
// there.
bool FirebirdServer::available(QString *reason)
{
    QString missing;
    if (!QFileInfo(ServerBinary).isExecutable())
        missing = QStringLiteral("the Firebird server %1 (package firebird3.0-server)").arg(ServerBinary);
    else if (!QFileInfo::exists(SecuritySql))
        missing = QStringLiteral("%1 (package firebird3.0-server)").arg(SecuritySql);
    else if (isqlBinary().isEmpty())
        missing = QStringLiteral("isql-fb (package firebird3.0-utils)");
    else if (installRoot().isEmpty())
        missing = QStringLiteral("the Firebird message file (package firebird3.0-common)");
    else if (!QFileInfo::exists(QStringLiteral(VERDANTA_TEMPLATE_DB_PATH)))
        missing = QStringLiteral("the template database %1").arg(QStringLiteral(VERDANTA_TEMPLATE_DB_PATH));
    if (missing.isEmpty())
        return true;
    if (reason)
        *reason = QStringLiteral("No Firebird server for the test: missing ") + missing;
    return false;
}

QString FirebirdServer::folder() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString FirebirdServer::databaseFile(const QString &fileName) const
{
    // The data folder is the one place the configuration lets the server open databases in.
    return folder() + QStringLiteral("data/") + fileName;
}

QString FirebirdServer::databaseLocation(const QString &fileName) const
{
    // Has the form host/3050:/folder/data/NAME.IB. The port is settled by the first start(), so
    // ask for a location only after that.
    return QStringLiteral("%1/%2:%3").arg(host()).arg(m_port).arg(databaseFile(fileName));
}

bool FirebirdServer::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

qint64 FirebirdServer::processId() const
{
    // Gives 0 when no server runs.
    return isRunning() ? m_process->processId() : 0;
}

bool FirebirdServer::createDatabase(const QString &fileName, QString *reason)
{
    if (!m_dir.isValid() || !available(reason))
        return false;
    const QString target = databaseFile(fileName);
    // The data folder may not exist yet if no start() came before.
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy() refuses to overwrite, so a file from an earlier test has to go first.
    QFile::remove(target);
    if (!QFile::copy(QStringLiteral(VERDANTA_TEMPLATE_DB_PATH), target)) {
        if (reason)
            *reason = QStringLiteral("cannot copy the template database to %1").arg(target);
        return false;
    }
    // The copy takes over the template's permissions, which may be read-only, while the server has
    // to write to it.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// The server's root (FIREBIRD) is the folder itself: the configuration is
// ours; messages, plugins and character sets are the package's, linked in.
bool FirebirdServer::prepare(QString *reason)
{
    if (m_prepared)
        return true;
    if (!available(reason))
        return false;
    if (!m_dir.isValid()) {
        if (reason)
            *reason = QStringLiteral("cannot create a temporary folder for the server");
        return false;
    }
    QDir root(m_dir.path());
    for (const QString &sub : {QStringLiteral("lock"), QStringLiteral("tmp"), QStringLiteral("data")})
        root.mkpath(sub);
    const QString install = installRoot();
    for (const QFileInfo &entry : QDir(install).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // Configuration files are left out of the links: a linked firebird.conf or databases.conf
        // would stand where this class writes its own.
        if (entry.suffix() == QLatin1String("conf"))
            continue;
        QFile::link(entry.absoluteFilePath(), root.filePath(entry.fileName()));
    }
    QFile::copy(install + QStringLiteral("/plugins.conf"), root.filePath(QStringLiteral("plugins.conf")));
    writeFile(root.filePath(QStringLiteral("databases.conf")), QStringLiteral("# no aliases: tests name files\n"));
    // The order matters from here: the configuration needs the port, and isql reads that
    // configuration through FIREBIRD when it creates the user with this password.
    m_password = randomPassword();
    m_port = freePort();
    writeConfiguration();
    if (!createSecurityDatabase(reason))
        return false;
    // Set only once the security database exists, so a failed preparation is tried again by the
    // next start().
    m_prepared = true;
    return true;
}

void FirebirdServer::writeConfiguration()
{
    // Listens on the loopback address only and opens databases only below the data folder. The
    // port fills %1 first, then the folder fills both places marked %2.
    writeFile(folder() + QStringLiteral("firebird.conf"),
              QStringLiteral("RemoteServicePort = %1\n"
                             "RemoteBindAddress = 127.0.0.1\n"
                             "SecurityDatabase = %2security3.fdb\n"
                             "DatabaseAccess = Restrict %2data\n"
                             "ServerMode = Super\n"
                             "UdfAccess = None\n"
                             "ExternalFileAccess = None\n")
                  .arg(m_port)
                  .arg(folder()));
}

// isql with the embedded engine under the private root: the user is
// created in the private security database, never in the machine's.
bool FirebirdServer::createSecurityDatabase(QString *reason)
{
    QProcess isql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The same three folders as in launch(), so that isql and the server work with one
    // configuration and one lock folder.
    env.insert(QStringLiteral("FIREBIRD"), m_dir.path());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), folder() + QStringLiteral("lock"));
    env.insert(QStringLiteral("FIREBIRD_TMP"), folder() + QStringLiteral("tmp"));
    env.insert(QStringLiteral("ISC_USER"), user());
    // An inherited password would otherwise go along with the user name set above.
    env.remove(QStringLiteral("ISC_PASSWORD"));
    isql.setProcessEnvironment(env);
    isql.setWorkingDirectory(m_dir.path());
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // With -b isql stops at the first failing statement and exits with an error code, which the
    // check below relies on.
    isql.start(isqlBinary(), {QStringLiteral("-q"), QStringLiteral("-b")});
    // The password travels on isql's input, never on a command line.
    const QString script = QStringLiteral("create database %1;\n"
                                          "input %2;\n"
                                          "commit;\n"
                                          "create or alter user %3 password %4 using plugin Srp;\n"
                                          "commit;\n")
                               .arg(sqlLiteral(folder() + QStringLiteral("security3.fdb")), sqlLiteral(SecuritySql),
                                    user(), sqlLiteral(m_password));
    isql.write(script.toUtf8());
    // The end of input is what makes isql finish; without it the wait below would run its full
    // minute.
    isql.closeWriteChannel();
    // Covers a timeout, a crash and a failed statement alike. The output is merged, so the reason
    // carries isql's own error text.
    if (!isql.waitForFinished(StartWaitMs) || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0) {
        if (reason)
            *reason = QStringLiteral("cannot create the server's security database: %1")
                          .arg(QString::fromLocal8Bit(isql.readAll()).trimmed());
        isql.kill();
        isql.waitForFinished();
        return false;
    }
    return true;
}

bool FirebirdServer::start(QString *reason)
{
    if (isRunning())
        return true;
    // Read before prepare(), which sets the flag.
    const bool first = !m_prepared;
    if (!prepare(reason))
        return false;
    // A first start tries up to four times, on a new port each time; any later start gets a single
    // try.
    for (int attempt = 1;; ++attempt) {
        if (launch(reason))
            return true;
        // The port may have been taken between choosing and binding it;
        // only the first start may move to another one, later ones must
        // keep the port the tests' database locations name.
        if (!first || attempt == StartAttempts)
            return false;
        m_port = freePort();
        // The server learns its port from this file alone, so a new choice has no effect until it
        // is rewritten.
        writeConfiguration();
    }
}

bool FirebirdServer::restart(QString *reason)
{
    // Doesn't stop a running server: call it after stop() or kill(), otherwise it merely returns
    // true.
    return start(reason);
}

bool FirebirdServer::launch(QString *reason)
{
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), m_dir.path());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), folder() + QStringLiteral("lock"));
    env.insert(QStringLiteral("FIREBIRD_TMP"), folder() + QStringLiteral("tmp"));
    m_process->setProcessEnvironment(env);
    m_process->setWorkingDirectory(m_dir.path());
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // Appending keeps the output of earlier runs, so serverOutput() returns that of all starts so
    // far.
    m_process->setStandardOutputFile(folder() + QStringLiteral("server.out"), QIODevice::Append);
    // A test that crashes takes its server with it.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process->start(ServerBinary, {});
    // Tells only that the program was started; whether it accepts connections is checked below.
    if (!m_process->waitForStarted(StartWaitMs)) {
        if (reason)
            *reason = QStringLiteral("cannot start %1: %2").arg(ServerBinary, m_process->errorString());
        m_process.reset();
        return false;
    }
    if (waitUntilListening(reason))
        return true;
    // A server that never came to listen is ended here, so the next attempt doesn't run beside it.
    kill();
    return false;
}

bool FirebirdServer::waitUntilListening(QString *reason)
{
    const QDeadlineTimer deadline(StartWaitMs);
    while (!deadline.hasExpired()) {
        if (m_process->state() != QProcess::Running) {
            if (reason)
                *reason = QStringLiteral("the Firebird server ended at start: %1").arg(serverOutput());
            return false;
        }
        // Looks at the kernel's tables instead of connecting, and demands that the listener
        // belongs to this process; another program on the port would otherwise pass for the
        // server.
        if (holdsSocket(m_process->processId(), listeningInodes(m_port)))
            return true;
        QThread::msleep(20);
    }
    if (reason)
        *reason = QStringLiteral("the Firebird server does not listen on port %1: %2").arg(m_port).arg(serverOutput());
    return false;
}

QString FirebirdServer::serverOutput() const
{
    QFile file(folder() + QStringLiteral("server.out"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed() : QString();
}

// Asks the server to end and gives it 30 seconds to close its databases, then kills it. Does
// nothing without a process, so the destructor may follow an earlier stop() or kill().
void FirebirdServer::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(StopWaitMs)) {
            m_process->kill();
            m_process->waitForFinished(StopWaitMs);
        }
    }
    m_process.reset();
}

// Ends the server with no chance to close its databases, as a crash would, but waits until it is
// gone. Folder, port and password remain for restart().
void FirebirdServer::kill()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(StopWaitMs);
    }
    m_process.reset();
}

} // namespace testsupport
