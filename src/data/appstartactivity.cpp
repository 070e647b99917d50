/*
 * Checks the screen size and the age of the last backup, writes the program's environment to the
 * trace, and keeps the backup date in SYS_USE. CheckLastDate and UpdateLastDate share the
 * system-use module and follow the same path: open its data set under the last-backup key, read or
 * write the row, close it again. RecordNow does the writing for both and needs the data set in
 * insert or edit state. BackupAgeDays is pure date arithmetic and needs no database.
 */
#include "data/appstartactivity.h"

#include "global/applicationglobal.h"
#include "global/localeformats.h"
#include "data/datamodule_sysuse.h"
#include "data/prompt.h"
#include "data/tablestrings.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"

namespace APPSTARTACTIVITY {

namespace {

// Turns a module that was not created into an exception, so the callers can work with a reference
// and need no null test.
TDataModule_SYSUSE &SysUse()
{
    if (!DataModule_SYSUSE)
        throw core::Exception(QStringLiteral("The system-use module does not exist"));
    return *DataModule_SYSUSE;
}

// Sets the open SYS_USE row's date to now and posts it (applied at once).
void RecordNow(dataset::ClientDataSet &ds, const QDateTime &when = {})
{
    dataset::Field *date = ds.fieldByName(TableStrings::SysUseDateField());
    date->setAsDateTime(when.isValid() ? when : QDateTime::currentDateTime());
    // Read back from the field after setting it, so the trace shows the value as the row holds it.
    TraceLine(TableStrings::BackupDateTrace() + date->asString());
    ds.post();
}

} // namespace

void CheckScreenParameters(int screenWidth, int screenHeight)
{
    diagnostics::TraceRoutine t(QStringLiteral("APPSTARTACTIVITY.CheckScreenParameters"));
    // A screen of exactly 800 x 600 passes; 799 x 600 and 1024 x 599 both warn.
    if (screenWidth < 800 || screenHeight < 600)
        Prompt::Warning(TableStrings::LowResolution().arg(ApplicationGlobal::ApplicationTitle));
}

// The folders and formats come from ApplicationGlobal as they stand at the call, so they must be
// filled beforehand to appear in the trace.
void DisplaySystemParameters(const QString &programPath, const QString &helpFile, const ScreenParameters &screen)
{
    diagnostics::TraceRoutine t(QStringLiteral("APPSTARTACTIVITY.DisplaySystemParameters"));
    const QString rule(49, QLatin1Char('#'));
    TraceLine(rule);
    TraceLine(TableStrings::SystemParameters());
    TraceLine(QStringLiteral(" "));
    TraceLine(QStringLiteral("Application:          ") + programPath);
    TraceLine(QStringLiteral("Application HelpFile: ") + helpFile);
    TraceLine(QStringLiteral("Screen Width:         ") + QString::number(screen.width));
    TraceLine(QStringLiteral("Screen Height:        ") + QString::number(screen.height));
    TraceLine(QStringLiteral("Screen PixelsPerInch: ") + QString::number(screen.pixelsPerInch));
    TraceLine(QStringLiteral("Decimal Character:    ") + ApplicationGlobal::DecimalCharacter);
    TraceLine(QStringLiteral("Base Measure:         ") + ApplicationGlobal::MeasureSystem);
    TraceLine(QStringLiteral("ShortDateFormat:      ")
              + LocaleFormats::ProgramNotation(ApplicationGlobal::ShortDateFormat));
    TraceLine(QStringLiteral("Program Path:         ") + ApplicationGlobal::ApplicationFolder);
    TraceLine(QStringLiteral("Program Data Path:    ") + ApplicationGlobal::DataFolder);
    TraceLine(QStringLiteral("Program Report Path:  ") + ApplicationGlobal::ReportFolder);
    TraceLine(QStringLiteral("Program Help Path:    ") + ApplicationGlobal::HelpFolder);
    TraceLine(QStringLiteral("Program Temp Path:    ") + ApplicationGlobal::TempFolder);
    TraceLine(rule);
}

int BackupAgeDays(const QDateTime &lastBackup, const QDate &today)
{
    // today 00:00 - (date + time of day): whole calendar days minus a part
    // of a day. Truncating toward zero drops that part when the difference
    // is positive and keeps the whole days when it is not.
    const qint64 days = lastBackup.date().daysTo(today);
    const bool partOfDay = lastBackup.time() > QTime(0, 0);
    // A backup on 1 March at 15:00 seen on 31 March gives 30 calendar days less a part, so 29;
    // taken at 00:00 it gives 30. One dated tomorrow at 15:00 stays at -1, and one from today at
    // 0.
    return int(partOfDay && days > 0 ? days - 1 : days);
}

void CheckLastDate(const QDate &today)
{
    diagnostics::TraceRoutine t(QStringLiteral("APPSTARTACTIVITY.CheckLastDate"));
    TDataModule_SYSUSE &sysUse = SysUse();
    dataset::ClientDataSet &ds = sysUse.ClientDataSet_SysUse;
    sysUse.DataSetOpen(TableStrings::LastBackupKey());
    if (!ds.isActive())
        throw core::Exception(QStringLiteral("The table SYS_USE cannot be opened"));
    // A row with an empty key counts as no record, just like an empty result.
    if (!ds.isEmpty() && !ds.fieldByName(TableStrings::SysUseKeyField())->asString().isEmpty()) {
        const QDateTime last = ds.fieldByName(TableStrings::SysUseDateField())->asDateTime();
        TraceLine(TableStrings::LastBackupTrace() + ds.fieldByName(TableStrings::SysUseDateField())->asString());
        const int days = BackupAgeDays(last, today);
        TraceLine(TableStrings::DayDiffTrace() + QString::number(days));
        // Closed before the warning, so the data set is not left open while the message waits for
        // the user. The date and the age are already in local variables.
        sysUse.DataSetClose();
        // The first age that warns is 30.
        if (days > 29)
            Prompt::Warning(TableStrings::BackupOverdue().arg(ApplicationGlobal::ApplicationTitle));
        return;
    }
    ds.insert();
    RecordNow(ds);
    sysUse.DataSetClose();
}

void UpdateLastDate(const QDateTime &when)
{
    diagnostics::TraceRoutine t(QStringLiteral("APPSTARTACTIVITY.UpdateLastDate"));
    TDataModule_SYSUSE &sysUse = SysUse();
    dataset::ClientDataSet &ds = sysUse.ClientDataSet_SysUse;
    sysUse.DataSetOpen(TableStrings::LastBackupKey());
    if (!ds.isActive())
        throw core::Exception(QStringLiteral("The table SYS_USE cannot be opened"));
    // The field can be set only in insert or edit state. Unlike CheckLastDate, this overwrites a
    // date that is already recorded.
    if (ds.isEmpty())
        ds.insert();
    else
        ds.edit();
    RecordNow(ds, when);
    sysUse.DataSetClose();
}

} // namespace APPSTARTACTIVITY
