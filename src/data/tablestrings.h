/*
 * Supplies fixed texts through inline functions that keep no state, so any source file can include
 * them without duplicate definitions. Three kinds of text sit side by side: messages for the user,
 * column names and SQL that must agree with the database, and pieces of trace lines. A text with
 * %1 is a template that the caller completes with arg(), as TableRegistry::Get does with the table
 * name. Trace pieces carry their own spaces and equals signs, so they can be joined directly to a
 * value.
 */
#pragma once

#include <QString>

// The texts of the table modules, the key counters, the application fields,
// the start-up checks and the data-store selection.
namespace TableStrings {

// Sort indexes: "X" + direction + column in capitals.
inline QString SortIndexPrefix() { return QStringLiteral("X"); }

inline QString CloseWithoutPosting() { return QStringLiteral("Are you sure you want to close without posting data entry?"); }
// Framework tables test the text as written, entity tables in capitals.
inline QString KeyViolation() { return QStringLiteral("Key violation"); }
// Equals the other spelling after conversion to capitals, so a case-sensitive test finds it only
// in text that was converted first.
inline QString KeyViolationUpper() { return QStringLiteral("KEY VIOLATION"); }
// %1 the field's name or caption.
inline QString AlreadyPresent() { return QStringLiteral("This record is already present.  Enter a different %1."); }

// Key counters.
inline QString PrimeInt() { return QStringLiteral("PrimeInt = "); }
inline QString KeyStr() { return QStringLiteral("KeyStr = "); }
// The field expression is part of the printed label and is not evaluated; the number has to be
// appended.
inline QString AfterIncrement() { return QStringLiteral("FieldByName(av).AsInteger after increment = "); }
inline QString CounterKeyField() { return QStringLiteral("AUTOINCREMENT_KEY"); }
inline QString CounterValueField() { return QStringLiteral("AUTOINCREMENT_VALUE"); }
// %1 the counter name.
inline QString CounterOverflow() { return QStringLiteral("The counter %1 cannot advance any further"); }
// Worded for a passing conflict that a retry can clear, whereas the overflow text offers no retry.
inline QString CounterBusy() { return QStringLiteral("The counter %1 is in use by another program; try again"); }

// Application fields.
inline QString SectionField() { return QStringLiteral("application_section_key"); }
// This column name and those of the section and entry fields are spelled out again in
// SelectSection and SectionIndexFields, so a renamed column has to be changed in all of these
// places.
inline QString SequenceField() { return QStringLiteral("application_field_sequence_key"); }
inline QString EntryField() { return QStringLiteral("application_field_key"); }
inline QString RequiredField() { return QStringLiteral("application_field_required"); }
inline QString DataTypeField() { return QStringLiteral("application_field_data_type"); }
inline QString DataTypeString() { return QStringLiteral("STRING"); }
inline QString ControlSectionMark() { return QStringLiteral("CONTROL"); }
inline QString CaptionValue() { return QStringLiteral("Value"); }
inline QString CaptionField() { return QStringLiteral("Field"); }
inline QString CaptionSequence() { return QStringLiteral("Sequence"); }
// Reads the whole table with no filter and no ORDER BY, so the row order is left to the database;
// SelectSection is the ordered form.
inline QString SelectAllApplicationFields() { return QStringLiteral("select * from application_fields"); }
// The section key is a bound parameter and not part of the text, so one value must be bound before
// the query runs, and quotes within it need no escaping. As the filter fixes the first sort
// column, the rows of a section effectively come by sequence and then by field key.
inline QString SelectSection()
{
    // The compiler joins these literals with nothing between them, so each piece but the last ends
    // in a space; without it the mask column and FROM would run together as one word.
    return QStringLiteral("SELECT application_section_key, application_field_sequence_key, application_field_key, "
                          "application_field_required, application_field_data_type, application_field_data_mask "
                          "FROM application_fields WHERE application_section_key = ? "
                          "ORDER BY application_section_key, application_field_sequence_key, application_field_key");
}
// Lists the same columns in the same order as the ORDER BY of SelectSection, separated by
// semicolons, so an index built on them keeps the order of the query. Change the two together.
inline QString SectionIndexFields()
{
    return QStringLiteral("application_section_key;application_field_sequence_key;application_field_key");
}
inline QString ApplicationFieldsCommandText() { return QStringLiteral("SQLDataSet_ApplicationFields.CommandText = "); }
inline QString PopulateListBegin() { return QStringLiteral("===>"); }
inline QString PopulateListEnd() { return QStringLiteral("<==="); }
// Has a space at both ends because it stands between two names; the caller adds none.
inline QString AddedToList() { return QStringLiteral(" Added to list for "); }
inline QString ControlsUsed() { return QStringLiteral("   ------ Controls used in UI "); }
inline QString ControlsNotUsed() { return QStringLiteral("   ------ Controls NOT used in UI "); }
inline QString ServerCds() { return QStringLiteral("   Server CDS "); }
inline QString TempCds() { return QStringLiteral("   Temp CDS "); }
inline QString ValueIs() { return QStringLiteral(" Value="); }

// System use.
inline QString SysUseKeyField() { return QStringLiteral("sys_use_key"); }
inline QString SysUseDateField() { return QStringLiteral("sys_use_date1"); }
inline QString SelectAllSysUse() { return QStringLiteral("select * from sys_use"); }
// Takes one bound key. All rows that pass the filter share that key, so the ORDER BY does not
// decide between them.
inline QString SelectSysUseKey() { return QStringLiteral("SELECT * FROM sys_use WHERE sys_use_key = ? ORDER BY sys_use_key"); }
inline QString SysUseCommandText() { return QStringLiteral("SQLDataSet_SysUse.CommandText = "); }
inline QString LastBackupKey() { return QStringLiteral("LastBackup"); }
inline QString BackupDateTrace() { return QStringLiteral("FieldByName(sud1).AsDateTime = "); }

// Start-up checks.
inline QString LowResolution()
{
    return QStringLiteral("The %1 screens will display incorrectly due to "
                          "the current low resolution display setting.  For proper viewing, the "
                          "Windows display resolution should be 800x600 or better.  See Windows Help "
                          "for changing resolution.");
}
inline QString SystemParameters() { return QStringLiteral("System Parameters "); }
inline QString LastBackupTrace() { return QStringLiteral(" Last Backup = "); }
inline QString DayDiffTrace() { return QStringLiteral(" DayDiff = "); }
inline QString BackupOverdue()
{
    // Only %1 is replaced. The 30 days are plain text, so a different limit in the check that
    // shows this message needs a change here too.
    return QStringLiteral("%1 database has not been backed up for at least 30 days.  You should perform a back-up as soon as possible!");
}

// Data-store selection.
inline QString CheckingBriefcase() { return QStringLiteral("###  Checking Briefcase  ###"); }
inline QString BriefcaseAvailable() { return QStringLiteral("###  Briefcase Available  ###"); }
inline QString CheckingServer() { return QStringLiteral("###  Checking Server  ###"); }
inline QString ServerWasAvailable() { return QStringLiteral("###  Server Was Available  ###"); }
inline QString ServerNowAvailable() { return QStringLiteral("###  Server Now Available  ###"); }
inline QString ServerPrefix() { return QStringLiteral("Server "); }
inline QString InterBaseInstalled() { return QStringLiteral("InterBase Installed: "); }
inline QString InterBaseRunning() { return QStringLiteral("InterBase Running: "); }
inline QString BriefcasePrefix() { return QStringLiteral("BriefCase "); }
// Words placed before a name end in a space and those placed after it begin with one: this text,
// "stock.dat" and DoesNotExist join to "file stock.dat does not exist".
inline QString FileWord() { return QStringLiteral("file "); }
inline QString NotAvailable() { return QStringLiteral(" not available"); }
inline QString DoesNotExist() { return QStringLiteral(" does not exist"); }
inline QString OpenAttempts() { return QStringLiteral("open attempts: "); }
inline QString OpenComplete() { return QStringLiteral("open complete: "); }
inline QString MasterTablesEmpty() { return QStringLiteral("###  Server master tables empty"); }
inline QString MasterTablesNotEmpty() { return QStringLiteral("###  Server master tables NOT empty"); }
inline QString ConversionQuestion()
{
    // The wording promises a permanent conversion for "Ok" alone, so the dialog needs an answer
    // with that label, and every other way of closing it must leave the data as it is.
    return QStringLiteral("Do you want to convert the demonstration data to the production version?\n\r\n\r"
                          "Answering \"Ok\" will permanently convert demonstration data to production and remove the "
                          "demonstration data.\n\r\n\r"
                          "Any other response will allow you to continue manipulating demonstration data with prompting "
                          "for conversion every time you run this program");
}
// A literal spelling, so the text is the same under every locale setting.
inline QString TrueText() { return QStringLiteral("True"); }
inline QString FalseText() { return QStringLiteral("False"); }
// %1 the table.
inline QString NoTableModule() { return QStringLiteral("No table module serves the table %1"); }

} // namespace TableStrings
