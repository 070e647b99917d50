/*
 * Makes a temporary folder the program's home by pointing VERDANTA_HOME at it, and puts the
 * environment back on destruction. createDatabase() then places a fresh copy of the template in
 * DATA/, once firebirdAvailable() has found one. The variable belongs to the whole process, so
 * overlapping instances must be destroyed in reverse order of creation.
 */
#include "support/tempappfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

TempAppFolder::TempAppFolder()
{
    // qgetenv() returns an empty array for an unset variable and for an empty one, so the
    // destructor needs this flag to choose between restoring and unsetting.
    m_hadHome = qEnvironmentVariableIsSet("VERDANTA_HOME");
    m_oldHome = qgetenv("VERDANTA_HOME");
    if (!m_dir.isValid())
        return;
    QDir root(m_dir.path());
    root.mkpath(QStringLiteral("DATA"));
    root.mkpath(QStringLiteral("REPORT"));
    root.mkpath(QStringLiteral("HELP"));
    qputenv("VERDANTA_HOME", m_dir.path().toUtf8());
}

TempAppFolder::~TempAppFolder()
{
    if (m_hadHome)
        qputenv("VERDANTA_HOME", m_oldHome);
    else
        qunsetenv("VERDANTA_HOME");
}

QString TempAppFolder::path() const { return m_dir.path() + QLatin1Char('/'); }
QString TempAppFolder::dataFolder() const { return path() + QStringLiteral("DATA/"); }
QString TempAppFolder::databaseFile() const { return dataFolder() + QStringLiteral("VERDANTA.IB"); }

bool firebirdAvailable(QString *reason)
{
    const QString templ = QStringLiteral(VERDANTA_TEMPLATE_DB_PATH);
    if (!QFileInfo::exists(templ)) {
        if (reason)
            *reason = QStringLiteral("template database %1 missing (embedded Firebird not installed?)").arg(templ);
        return false;
    }
    return true;
}

bool TempAppFolder::createDatabase(QString *reason)
{
    if (!firebirdAvailable(reason))
        return false;
    // QFile::copy() refuses to overwrite, so a repeated call would fail without this removal.
    QFile::remove(databaseFile());
    if (!QFile::copy(QStringLiteral(VERDANTA_TEMPLATE_DB_PATH), databaseFile())) {
        if (reason)
            *reason = QStringLiteral("cannot copy the template database to %1").arg(databaseFile());
        return false;
    }
    // The copy takes over the template's permissions, and a read-only template would leave a
    // database the test cannot write.
    QFile::setPermissions(databaseFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace testsupport
