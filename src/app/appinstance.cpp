#include "app/appinstance.h"

#include "global/applicationglobal.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <unistd.h>

namespace {

const QByteArray ActivateRequest = QByteArrayLiteral("activate\n");
const QByteArray Acknowledged = QByteArrayLiteral("ok\n");

} // namespace

QString AppInstance::DefaultServerName()
{
    return ApplicationGlobal::ApplicationTitle + QLatin1Char('-') + QString::number(::getuid());
}

AppInstance::AppInstance(const QString &serverName, QObject *parent) : QObject(parent), m_serverName(serverName)
{
}

AppInstance::~AppInstance() = default;

bool AppInstance::IsListening() const
{
    return m_server && m_server->isListening();
}

bool AppInstance::AnotherInstanceRunning(int timeoutMs)
{
    // Two copies started together must not both find nobody and then remove
    // each other's socket.
    QLockFile lock(QDir::temp().filePath(m_serverName + QStringLiteral(".lock")));
    lock.setStaleLockTime(timeoutMs * 2);
    // Without the lock (a stuck holder) the check still runs, unserialised.
    lock.tryLock(timeoutMs * 2);
    if (askRunningCopy(timeoutMs))
        return true;
    listen();
    return false;
}

bool AppInstance::askRunningCopy(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(ActivateRequest);
    socket.waitForBytesWritten(timeoutMs);
    // The answer only confirms delivery: a copy busy starting up answers
    // late, and it is running all the same.
    socket.waitForReadyRead(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

void AppInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &AppInstance::acceptConnections);
    if (m_server->listen(m_serverName))
        return;
    // Nobody answered, so a socket file still there was left by a copy that
    // died.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName))
        qWarning("Single-instance socket %s: %s", qPrintable(m_serverName), qPrintable(m_server->errorString()));
}

void AppInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto serve = [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine() == ActivateRequest) {
                    socket->write(Acknowledged);
                    socket->flush();
                    emit ActivateRequested();
                }
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, serve);
        serve();
    }
}
