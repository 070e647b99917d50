/*
 * Asks a web location whether a newer version exists, downloads the installer with its signature,
 * and runs a kept installer later. The transfers share one path: start sends a request, readyRead
 * collects the bytes, and finished decides by m_stage what follows, so only one transfer is meant
 * to run at a time. The version file ends in VersionChecked; the installer leads on to the
 * signature, and only a verified pair is kept, with an entry file describing it.
 * ActOnPendingUpdate reads that entry in a separate call and verifies the signature again before
 * it runs anything. Errors pass through fail or reject, which clean up before they emit.
 */
#include "utilities/updatecheck.h"

#include "global/applicationglobal.h"
#include "data/traceline.h"
#include "platform/crypto/signature.h"
#include "ui/textnumberhelpers.h"
#include "utilities/utilitiesstrings.h"


#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace UpdateVersion {

namespace {

constexpr int PartWidth = 3;

// The parts of a version line, each a string of digits; empty when the line
// is not a version.
QStringList partsOf(const QString &line)
{
    static const QRegularExpression dotted(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    static const QRegularExpression grouped(QStringLiteral("^([0-9]{3})+$"));
    // A dot decides the form. With one, "1.2.10" splits into 1, 2 and 10, while "1..2" gives
    // nothing. Without one, the digits must come in groups of three, so "2024" is not a version.
    if (line.contains(QLatin1Char('.')))
        return dotted.match(line).hasMatch() ? line.split(QLatin1Char('.')) : QStringList();
    if (!grouped.match(line).hasMatch())
        return {};
    // Cuts the undotted form by position: "001002010" becomes 001, 002 and 010. The leading zeros
    // do no harm, since compareNumbers drops them.
    QStringList parts;
    for (int i = 0; i < line.size(); i += PartWidth)
        parts << line.mid(i, PartWidth);
    return parts;
}

// Digit strings as whole numbers of any width.
int compareNumbers(QString a, QString b)
{
    // Leading zeros go, but the last digit stays, so "000" becomes "0" and "010" equals "10".
    while (a.size() > 1 && a.startsWith(QLatin1Char('0')))
        a.remove(0, 1);
    while (b.size() > 1 && b.startsWith(QLatin1Char('0')))
        b.remove(0, 1);
    // Without leading zeros the longer number is the larger, so 10 beats 9 although it sorts
    // before it as text. Nothing is converted to an integer, so long parts cannot overflow.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // At equal length, text order is numeric order. Callers may rely only on the sign of the
    // result.
    return a.compare(b);
}

} // namespace

QString FormatVersionNumber(const QString &version)
{
    QString out;
    for (const QString &part : version.split(QLatin1Char('.')))
        out += ZeroPadNumber(part, PartWidth);
    return out;
}

// Judges only the first line of the downloaded file; anything below it is ignored. An unreadable
// line gives NotAVersion, which finished reports as a failed download and not as "no update".
Comparison CompareVersionLine(const QByteArray &fileContents, const QString &localVersion)
{
    // A UTF-8 byte order mark would stop the patterns in partsOf from matching at the start of the
    // line, so it is cut off first.
    QByteArray bytes = fileContents;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const int end = bytes.indexOf('\n');
    QString line = QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
    // Drops the carriage return of a CRLF file and trailing blanks. Leading blanks stay and make
    // the line NotAVersion.
    while (!line.isEmpty() && (line.back() == QLatin1Char(' ') || line.back() == QLatin1Char('\r')
                               || line.back() == QLatin1Char('\t')))
        line.chop(1);
    const QStringList remote = partsOf(line);
    if (remote.isEmpty())
        return Comparison::NotAVersion;
    QStringList local;
    for (const QString &part : localVersion.split(QLatin1Char('.')))
        local << ZeroPadNumber(part, 1);
    // The first differing part decides, and a missing part counts as 0: remote 1.2 against local
    // 1.2.0 is NotNewer, remote 1.2.1 against local 1.2 is Newer.
    for (int i = 0; i < std::max(remote.size(), local.size()); ++i) {
        const int c = compareNumbers(i < remote.size() ? remote[i] : QStringLiteral("0"),
                                     i < local.size() ? local[i] : QStringLiteral("0"));
        if (c != 0)
            return c > 0 ? Comparison::Newer : Comparison::NotNewer;
    }
    return Comparison::NotNewer;
}

} // namespace UpdateVersion

