/*
 * Wraps a Firebird connection with a parameter list and event hooks. Open and Close call their
 * hooks only after a real change of state, while the lost and reconnect hooks are driven by the
 * inner connection's own callback.
 */
#include "data/sqlconnection.h"

#include "data/datastrings.h"

TSQLConnection::TSQLConnection()
    : ConnectionName(DataStrings::ConnectionName()), DriverName(DataStrings::DriverName()),
      GetDriverFunc(DataStrings::DriverFunction()), LibraryName(DataStrings::DriverLibrary()),
      VendorLib(DataStrings::ClientLibrary())
{
    // The lambdas capture this, which stays valid because the class cannot be copied.
    m_connection.reconnector = [this] { return Reconnect(); };
    m_connection.onLostChanged = [this](bool lost) {
        const std::function<void()> &after = lost ? AfterConnectionLost : AfterReconnect;
        if (after)
            after();
    };
}

QString TSQLConnection::ParamValue(const QString &name) const
{
    // Including the equals sign keeps USER from matching a USER_NAME line; the first matching line
    // wins.
    const QString prefix = name + QLatin1Char('=');
    for (const QString &line : Params)
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    return QString();
}

void TSQLConnection::Open()
{
    if (Connected())
        return;
    m_connection.Open(ParamValue(DataStrings::ParamDatabase()), ParamValue(DataStrings::ParamUserName()),
                      ParamValue(DataStrings::ParamPassword()));
    if (AfterConnect)
        AfterConnect();
}

void TSQLConnection::Close()
{
    if (!Connected())
        return;
    m_connection.Close();
    if (AfterDisconnect)
        AfterDisconnect();
}

bool TSQLConnection::Reconnect()
{
    if (!ConnectionLost())
        return true;
    // Only the credentials are read again here; an edited DATABASE line counts from the next Open.
    return m_connection.Reconnect(ParamValue(DataStrings::ParamUserName()), ParamValue(DataStrings::ParamPassword()));
}
