/*
 * Works out the folder the program runs from and brings folder texts to one form, so that a file
 * name can be appended directly. Every result of ResolveApplicationFolder passes through
 * WithTrailingSlash.
 */
#include "global/applicationglobal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ApplicationGlobal {

QString WithTrailingSlash(const QString &folder)
{
    QString result = folder;
    // The size test keeps the root "/" whole. "/a//" is cut to "/a" here; an empty text becomes
    // "/" below.
    while (result.endsWith(QLatin1Char('/')) && result.size() > 1)
        result.chop(1);
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

QString ResolveApplicationFolder()
{
    const QString home = qEnvironmentVariable("VERDANTA_HOME");
    if (!home.isEmpty())
        return WithTrailingSlash(QDir::cleanPath(QDir(home).absolutePath()));
    if (QCoreApplication::instance())
        return WithTrailingSlash(QCoreApplication::applicationDirPath());
    // Before the application object exists: the running executable's folder.
    return WithTrailingSlash(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
}

} // namespace ApplicationGlobal
