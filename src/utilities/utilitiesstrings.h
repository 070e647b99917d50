/*
 * Supplies the fixed texts of the backup, update and About windows, along with file, frame and
 * resource names that other code looks things up by. Each function returns a QString made from a
 * literal, so nothing is shared between calls and no start-up order matters. Many texts are
 * incomplete on purpose: some are fragments to be joined, others carry %1, %2 or %s, which the
 * caller must fill before showing them. ReturnCode differs in that it takes a number, picks the
 * sentence for it and fills its own marker.
 */
#pragma once

#include <QString>

// The texts of backup and restore, the update check and the About window.
namespace UtilitiesStrings {

// ---- Backup and restore
inline QString DatabaseBackupFile() { return QStringLiteral("VRDN.gbk"); }
// These names carry no folder. A caller that opens one as it stands gets a path relative to the
// current directory, so the folder has to be put in front first.
inline QString BackupResultsFile() { return QStringLiteral("GBK Backup Results.txt"); }
inline QString RestoreResultsFile() { return QStringLiteral("GBK Restore Results.txt"); }
inline QString BackupLogFile() { return QStringLiteral("Application Data Backup Log.txt"); }
inline QString RestoreLogFile() { return QStringLiteral("Application Data Restore Log.txt"); }
inline QString DebugLogFile() { return QStringLiteral("VRDNDeBugFile.txt"); }

// The restore window picks its title from these two by its operation number: 0 takes the backup
// caption, any other value the restore caption.
inline QString BackupCaption() { return QStringLiteral("Backup"); }
inline QString RestoreCaption() { return QStringLiteral("Restore"); }
// Base names of the wizard pages, from which ShowFrame derives two others. A leading T gives the
// registered class and a trailing 1 the widget's object name, so "Frame_BackupAndRestore_0_Page"
// leads to "TFrame_BackupAndRestore_0_Page" and "Frame_BackupAndRestore_0_Page1". Renaming a page
// class without changing its text here breaks the lookup in the frame registry.
inline QString FramePage0() { return QStringLiteral("Frame_BackupAndRestore_0_Page"); }
inline QString FramePage1() { return QStringLiteral("Frame_BackupAndRestore_1_Page"); }
inline QString FramePage2() { return QStringLiteral("Frame_BackupAndRestore_2_Page"); }
inline QString DriveForBackup() { return QStringLiteral("Drive where backup file will be located"); }
inline QString DriveForRestore() { return QStringLiteral("Drive where backup file is located"); }
inline QString ProduceLogFile() { return QStringLiteral("Produce log file of activity"); }
inline QString CompressionNone() { return QStringLiteral("None (default)"); }
inline QString CompressionMedium() { return QStringLiteral("Medium"); }
inline QString CompressionMaximum() { return QStringLiteral("Maximum"); }
inline QString CompressionLabel() { return QStringLiteral("Compression"); }
inline QString ChooseFolder() { return QStringLiteral("Browse..."); }
inline QString ChooseFolderTitle() { return QStringLiteral("Folder of the backup file"); }
// Sentence pieces whose leading blanks are part of the text, since they are joined without a
// separator. The heading is the application title, then this piece, then BackedUp or Restored, as
// in "Title data is being restored."
inline QString DataIsBeing() { return QStringLiteral(" data is being"); }
inline QString BackedUp() { return QStringLiteral(" backed up."); }
inline QString Restored() { return QStringLiteral(" restored."); }
// Continued by either Successfully or InErrorState, giving "Process completed successfully." or
// "Process completed in error state."; in the second case the error text follows on a new line.
inline QString ProcessCompleted() { return QStringLiteral("Process completed"); }
inline QString InErrorState() { return QStringLiteral(" in error state."); }
inline QString Successfully() { return QStringLiteral(" successfully."); }
inline QString BePatient() { return QStringLiteral("This could take a few minutes.  Please be patient."); }
inline QString FileProgress() { return QStringLiteral("File Progress"); }
inline QString OverallProgress() { return QStringLiteral("Overall Progress"); }
// Holds HTML tags, so it needs a widget that shows rich text; in plain text the tags themselves
// would be seen.
inline QString ClickNextToStart() { return QStringLiteral("Click <b>Next</b> to start the process."); }
// Shown when Next is pressed for a restore and the chosen folder has no archive file. The wizard
// then stays on its first page, so the user can follow the advice and choose again.
inline QString BackupNotFound()
{
    return QStringLiteral("Backup file not found on the choosen drive...  Select a different drive or insert media "
                          "with a valid backup file in it.");
}
// %1 begins the second sentence, so the value put there should be a name that can start one, such
// as the Backup or Restore caption.
inline QString NoDatabaseConnection()
{
    return QStringLiteral("No database connection.  %1 will not function without database connection.  Contact "
                          "CVNL for assistance.");
}
inline QString NoDatabaseBackupInArchive()
{
    return QStringLiteral("The backup archive holds no database backup (%1); the data was left as it was.");
}
inline QString DestinationIsDataFolder()
{
    return QStringLiteral("The backup file cannot be written into the data folder itself.  Choose another folder.");
}
inline QString SwapFailed() { return QStringLiteral("The restored data could not take the place of the old data: %1"); }
// The line break before %1 puts the service's message on a line of its own, which keeps a message
// of several lines readable.
inline QString DatabaseServiceFailed() { return QStringLiteral("The database service failed:\n%1"); }
inline QString DestinationNotWritable()
{
    return QStringLiteral("The folder %1 cannot be written to.  Choose another folder.");
}
// Added to the last page's heading, after success and error alike, whenever the process names a
// folder of kept data.
inline QString PreviousDataKept() { return QStringLiteral("The previous data were kept in %1."); }

// The ampersand makes the next letter the button's mnemonic, here Alt+N, and is not displayed. On
// the wizard's last page this text gives way to FinishedButton.
inline QString NextButton() { return QStringLiteral("&Next >"); }
inline QString BackButton() { return QStringLiteral("< &Back"); }
inline QString CancelButton() { return QStringLiteral("Cancel"); }
inline QString HelpButton() { return QStringLiteral("Help"); }
inline QString FinishedButton() { return QStringLiteral("Finished"); }
inline QString ClearDebugWindowHint() { return QStringLiteral("Clear Debug Window"); }

// ---- Update check
inline QString CheckForUpdateCaption() { return QStringLiteral("Check For Update"); }
// The headings use %s for the program's name. QString::arg does not know that marker and would
// leave it in the text, so it has to be filled by replace() or a printf-style call.
inline QString UpdateHeading0()
{
    return QStringLiteral("%s will use the Internet to search for updates to your installed Corvanel product.");
}
inline QString UpdateHeading1() { return QStringLiteral("%s is searching for updates."); }
inline QString UpdateHeading2Continue() { return QStringLiteral("%s has determined that an updated version is available."); }
inline QString UpdateHeading2Finished()
{
    return QStringLiteral("This version of %s is the current version.  There are no updates available at this time.  "
                          "Please check for new updates again in the future.");
}
inline QString UpdateHeading3() { return QStringLiteral("%s is downloading the update."); }
inline QString UpdateHeading4()
{
    return QStringLiteral("The latest version of %s has been downloaded to your computer.  Please check for new "
                          "updates again in the future.");
}
inline QString UpdateFooting0() { return QStringLiteral("Click <b>Next</b> to see available updates"); }
inline QString UpdateFooting2() { return QStringLiteral("Click <b>Next</b> to download your update"); }
inline QString UpdateFooting4()
{
    // The update is run by the program itself at its next start.
    return QStringLiteral("<br><br><b>Please close this program.  The update version is installed the next time "
                          "the program starts.</b>");
}
inline QString Progress() { return QStringLiteral("Progress"); }
// %1 stands in parentheses inside the sentence, so it suits a short reason in lower case without a
// full stop, such as UpdateNoPublicKey.
inline QString UpdateNotVerified()
{
    return QStringLiteral("The downloaded update could not be verified as the maker's own (%1).  It was deleted and "
                          "will not be installed.");
}
inline QString UpdateNotVerifiedAtStart()
{
    return QStringLiteral("The pending update could not be verified again (%1).  It was deleted and was not run.");
}
inline QString UpdateInstallerFailed() { return QStringLiteral("The update installer could not be run: %1"); }
inline QString UpdateLocationNotAddress()
{
    return QStringLiteral("The update location \"%1\" is not a web address; the update check cannot run.");
}
// Separate from UpdateLocationNotAddress, because an empty location quoted there would show only a
// pair of quotation marks.
inline QString UpdateLocationNotSet()
{
    return QStringLiteral("No update location is set; the update check cannot run.");
}
// %1 the time waited.
inline QString UpdateTimedOut() { return QStringLiteral("the server did not answer within %1"); }
// The singular has its own text, as Seconds would give "1 seconds". A wait of 30000 milliseconds
// put through Seconds as 30 gives "30 seconds", which then fills UpdateTimedOut.
inline QString OneSecond() { return QStringLiteral("1 second"); }
inline QString Seconds() { return QStringLiteral("%1 seconds"); }
// Two markers: fill both in one call, arg(name, reason). With chained calls, a "%1" inside the
// name would be taken for a marker and receive the reason instead.
inline QString UpdateDownloadFailed() { return QStringLiteral("The download of %1 failed: %2"); }
// Filled with 404 and "Not Found" it reads "the server answered 404 Not Found", a fragment that
// can serve as the reason in UpdateDownloadFailed.
inline QString UpdateHttpStatus() { return QStringLiteral("the server answered %1 %2"); }
inline QString UpdateNotVersionFile() { return QStringLiteral("%1 is not a version file"); }
inline QString UpdateNoPublicKey() { return QStringLiteral("no public key is installed"); }
inline QString UpdatePrivateFolder() { return QStringLiteral("The folder %1 for updates cannot be used."); }
inline QString UpdateTooLarge() { return QStringLiteral("the file is larger than expected"); }

// ---- About window and demonstration notice
inline QString AboutCaption() { return QStringLiteral("About"); }
inline QString DemoLabel() { return QStringLiteral("Demo"); }
inline QString VersionPrefix() { return QStringLiteral("Version "); }
inline QString BuildDatePrefix() { return QStringLiteral("build date  "); }
inline QString BuildTimePrefix() { return QStringLiteral("build time  "); }
inline QString BuildDate() { return QStringLiteral("3/5/2009"); }
inline QString BuildTime() { return QStringLiteral("8:47:55 AM"); }
// The characters are compared with Qt key codes, which equal the character codes for capital
// letters and digits. A lower-case letter here could never match, because the K key reports the
// code of "K" whether or not Shift is held.
inline QString DebugWord() { return QStringLiteral("KWERP"); }
// Must follow the same rule of capitals and digits as DebugWord. It is also shown to the user,
// joined with HitSuffix as "JOLK7 hit".
inline QString TestWord() { return QStringLiteral("JOLK7"); }
inline QString HitSuffix() { return QStringLiteral(" hit"); }
// The key under which the About window asks for its picture. If the stored resource has another
// name, the window opens without a picture and reports nothing.
inline QString PictureResource() { return QStringLiteral("AppBitmapImage"); }
inline QString DemonstrationCaption() { return QStringLiteral("Software Demonstration"); }
inline QString DemonstrationHeading() { return QStringLiteral("Thank you for evaluating our software."); }
inline QString DemonstrationResource() { return QStringLiteral("AppDemoEULA"); }
inline QString ContinueButton() { return QStringLiteral("Continue"); }
inline QString EvaluationMarquee() { return QStringLiteral("   For Evaluation Use Only   "); }

// Result codes of the archive run.
inline QString ReturnCode(int code)
{
    // Numbers without a case of their own, such as 0, negatives and 16 to 97, reach the default,
    // which shows the number: 42 gives "Other error (Error code 42)." As 0 is worded as an error
    // too, a caller for whom 0 means success must test for it before calling.
    switch (code) {
    case 1: return QStringLiteral("Error due to illegal values of parameters.");
    case 2: return QStringLiteral("Error due to a full disk.");
    case 3: return QStringLiteral("Internal error compressing the data.");
    case 4: return QStringLiteral("Error due to a file which was held open by another process.");
    case 5: return QStringLiteral("Error during read of a file.");
    case 6: return QStringLiteral("Error during writing data to the backup archive.");
    case 7: return QStringLiteral("Error creating the backup archive.");
    case 8:
        return QStringLiteral("Error because backup archive contained no valid header and is probably no or a "
                              "damaged archive.");
    case 9: return QStringLiteral("Error during read of a backup archive.");
    case 10: return QStringLiteral("Error using the tape device.");
    case 11: return QStringLiteral("Error during creation of a temporary file.");
    case 12: return QStringLiteral("Terminated by user request.");
    case 13: return QStringLiteral("Failed to detect first medium.");
    case 14: return QStringLiteral("Password used must be at least 8 characters long");
    case 15: return QStringLiteral("Failed to connect/write to FTP server");
    case 98: return QStringLiteral("Error during verification of files.");
    case 99: return QStringLiteral("Other error with no specific reason.");
    default: return QStringLiteral("Other error (Error code %1).").arg(code);
    }
}

} // namespace UtilitiesStrings
