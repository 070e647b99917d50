#pragma once

#include <QString>

// The texts of the program's start-up, splash and main window.
namespace AppStrings {

inline QString SplashLoading() { return QStringLiteral("Loading..."); }
inline QString SplashInformationTrace() { return QStringLiteral("*************** Splash Information = "); }
inline QString SplashInitialization() { return QStringLiteral("Initialization..."); }
inline QString SplashSystemInformation() { return QStringLiteral("System Information..."); }
inline QString SplashCheckResolution() { return QStringLiteral("Check Resolution..."); }
inline QString SplashDatabaseParameters() { return QStringLiteral("Database Parameters..."); }
inline QString SplashDatabaseLogin() { return QStringLiteral("Database Login..."); }
inline QString SplashCheckLastBackupDate() { return QStringLiteral("Check Last Backup Date..."); }
inline QString SplashCheckApplicationMaintenance() { return QStringLiteral("Check Application Maintenance..."); }

inline QString SplashHeaderResource() { return QStringLiteral("AppSplashHeader"); }
inline QString SplashFooterResource() { return QStringLiteral("AppSplashFooter"); }
inline QString SplashPictureResource() { return QStringLiteral("AppBitmapImage"); }

inline QString MainLogFile() { return QStringLiteral("VRDN Log Debug File.txt"); }
inline QString ClearDebugWindow() { return QStringLiteral("Clear Debug Window"); }

// An installation fault found before any window shows. %1 the reason.
inline QString InstallationFault()
{
    return QStringLiteral("Verdanta cannot start because its installation is incomplete.\n\n%1");
}
// %1 the settings file's path.
inline QString NoResourcePassPhrase()
{
    return QStringLiteral("The installation settings file \"%1\" names no ResourcePassPhrase.");
}
// %1 the resource's name.
inline QString UnreadablePicture() { return QStringLiteral("The picture of resource %1 cannot be read."); }
inline QString NoMainWindow() { return QStringLiteral("The main window could not be created."); }

} // namespace AppStrings