namespace {

constexpr qint64 MaxVersionFile = 64 * 1024;
constexpr qint64 MaxSignature = 64 * 1024;
// 2 GiB. The cast comes before the shift because the value does not fit a 32-bit int.
constexpr qint64 MaxInstaller = qint64(1) << 31;

QStringList installerArguments()
{
    return {QStringLiteral("/SP"), QStringLiteral("/SILENT"), QStringLiteral("/LOG"),
            QStringLiteral("/DIR=") + ApplicationGlobal::ApplicationFolder};
}

// Permissions are set even when the folder already exists, so an older folder is narrowed to its
// owner too. Both steps must succeed.
bool makePrivateFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

TUpdateCheck::TUpdateCheck(QString updateLocation, QString publicKey, QString privateFolder, QObject *parent)
    : QObject(parent), m_location(std::move(updateLocation)), m_publicKey(std::move(publicKey)),
      m_folder(ApplicationGlobal::WithTrailingSlash(privateFolder)), m_network(new QNetworkAccessManager(this))
{
    // Redirects are followed, but not from https down to http.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

TUpdateCheck::~TUpdateCheck()
{
    Abort();
}

QString TUpdateCheck::DefaultPrivateFolder()
{
    return ApplicationGlobal::WithTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                                                + QStringLiteral("/updates"));
}

QString TUpdateCheck::addressOf(const QString &name) const
{
    QString base = m_location.trimmed();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + name;
}

// On false, Failed has already been emitted, so callers just return.
bool TUpdateCheck::prepareFolder()
{
    if (makePrivateFolder(m_folder))
        return true;
    fail(UtilitiesStrings::UpdatePrivateFolder().arg(m_folder));
    return false;
}

void TUpdateCheck::SearchForUpdates()
{
    if (prepareFolder())
        start(Stage::Version, VersionFileName());
}

void TUpdateCheck::RetrieveUpdates()
{
    // Checked before any download, because without a key the installer could never be verified at
    // the end.
    if (m_publicKey.trimmed().isEmpty()) {
        reject(UtilitiesStrings::UpdateNotVerified().arg(UtilitiesStrings::UpdateNoPublicKey()));
        return;
    }
    if (!prepareFolder())
        return;
    // An installer kept earlier goes first. The new one is written under a ".part" name and gets
    // the final name only after its signature is verified.
    QFile::remove(InstallerPath());
    m_installer = new QFile(InstallerPath() + QStringLiteral(".part"), this);
    if (!m_installer->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        delete m_installer;
        m_installer = nullptr;
        fail(UtilitiesStrings::UpdatePrivateFolder().arg(m_folder));
        return;
    }
    start(Stage::Installer, InstallerName());
}

void TUpdateCheck::start(Stage stage, const QString &name)
{
    if (m_location.trimmed().isEmpty()) {
        fail(UtilitiesStrings::UpdateLocationNotSet());
        return;
    }
    const QUrl url(addressOf(name), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Only absolute http or https addresses with a host pass, so a file path or a bare name ends
    // here.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        fail(UtilitiesStrings::UpdateLocationNotAddress().arg(m_location));
        return;
    }
    // Set before the request goes out, because the handlers below choose the limit and the target
    // by it. m_body is emptied so the signature does not follow bytes of an earlier transfer.
    m_stage = stage;
    m_body.clear();
    QNetworkRequest request(url);
    // Bypasses the cache, so that an old copy of the version file cannot hide a new release.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Accept", "*/*");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Verdanta update check"));
    request.setTransferTimeout(m_timeout);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 read, qint64 total) {
        emit Progress(total, read);
    });
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        const QByteArray chunk = m_reply->readAll();
        const qint64 limit = m_stage == Stage::Installer ? MaxInstaller
                           : m_stage == Stage::Version   ? MaxVersionFile
                                                         : MaxSignature;
        // The check comes before the chunk is stored. With 65000 bytes held, a chunk of 1000
        // exceeds the 65536 of the version file and ends the transfer; exactly 65536 would still
        // pass.
        const qint64 have = m_stage == Stage::Installer ? m_installer->size() : m_body.size();
        if (have + chunk.size() > limit) {
            QNetworkReply *reply = m_reply;
            // Clearing m_reply keeps the Abort inside fail from handling this reply a second time.
            // The reply is disconnected first because abort emits finished; deleteLater leaves it
            // alive long enough for its address to be read below.
            m_reply = nullptr;
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
            fail(UtilitiesStrings::UpdateDownloadFailed().arg(reply->url().toDisplayString(),
                                                              UtilitiesStrings::UpdateTooLarge()));
            return;
        }
        if (m_stage == Stage::Installer)
            m_installer->write(chunk);
        else
            m_body += chunk;
    });
    connect(m_reply, &QNetworkReply::finished, this, &TUpdateCheck::finished);
}

