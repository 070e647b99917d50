/*
 * Maps the settings object to and from one section of an INI file through a single key table,
 * forEachKey. The read and write methods differ only in the visitor they pass to it, so a new
 * setting needs one more visit line there. Nothing is kept between calls except the object and the
 * file.
 */
#include "data/installationsettings.h"

#include "platform/ini/inifile.h"

#include <QDir>
#include <QFile>

namespace {

const QString Section = QStringLiteral("Installation");

const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

// Every key with its member, so reading and writing cannot drift apart.
template <typename Self, typename Visit>
void InstallationSettings::forEachKey(Self &settings, Visit visit)
{
    // Self is deduced as const when write calls this, so its visitor sees read-only members, while
    // read gets writable ones.
    visit(QStringLiteral("DatabaseLocation"), settings.m_databaseLocation);
    visit(QStringLiteral("DatabaseUser"), settings.m_databaseUser);
    visit(QStringLiteral("DatabasePassword"), settings.m_databasePassword);
    visit(QStringLiteral("ResourcePassPhrase"), settings.m_resourcePassPhrase);
    visit(QStringLiteral("UpdateLocation"), settings.m_updateLocation);
    visit(QStringLiteral("UpdatePublicKey"), settings.m_updatePublicKey);
    visit(QStringLiteral("ProductPage"), settings.m_productPage);
}

QString InstallationSettings::fileName()
{
    return QStringLiteral("installation.conf");
}

QString InstallationSettings::filePath(const QString &applicationFolder)
{
    return QDir(applicationFolder).filePath(fileName());
}

InstallationSettings InstallationSettings::read(const QString &applicationFolder)
{
    InstallationSettings settings;
    const ini::IniFile file(filePath(applicationFolder));
    forEachKey(settings, [&](const QString &key, QString &member) {
        // The member's current value is the fallback: without a DatabaseUser key, SYSDBA stays in
        // place.
        member = file.readString(Section, key, member);
    });
    return settings;
}

void InstallationSettings::write(const QString &applicationFolder) const
{
    const QString path = filePath(applicationFolder);
    ini::IniFile file(path);
    file.setPermissions(OwnerOnly);
    forEachKey(*this, [&](const QString &key, const QString &member) {
        file.writeString(Section, key, member);
    });
    // The new values are stored after this call, so an error from the permission step below does
    // not mean the old contents survived.
    file.updateFile();
    // An unchanged file is not rewritten; it still must not stay readable by others.
    if (!QFile::setPermissions(path, OwnerOnly))
        throw ini::IniError(QStringLiteral("Unable to write to %1").arg(path));
}
