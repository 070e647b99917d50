#pragma once

#include "platform/dataset/firebirdconnection.h"

#include <QString>
#include <QStringList>
#include <functional>

// The program's one SQL connection: a parameter list in the driver's
// "NAME=value" form over a Firebird connection. Opening reads DATABASE,
// USER_NAME and PASSWORD from the list (names compared without regard to
// case); the other lines describe settings the Firebird connection has
// anyway (dialect 3, read/write, automatic commit outside a unit of work)
// and are kept for the trace. Never writes a parameter anywhere itself.
class TSQLConnection {
public:
    TSQLConnection();
    TSQLConnection(const TSQLConnection &) = delete;
    TSQLConnection &operator=(const TSQLConnection &) = delete;

    QString ConnectionName;
    QString DriverName;
    QString GetDriverFunc;
    QString LibraryName;
    QString VendorLib;
    bool LoginPrompt = false;
    QStringList Params;

    // The value of a parameter line, "" when there is none.
    QString ParamValue(const QString &name) const;

    // Opens with the parameters; raises the driver's error when it cannot.
    // AfterConnect follows a successful open; opening an open connection
    // does nothing.
    void Open();
    // Closes an open connection (rolling back an open unit of work), then
    // AfterDisconnect; closing a closed connection does nothing. A lost
    // connection counts as open.
    void Close();
    // Open, or lost and not closed since: the program is in server mode.
    bool Connected() const { return m_connection.Connected(); }
    void SetConnected(bool connected) { connected ? Open() : Close(); }

    // The server could not be reached by the last statement
    // (FirebirdConnection's lost state).
    bool ConnectionLost() const { return m_connection.ConnectionLost(); }
    // While lost: opens the database again with the parameters; true when
    // the connection is no longer lost. The connection also calls it
    // itself before its next statement.
    bool Reconnect();

    // The Firebird connection the providers and queries run on.
    dataset::FirebirdConnection &Connection() { return m_connection; }

    std::function<void()> AfterConnect;
    std::function<void()> AfterDisconnect;
    // The connection was found lost / a reconnect ended the lost state.
    std::function<void()> AfterConnectionLost;
    std::function<void()> AfterReconnect;

private:
    dataset::FirebirdConnection m_connection;
};
