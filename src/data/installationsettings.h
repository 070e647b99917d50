#pragma once

#include <QString>

// The installation settings: the file "installation.conf" in the application
// folder, section [Installation], owner read and write only. They hold what
// the program must never carry in its code or write to its trace, a log or a
// message: database credentials and the resource pass phrase. This class has
// no debug output on purpose.
//
// key                 meaning                                      default
// DatabaseLocation    "" = DATA/VERDANTA.IB with the embedded       ""
//                     engine; "host:path" or "host/port:path" =
//                     a Firebird server
// DatabaseUser        the database user name                       "SYSDBA"
// DatabasePassword    the database password (the embedded engine   ""
//                     ignores it)
// ResourcePassPhrase  pass phrase of the enciphered resources;     ""
//                     empty: they cannot be read, and callers
//                     say so
// UpdateLocation      where the update check looks                 ""
// UpdatePublicKey     the public key that verifies an installer    ""
// ProductPage         the product's web page (About window)        ""
//
// A missing file or key gives the default.
class InstallationSettings {
public:
    static QString fileName();                            // "installation.conf"
    static QString filePath(const QString &applicationFolder);

    // Reads the file in `applicationFolder`. A file that exists but cannot be
    // read raises ini::IniError.
    static InstallationSettings read(const QString &applicationFolder);

    // Writes every key to the file in `applicationFolder`, atomically and
    // with mode 0600, keeping its comments and other sections. Raises
    // ini::IniError when it cannot.
    void write(const QString &applicationFolder) const;

    const QString &databaseLocation() const { return m_databaseLocation; }
    const QString &databaseUser() const { return m_databaseUser; }
    const QString &databasePassword() const { return m_databasePassword; }
    const QString &resourcePassPhrase() const { return m_resourcePassPhrase; }
    const QString &updateLocation() const { return m_updateLocation; }
    const QString &updatePublicKey() const { return m_updatePublicKey; }
    const QString &productPage() const { return m_productPage; }

    void setDatabaseLocation(const QString &value) { m_databaseLocation = value; }
    void setDatabaseUser(const QString &value) { m_databaseUser = value; }
    void setDatabasePassword(const QString &value) { m_databasePassword = value; }
    void setResourcePassPhrase(const QString &value) { m_resourcePassPhrase = value; }
    void setUpdateLocation(const QString &value) { m_updateLocation = value; }
    void setUpdatePublicKey(const QString &value) { m_updatePublicKey = value; }
    void setProductPage(const QString &value) { m_productPage = value; }

    // True when the database is the local file with the embedded engine.
    bool usesEmbeddedDatabase() const { return m_databaseLocation.isEmpty(); }
    bool hasResourcePassPhrase() const { return !m_resourcePassPhrase.isEmpty(); }

private:
    template <typename Self, typename Visit>
    static void forEachKey(Self &settings, Visit visit);

    QString m_databaseLocation;
    QString m_databaseUser = QStringLiteral("SYSDBA");
    QString m_databasePassword;
    QString m_resourcePassPhrase;
    QString m_updateLocation;
    QString m_updatePublicKey;
    QString m_productPage;
};
