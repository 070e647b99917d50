#pragma once

#include "platform/dataset/databaseerror.h"

#include <QString>

// The texts of the database services.
namespace DataStrings {

// The connection as the program names it.
inline QString ConnectionName() { return QStringLiteral("InterbaseConnection"); }
inline QString DriverName() { return QStringLiteral("Interbase"); }
inline QString DriverFunction() { return QStringLiteral("getSQLDriverINTERBASE"); }
inline QString DriverLibrary() { return QStringLiteral("dbexpint.dll"); }
inline QString ClientLibrary() { return QStringLiteral("gds32.dll"); }
inline QString DatabaseFileName() { return QStringLiteral("VERDANTA.IB"); }

// Parameter names the connection reads.
inline QString ParamDatabase() { return QStringLiteral("DATABASE"); }
inline QString ParamUserName() { return QStringLiteral("USER_NAME"); }
inline QString ParamPassword() { return QStringLiteral("PASSWORD"); }
// Lines holding one of these never reach the trace.
inline QString CredentialPassword() { return QStringLiteral("PASSWORD="); }
inline QString CredentialUserName() { return QStringLiteral("USER_NAME="); }

// The parameter dump.
inline QString ParameterRule() { return QString(49, QLatin1Char('#')); }
inline QString DatabaseParameters() { return QStringLiteral("Database Parameters"); }
inline QString DriverNameLine() { return QStringLiteral("DRIVER NAME="); }

inline QString ServerConnected()
{
    return QStringLiteral("################################ SERVER CONNECTED ################################");
}
inline QString ServerDisconnected()
{
    return QStringLiteral("################################ SERVER DIS-CONNECTED ################################");
}

// A connection to the server that was lost.
inline QString ServerConnectionLost()
{
    return QStringLiteral("################################ SERVER CONNECTION LOST ################################");
}
inline QString ServerReconnected()
{
    return QStringLiteral("################################ SERVER RE-CONNECTED ################################");
}
inline QString RetryAfterConnectionLost() { return QStringLiteral("Connection lost; trying once more: "); }
inline QString ChangesKeptLine() { return QStringLiteral("Changes kept pending= "); }
inline QString ChangesKeptPending()
{
    return QStringLiteral("The change was not saved: the connection to the database server is lost.\n"
                          "It is kept and saved as soon as the server can be reached again.");
}
// %1 the number of changes.
inline QString DiscardPendingChanges()
{
    return QStringLiteral("%1 change(s) could not be saved: the connection to the database server is lost.\n"
                          "Close anyway and lose them?");
}
// Why a copy written back as a whole was refused: the stored rows it would
// replace are no longer what this desk read (the provider's own refusal text).
inline QString ChangedByAnotherUser() { return dataset::RecordChangedMessage(); }
inline QString StillNoConnection() { return QStringLiteral("The database server still cannot be reached."); }
// The entity window's notice while changes wait for the server.
// %1 the number of changes.
inline QString ConnectionLostNotice() { return QStringLiteral("Connection to the server lost: %1 change(s) not saved"); }
inline QString ConnectionLostNoChanges() { return QStringLiteral("Connection to the server lost"); }
inline QString PendingNotice() { return QStringLiteral("%1 change(s) not saved"); }
inline QString ReconnectCaption() { return QStringLiteral("&Reconnect"); }
inline QString ReconnectHint() { return QStringLiteral("Connect to the database server again and save the changes"); }

inline QString ApplyingToDataset() { return QStringLiteral("Applying to Dataset= "); }
inline QString ApplyResult() { return QStringLiteral("Result= "); }
inline QString ChangeLogMerged() { return QStringLiteral("ChangeLog Delta values merged"); }
inline QString AppliesHeld() { return QStringLiteral("Held for the unit of work"); }
// A unit of work that cannot finish; %1 the dataset.
inline QString UnitRecordPending() { return QStringLiteral("%1 still has a record being edited; nothing was saved."); }
inline QString UnitNotApplied() { return QStringLiteral("The changes of %1 did not reach the database; nothing was saved."); }

inline QString OpenStep(int step) { return QStringLiteral("------ %1").arg(step); }
inline QString OpenDataSetName() { return QStringLiteral("       DataSet Name=>"); }
inline QString OpenDataSetNameEnd() { return QStringLiteral("<"); }

inline QString BriefcasePrefix() { return QStringLiteral("cds"); }
inline QString BriefcaseExtension() { return QStringLiteral(".xml"); }

inline QString StatusPanelName() { return QStringLiteral("Panel_Status_SecondaryText"); }
inline QString StatusEdit() { return QStringLiteral("Database EDIT mode"); }
inline QString StatusInsert() { return QStringLiteral("Database INSERT mode"); }
inline QString StatusBrowse() { return QStringLiteral("Database BROWSE mode"); }

inline QString StateLine() { return QStringLiteral("       State = "); }

inline QString BlankErrorBegin() { return QStringLiteral("Begin TDataModule_Database.BeforePostBlankError"); }
inline QString BlankErrorEnd() { return QStringLiteral("End TDataModule_Database.BeforePostBlankError"); }
// %1 the field's caption.
inline QString CannotBeBlank() { return QStringLiteral("%1 cannot be blank."); }

inline QString CascadeDelete()
{
    return QStringLiteral("Delete child records since it is Briefcase Model...  Server has own triggers");
}

// Reconcile handling.
inline QString ReconcileErrorLine() { return QStringLiteral("Reconcile error: "); }
inline QString ReconcileActionLine() { return QStringLiteral("Reconcile action: "); }
inline QString ReconcileRevertedLine() { return QStringLiteral("Refused change reverted to the server's row"); }

// The reconcile-error window.
inline QString ReconcileCaption() { return QStringLiteral("Update Error"); }
inline QString ReconcileUpdateType() { return QStringLiteral("Update Type:"); }
inline QString ReconcileErrorMessage() { return QStringLiteral("Error Message:"); }
inline QString UpdateKindModified() { return QStringLiteral("Modified"); }
inline QString UpdateKindInserted() { return QStringLiteral("Inserted"); }
inline QString UpdateKindDeleted() { return QStringLiteral("Deleted"); }
inline QString ColumnField() { return QStringLiteral("Field Name"); }
inline QString ColumnModified() { return QStringLiteral("Modified Value"); }
inline QString ColumnConflicting() { return QStringLiteral("Conflicting Value"); }
inline QString ColumnOriginal() { return QStringLiteral("Original Value"); }
inline QString ValueUnchanged() { return QStringLiteral("<Unchanged>"); }
inline QString ValueNull() { return QStringLiteral("<Null>"); }
inline QString ValueNoRecord() { return QStringLiteral("<No Record>"); }
inline QString ShowConflictsOnly() { return QStringLiteral("Show conflicting fields only"); }
inline QString ActionSkip() { return QStringLiteral("Skip"); }
inline QString ActionCancel() { return QStringLiteral("Cancel"); }
inline QString ActionCorrect() { return QStringLiteral("Correct"); }
inline QString ActionRefresh() { return QStringLiteral("Refresh"); }
inline QString ActionMerge() { return QStringLiteral("Merge"); }
inline QString ActionAbort() { return QStringLiteral("Abort"); }

// The entity windows.
inline QString HelpCaption() { return QStringLiteral("&Help"); }
inline QString HelpHint() { return QStringLiteral("Help for this screen"); }
inline QString CloseCaption() { return QStringLiteral("Close"); }
inline QString CloseHint() { return QStringLiteral("Close this screen"); }
inline QString ClearDebugWindowHint() { return QStringLiteral("Clear Debug Window"); }
inline QString NotePadItem() { return QStringLiteral("Note Pad..."); }
inline QString CalculatorItem() { return QStringLiteral("Calculator..."); }
inline QString CalendarItem() { return QStringLiteral("Calendar..."); }
// Help pages: HelpFolder + this folder + the context number + ".html";
// context 0, a window without a page of its own, shows the contents page.
inline QString HelpPageFolder() { return QStringLiteral("VERDANTA/"); }
inline QString HelpPageExtension() { return QStringLiteral(".html"); }
inline QString HelpContentsPage() { return QStringLiteral("index.html"); }
// %1 the page's file name.
inline QString HelpPageMissing() { return QStringLiteral("The help page %1 cannot be found."); }
// The page is there but the desktop has no program that shows it.
inline QString HelpPageNotShown()
{
    return QStringLiteral("The help page %1 could not be shown: no web browser is set up on this computer.");
}

// A unit of work whose apply left changes in the log.
inline QString ChangesNotApplied() { return QStringLiteral("Some changes did not reach the database."); }

} // namespace DataStrings
