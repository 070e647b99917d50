/*
 * Resets the shared version values and refills them from build-time macros and the program's own
 * path, provided the given file is the running program. The values are global, so each call
 * replaces the results of the one before.
 */
#include "utilities/versioninformation.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace VERSIONINFORMATION {

void FileVersionInformation(const QString &fileName)
{
    CompanyName.clear();
    FileDescription.clear();
    FileVersion.clear();
    InternalName.clear();
    LegalCopyright.clear();
    LegalTrademarks.clear();
    OriginalFilename.clear();
    ProductName.clear();
    ProductVersion.clear();
    Comments.clear();
    FileFlagDebug = FileFlagPreRelease = FileFlagPatched = false;
    FileFlagPrivateBuild = FileFlagInfoInferred = FileFlagSpecialBuild = false;

    const QString self = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    // Canonical paths resolve links and relative parts, so another spelling of the program's path
    // still matches. A missing file has an empty canonical path and leaves everything cleared.
    if (fileName.isEmpty() || self.isEmpty()
        || QFileInfo(fileName).canonicalFilePath() != QFileInfo(self).canonicalFilePath())
        return;
    CompanyName = QStringLiteral(VERDANTA_COMPANY_NAME);
    FileDescription = QStringLiteral(VERDANTA_FILE_DESCRIPTION);
    FileVersion = QStringLiteral(VERDANTA_FILE_VERSION);
    InternalName = QStringLiteral("Verdanta");
    LegalCopyright = QStringLiteral(VERDANTA_LEGAL_COPYRIGHT);
    OriginalFilename = QFileInfo(self).fileName();
    ProductName = QStringLiteral("Verdanta");
    ProductVersion = QStringLiteral(VERDANTA_FILE_VERSION);
#ifndef NDEBUG
    FileFlagDebug = true;
#endif
}

} // namespace VERSIONINFORMATION