// Can be called at any time, also with nothing running, and emits nothing itself. It deletes the
// partial installer but leaves one already kept under its final name.
void TUpdateCheck::Abort()
{
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (m_installer) {
        m_installer->remove();
        delete m_installer;
        m_installer = nullptr;
    }
    m_stage = Stage::None;
}

// Cleans up before emitting, so a slot connected to Failed finds no transfer running and may start
// a new one.
void TUpdateCheck::fail(const QString &message)
{
    TraceLine(QStringLiteral("Update check: ") + message);
    Abort();
    emit Failed(message);
}

// Same order as fail, but with its own signal: used when there is no key or the signature does not
// match, not for transfer errors.
void TUpdateCheck::reject(const QString &message)
{
    TraceLine(QStringLiteral("Update check: ") + message);
    Abort();
    emit InstallerRejected(message);
}

void TUpdateCheck::finished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    // Released before the stage is handled, since the installer stage calls start, which puts the
    // next reply in m_reply.
    m_reply = nullptr;
    reply->deleteLater();
    const QString address = reply->url().toDisplayString();
    // A cancel of the user's never comes here (Abort disconnects first): a
    // cancelled transfer is one the timeout ended.
    if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError) {
        // Rounds up to whole seconds: 1500 ms is reported as 2, and 1 ms as 1.
        const int seconds = (m_timeout + 999) / 1000;
        fail(UtilitiesStrings::UpdateDownloadFailed().arg(
            address, UtilitiesStrings::UpdateTimedOut().arg(seconds == 1 ? UtilitiesStrings::OneSecond()
                                                                         : UtilitiesStrings::Seconds().arg(seconds))));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // The status is 0 when no HTTP answer arrived, as with an unknown host; then Qt's own
        // error text is shown.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        fail(UtilitiesStrings::UpdateDownloadFailed().arg(
            address, status ? UtilitiesStrings::UpdateHttpStatus().arg(status).arg(
                                  reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                            : reply->errorString()));
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply without a network error can still carry a status outside 200 to 299, and its body
    // must not be taken for the file.
    if (status < 200 || status > 299) {
        fail(UtilitiesStrings::UpdateDownloadFailed().arg(
            address, UtilitiesStrings::UpdateHttpStatus().arg(status).arg(
                         reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())));
        return;
    }
    // Takes bytes still buffered in the reply that the readyRead handler has not read.
    const QByteArray rest = reply->readAll();
    if (m_stage == Stage::Installer)
        m_installer->write(rest);
    else
        m_body += rest;

    switch (m_stage) {
    case Stage::Version: {
        m_stage = Stage::None;
        // This stored copy is a side product: failing to write it stops nothing, because the
        // comparison uses m_body.
        QSaveFile file(m_folder + VersionFileName());
        if (file.open(QIODevice::WriteOnly)) {
            file.write(m_body);
            file.commit();
        }
        const UpdateVersion::Comparison result = UpdateVersion::CompareVersionLine(m_body, m_localVersion);
        if (result == UpdateVersion::Comparison::NotAVersion) {
            fail(UtilitiesStrings::UpdateDownloadFailed().arg(
                address, UtilitiesStrings::UpdateNotVersionFile().arg(VersionFileName())));
            return;
        }
        emit VersionChecked(result == UpdateVersion::Comparison::Newer);
        return;
    }
    case Stage::Installer:
        // Closing flushes the data to disk before the signature check reads the file by name. The
        // object is kept because it holds the path and lets Abort delete the file.
        m_installer->close();
        start(Stage::Signature, SignatureName());
        return;
    case Stage::Signature: {
        m_stage = Stage::None;
        const QString part = m_installer->fileName();
        QString why;
        if (!crypto::VerifyFileSignature(part, m_body, m_publicKey, &why)) {
            reject(UtilitiesStrings::UpdateNotVerified().arg(why));
            return;
        }
        // Deletes only the object, not the file. From here Abort no longer knows the download, so
        // the failure branch below removes both names itself.
        delete m_installer;
        m_installer = nullptr;
        // QFile::rename does not overwrite, so the target name must be free.
        QFile::remove(InstallerPath());
        QSaveFile signature(m_folder + SignatureName());
        if (!QFile::rename(part, InstallerPath()) || !signature.open(QIODevice::WriteOnly)
            || signature.write(m_body) != m_body.size() || !signature.commit()) {
            QFile::remove(part);
            QFile::remove(InstallerPath());
            fail(UtilitiesStrings::UpdatePrivateFolder().arg(m_folder));
            return;
        }
        // Written last, so the entry is not there before the installer and signature it names are
        // in place.
        writeEntry();
        emit InstallerKept();
        return;
    }
    case Stage::None:
        return;
    }
}

