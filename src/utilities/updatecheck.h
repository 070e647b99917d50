#pragma once

#include <QByteArray>
#include <QObject>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QStringList>

class QFile;
class QNetworkAccessManager;

// Version texts of the update check.
namespace UpdateVersion {

// Each part of a dotted version with at least three digits ("1.2.3.4" gives
// "001002003004"); a part that is not a whole number counts as 0, an empty
// version gives "000".
QString FormatVersionNumber(const QString &version);

enum class Comparison { Newer, NotNewer, NotAVersion };

// Compares the first line of a version file with the program's version. The
// line is a dotted version ("1.2.3.5") or the comparison form of one (groups
// of three digits, "001002003005"); a byte-order mark before it and blanks,
// carriage returns and line feeds after it are ignored. Parts compare as
// whole numbers of any width and missing parts count as 0, so 1.1000 is
// newer than 1.999 and 1.2 equals 1.2.0.0. Anything else (an empty file, an
// error page, text) is NotAVersion, never Newer.
Comparison CompareVersionLine(const QByteArray &fileContents, const QString &localVersion);

} // namespace UpdateVersion

// The downloads of the update check and the pending update.
//
// Files live in a private folder (mode 0700): the version file, the
// installer and its detached signature, and the pending-update entry. The
// installer is downloaded under a temporary name, checked against its
// signature with the installation's public key, and only then kept and
// entered as the pending update; one that fails is deleted. The entry is
// acted on at the next program start (ActOnPendingUpdate), which checks the
// signature again, runs the installer with an argument vector, and deletes
// the installer, its signature and the entry.
class TUpdateCheck : public QObject {
    Q_OBJECT
public:
    TUpdateCheck(QString updateLocation, QString publicKey, QString privateFolder, QObject *parent = nullptr);
    ~TUpdateCheck() override;

    static QString VersionFileName() { return QStringLiteral("VRDNCheckVersion.txt"); }
    static QString InstallerName() { return QStringLiteral("VRDNUpdate.exe"); }
    static QString SignatureName() { return InstallerName() + QStringLiteral(".sig"); }
    static QString EntryFileName() { return QStringLiteral("pending-update.json"); }
    // The user's private folder for updates (with '/').
    static QString DefaultPrivateFolder();

    // The program's version to compare with (its version block's FileVersion).
    void SetLocalVersion(const QString &version) { m_localVersion = version; }
    // How long a transfer may stand still before it fails.
    void SetTransferTimeout(int milliseconds) { m_timeout = milliseconds; }

    void SearchForUpdates();
    void RetrieveUpdates();
    // Stops a running download; nothing is reported and nothing kept.
    void Abort();
    bool Running() const { return m_reply != nullptr; }

    QString InstallerPath() const { return m_folder + InstallerName(); }
    QString EntryPath() const { return m_folder + EntryFileName(); }

    struct PendingResult {
        bool found = false;
        bool ran = false;
        int exitCode = -1;
        QString message;   // for the user when something went wrong
    };
    // At program start: the pending update of `privateFolder`, if any.
    static PendingResult ActOnPendingUpdate(const QString &privateFolder, const QString &publicKey);

signals:
    void Progress(qint64 total, qint64 read);
    void VersionChecked(bool updateExists);
    void InstallerKept();
    // The installer arrived but failed its signature check; it was deleted.
    void InstallerRejected(const QString &message);
    void Failed(const QString &message);

private:
    enum class Stage { None, Version, Installer, Signature };
    QString addressOf(const QString &name) const;
    bool prepareFolder();
    void start(Stage stage, const QString &name);
    void finished();
    void fail(const QString &message);
    void reject(const QString &message);
    void writeEntry();

    QString m_location;
    QString m_publicKey;
    QString m_folder;
    QString m_localVersion;
    int m_timeout = 30000;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    Stage m_stage = Stage::None;
    QFile *m_installer = nullptr;   // the installer while it downloads
    QByteArray m_body;              // version file or signature
};
