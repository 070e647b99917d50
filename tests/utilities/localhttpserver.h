/*
 * Answers HTTP requests from the Qt event loop of the thread that owns the object, so that loop
 * must be running for a client to get a reply. A test stores answers by file name and gives the
 * client the base URL. The bytes of a connection collect in a buffer until the request head is
 * complete; the last path segment then picks the answer and is recorded for the test to read back.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace testsupport {

// A small HTTP/1.1 server on loopback for the update check: each path
// answers with a status and a body; a path marked silent is accepted and
// never answered; any other path is a 404 page.
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        // When set, status and body are not used.
        bool silent = false;
    };

    LocalHttpServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
        // Port 0 lets the system pick a free port, so test runs side by side do not collide; a
        // failure shows in isListening().
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool isListening() const { return m_server.isListening(); }
    // "http://127.0.0.1:<port>/updates/"
    QString baseUrl() const
    {
        return QStringLiteral("http://127.0.0.1:%1/updates/").arg(m_server.serverPort());
    }
    void set(const QString &name, int status, const QByteArray &body) { m_answers[name] = {status, body, false}; }
    void setSilent(const QString &name) { m_answers[name] = {0, {}, true}; }
    QStringList requested() const { return m_requested; }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }

    void read(QTcpSocket *socket)
    {
        // TCP may deliver the request head in several pieces, so each read adds to what this
        // socket sent before.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // "GET /updates/a.txt HTTP/1.1" gives three parts; part 1 is the path and its last segment
        // "a.txt" the name.
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        buffer.clear();
        const QString path = requestLine.size() > 1 ? QString::fromUtf8(requestLine[1]) : QString();
        const QString name = path.section(QLatin1Char('/'), -1);
        m_requested << name;
        Answer answer{404, "<html><body><h1>404 Not Found</h1></body></html>", false};
        if (m_answers.contains(name))
            answer = m_answers.value(name);
        if (answer.silent)
            return;
        QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status)
                            + (answer.status == 200 ? " OK" : answer.status == 404 ? " Not Found" : " Error")
                            + "\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                            + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body;
        socket->write(response);
        // Closes only after the response written above has gone out.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QString, Answer> m_answers;
    QMap<QTcpSocket *, QByteArray> m_buffers;
    QStringList m_requested;
};

} // namespace testsupport