void TUpdateCheck::writeEntry()
{
    // One entry, named after the program, replaced by a later download.
    QJsonObject entry;
    entry.insert(QStringLiteral("name"), ApplicationGlobal::ApplicationTitle + QStringLiteral(" Update"));
    entry.insert(QStringLiteral("program"), InstallerPath());
    entry.insert(QStringLiteral("signature"), m_folder + SignatureName());
    entry.insert(QStringLiteral("arguments"), QJsonArray::fromStringList(installerArguments()));
    QSaveFile file(EntryPath());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(entry).toJson());
        file.commit();
    }
    QFile::setPermissions(EntryPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Without an entry file, found stays false and nothing is touched. Otherwise the update gets one
// attempt: whether it is rejected, fails to start or runs, its files are removed afterwards. The
// installer's exit code is passed on, not judged.
TUpdateCheck::PendingResult TUpdateCheck::ActOnPendingUpdate(const QString &privateFolder, const QString &publicKey)
{
    PendingResult result;
    const QString folder = ApplicationGlobal::WithTrailingSlash(privateFolder);
    QFile file(folder + EntryFileName());
    if (!file.open(QIODevice::ReadOnly))
        return result;
    result.found = true;
    const QJsonObject entry = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    // Only files of the private folder are ever run or deleted.
    const QString program = folder + QFileInfo(entry.value(QStringLiteral("program")).toString()).fileName();
    const QString signature = folder + SignatureName();
    QStringList arguments;
    for (const QJsonValue &value : entry.value(QStringLiteral("arguments")).toArray())
        arguments << value.toString();
    auto removeAll = [&] {
        QFile::remove(program);
        QFile::remove(signature);
        QFile::remove(folder + EntryFileName());
    };

    QFile signatureFile(signature);
    // A missing signature file yields empty bytes and leaves the decision to the verification.
    const QByteArray signatureBytes = signatureFile.open(QIODevice::ReadOnly) ? signatureFile.readAll() : QByteArray();
    QString why;
    if (!QFileInfo(program).isFile() || !crypto::VerifyFileSignature(program, signatureBytes, publicKey, &why)) {
        removeAll();
        // The reason is empty when the program file does not exist, since verification was then
        // not attempted; the message names the path instead.
        result.message = UtilitiesStrings::UpdateNotVerifiedAtStart().arg(why.isEmpty() ? program : why);
        return result;
    }
    // A downloaded file normally lacks the execute permission that Unix-like systems require to
    // start it.
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess installer;
    installer.setProgram(program);
    installer.setArguments(arguments);
    installer.start();
    if (!installer.waitForStarted()) {
        result.message = UtilitiesStrings::UpdateInstallerFailed().arg(installer.errorString());
    } else {
        // Blocks without a time limit, because removeAll below deletes the program file and must
        // not do so while it runs.
        installer.waitForFinished(-1);
        result.ran = true;
        result.exitCode = installer.exitCode();
    }
    removeAll();
    return result;
}
