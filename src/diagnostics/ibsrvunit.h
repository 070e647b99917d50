#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The two tests that explain a failed connection: is the database server
// installed, and is it running. On this system the server is Firebird: it
// runs as the processes "firebird" and "fbguard" (the guardian), or
// elsewhere, reached through a configured "host:path" database; its client
// library is "libfbclient.so.2"; the embedded engine is a plug-in of the
// client. Nothing here raises: what cannot be read counts as absent.
namespace IBSrvUnit {

// Where the tests look. The program's own (Environment()) follows the
// machine; tests build their own folders and addresses.
struct ServerEnvironment {
    // One sub-folder per process, each with a "comm" file naming it.
    QString ProcFolder = QStringLiteral("/proc");
    // Folders that may hold the guardian program, first match wins.
    QStringList GuardianFolders;
    // Folders that may hold the client library, first match wins.
    QStringList LibraryFolders;
    // Paths of the embedded engine plug-in, any one will do.
    QStringList EngineFiles;
    // The connection's database ("host:path", "host/port:path",
    // "inet://host:port/path" or a local path); a local path names no server.
    QString DatabaseLocation;
    // How long a configured server may take to accept a connection.
    int AnswerTimeoutMs = 1000;
};

// The program's environment: $FIREBIRD's folders first when it is set, then
// the Firebird installations of the distribution and of the maker's
// installer. DatabaseLocation is empty until the connection parameters are
// built.
ServerEnvironment &Environment();

// True when a server process or its guardian runs (a guardian without a
// server counts), or when the configured server accepts a connection.
bool InterbaseRunning();
bool InterbaseRunning(const ServerEnvironment &environment);

// True when running; otherwise true only when the client library exists in
// the system library folder and the server (its guardian program) or the
// embedded engine is installed.
bool InterbaseInstalled();
bool InterbaseInstalled(const ServerEnvironment &environment);

// The guardian program of the first guardian folder that holds one; empty
// when none does.
QString GetGuardianPath();
QString GetGuardianPath(const ServerEnvironment &environment);

// The system library folder that holds the client library, with a trailing
// separator; the first library folder when none holds it.
QString GetWindowsSystemFolder();
QString GetWindowsSystemFolder(const ServerEnvironment &environment);

// The path with "/" appended unless it already ends with one.
QString AddTrailingBackslash(const QString &path);

inline QString GuardianProgram() { return QStringLiteral("fbguard"); }
inline QString ServerProgram() { return QStringLiteral("firebird"); }
inline QString ClientLibrary() { return QStringLiteral("libfbclient.so.2"); }
inline constexpr quint16 DefaultServerPort = 3050;

struct ServerAddress {
    QString Host;
    quint16 Port = DefaultServerPort;
    friend bool operator==(const ServerAddress &, const ServerAddress &) = default;
};

// The server a database location names; nullopt for a local file.
std::optional<ServerAddress> ParseServerAddress(const QString &databaseLocation);

} // namespace IBSrvUnit
