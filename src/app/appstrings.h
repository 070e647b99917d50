/*
 * Supplies fixed texts through small inline functions, one per text, so that callers share a
 * single wording. Each call returns a QString made from a literal, which keeps no state and does
 * not depend on the order in which static objects are initialised. Some results are complete,
 * while others are templates whose %1 the caller fills with arg(), or fragments to be joined to
 * another text. Shown captions stand beside file names, resource names and trace labels, so a
 * change of wording or translation does not suit every entry alike.
 */
#pragma once

#include <QString>

// The texts of the program's start-up, splash and main window.
namespace AppStrings {

inline QString SplashLoading() { return QStringLiteral("Loading..."); }
// Ends in an equals sign and a space, so a value can be appended directly; the other trace labels
// below are built the same way.
inline QString SplashInformationTrace() { return QStringLiteral("*************** Splash Information = "); }
inline QString SplashInitialization() { return QStringLiteral("Initialization..."); }
inline QString SplashSystemInformation() { return QStringLiteral("System Information..."); }
inline QString SplashCheckResolution() { return QStringLiteral("Check Resolution..."); }
inline QString SplashDatabaseParameters() { return QStringLiteral("Database Parameters..."); }
inline QString SplashDatabaseLogin() { return QStringLiteral("Database Login..."); }
inline QString SplashCheckLastBackupDate() { return QStringLiteral("Check Last Backup Date..."); }
inline QString SplashCheckApplicationMaintenance() { return QStringLiteral("Check Application Maintenance..."); }

// These three are resource names, not texts to display: a change in spelling names a different
// resource.
inline QString SplashHeaderResource() { return QStringLiteral("AppSplashHeader"); }
inline QString SplashFooterResource() { return QStringLiteral("AppSplashFooter"); }
inline QString SplashPictureResource() { return QStringLiteral("AppBitmapImage"); }

// A bare file name with no folder; the spaces are part of it.
inline QString MainLogFile() { return QStringLiteral("VRDN Log Debug File.txt"); }
inline QString ClearDebugWindow() { return QStringLiteral("Clear Debug Window"); }

// An installation fault found before any window shows. %1 the reason.
inline QString InstallationFault()
{
    // The blank line sets the reason apart as a paragraph of its own. A reason taken from a
    // template needs its own %1 filled as well.
    return QStringLiteral("Verdanta cannot start because its installation is incomplete.\n\n%1");
}
// %1 the settings file's path.
inline QString NoResourcePassPhrase()
{
    // The quotes keep a path with spaces readable as one name. ResourcePassPhrase is spelled as
    // one word because it names a setting, so it should not be translated.
    return QStringLiteral("The installation settings file \"%1\" names no ResourcePassPhrase.");
}
// %1 the resource's name.
inline QString UnreadablePicture() { return QStringLiteral("The picture of resource %1 cannot be read."); }
inline QString NoMainWindow() { return QStringLiteral("The main window could not be created."); }

// The main window.
inline QString DatabaseFileName() { return QStringLiteral("VERDANTA.IB"); }
inline QString TileResource() { return QStringLiteral("AppBitmapTile"); }
// The leading space here and in the next two texts separates them from whatever they are appended
// to; shown alone, they would start with a blank.
inline QString LoggedOn() { return QStringLiteral(" Logged on..."); }
inline QString LogonFailure() { return QStringLiteral(" Logon Failure..."); }
inline QString ConnectionLost() { return QStringLiteral(" Connection to the database server lost..."); }
inline QString ByCorvanel() { return QStringLiteral("By Corvanel"); }
inline QString GenerateXML() { return QStringLiteral("Generate XML"); }
inline QString PlantLogFile() { return QStringLiteral("Action_PlantExecute.txt"); }
inline QString HelpCommandTrace() { return QStringLiteral("----------------- Command  = "); }
inline QString HelpDataTrace() { return QStringLiteral("----------------- Data  = "); }
// The four labels form before and after pairs for size and count, so the two values of a pair can
// be compared in the trace.
inline QString BeforeAllocMemSize() { return QStringLiteral("Before AllocMemSize = "); }
inline QString BeforeAllocMemCount() { return QStringLiteral("Before AllocMemCount = "); }
inline QString AfterAllocMemSize() { return QStringLiteral("After AllocMemSize = "); }
inline QString AfterAllocMemCount() { return QStringLiteral("After AllocMemCount = "); }
// The C library keeps no count of the blocks in use.
inline QString AllocMemCountUnknown() { return QStringLiteral("n/a"); }

// Actions: captions and hints ("short|long": tool tip and status text).
inline QString CustomerCaption() { return QStringLiteral("Customer..."); }
inline QString PlantCaption() { return QStringLiteral("Plant..."); }
inline QString VendorCaption() { return QStringLiteral("Vendor..."); }
// In Qt an ampersand marks the next letter as the keyboard accelerator, here P, and is not itself
// shown. Captions without one, such as "Plant...", have no accelerator.
inline QString PreferencesCaption() { return QStringLiteral("&Preferences..."); }
inline QString BackupCaption() { return QStringLiteral("&Backup..."); }
inline QString RestoreCaption() { return QStringLiteral("&Restore..."); }
inline QString PlantSummaryCaption() { return QStringLiteral("Plant Summary..."); }
inline QString MailingLabelsCaption() { return QStringLiteral("Mailing Labels..."); }
inline QString CustomerListCaption() { return QStringLiteral("Customer List..."); }
inline QString PlantingListCaption() { return QStringLiteral("Planting List..."); }
inline QString HelpContentsCaption() { return QStringLiteral("&Contents"); }
inline QString HelpContentsHint() { return QStringLiteral("Help Contents"); }
// The mark stands before U rather than the first letter, as C already belongs to "&Contents".
inline QString CheckForUpdateCaption() { return QStringLiteral("Check for &Update..."); }
inline QString CheckForUpdateHint() { return QStringLiteral("Check for updates to the Verdanta"); }
inline QString HelpAboutCaption() { return QStringLiteral("&About VRDN..."); }
inline QString HelpAboutHint() { return QStringLiteral("About Verdanta"); }
inline QString ExitCaption() { return QStringLiteral("E&xit"); }
// Both halves of the "short|long" form are used here: "Exit" is the tool tip and "Quits the
// application" the status text. The two help hints and the update hint have no bar and hold a
// single text.
inline QString ExitHint() { return QStringLiteral("Exit|Quits the application"); }

// Menus and their item captions.
inline QString FileMenu() { return QStringLiteral("&File"); }
// The five menus use different letters, F, E, R, U and H. A new menu needs another one, since Qt
// does not trigger a shortcut that two entries share.
inline QString EditMenu() { return QStringLiteral("&Edit"); }
inline QString ReportsMenu() { return QStringLiteral("&Reports"); }
inline QString UtilityMenu() { return QStringLiteral("&Utility"); }
inline QString HelpMenu() { return QStringLiteral("&Help"); }
// Counterparts of the action captions above, with an accelerator added; a change of wording has to
// be made in both. Letters repeat across this list: P serves Plant and Plant Summary, C serves
// Customer and Customer List. Entries with the same letter would clash within one menu.
inline QString CustomerMenuItem() { return QStringLiteral("&Customer..."); }
inline QString PlantMenuItem() { return QStringLiteral("&Plant..."); }
inline QString VendorMenuItem() { return QStringLiteral("&Vendor..."); }
inline QString PlantSummaryMenuItem() { return QStringLiteral("&Plant Summary..."); }
inline QString MailingLabelsMenuItem() { return QStringLiteral("&Mailing Labels..."); }
inline QString CustomerListMenuItem() { return QStringLiteral("&Customer List..."); }
// The menu titles' words without the ampersand, for places that take no accelerator.
inline QString ReportsGroup() { return QStringLiteral("Reports"); }
inline QString UtilityGroup() { return QStringLiteral("Utility"); }

inline QString NotePadItem() { return QStringLiteral("Note Pad..."); }
inline QString CalculatorItem() { return QStringLiteral("Calculator..."); }
inline QString CalendarItem() { return QStringLiteral("Calendar..."); }

// %1 the action's caption without its ellipsis and accelerator.
inline QString WindowNotAvailable() { return QStringLiteral("%1 is not available in this version of Verdanta."); }
// %1 the help folder.
inline QString HelpNotFound() { return QStringLiteral("The help pages cannot be found in %1."); }

} // namespace AppStrings
