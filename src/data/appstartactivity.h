#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The checks the main window runs at start-up and the record of the last
// backup. Screen sizes are handed in by the caller, so this unit needs no
// widgets.
namespace APPSTARTACTIVITY {

// Warns when the screen is narrower than 800 or lower than 600 pixels.
void CheckScreenParameters(int screenWidth, int screenHeight);

struct ScreenParameters {
    int width = 0;
    int height = 0;
    int pixelsPerInch = 0;
};
// The program's environment to the trace.
void DisplaySystemParameters(const QString &programPath, const QString &helpFile, const ScreenParameters &screen);

// Whole days from `lastBackup` to midnight of `today`, truncated toward
// zero. Calendar arithmetic on the date and the time of day as recorded,
// so a change to or from daylight-saving time in between makes no
// difference.
int BackupAgeDays(const QDateTime &lastBackup, const QDate &today);

// Warns when the last backup is more than 29 days old; records "now" as
// the last backup when there is no record yet.
void CheckLastDate(const QDate &today = QDate::currentDate());

// Records `when` (the current date and time when invalid) as the last
// backup.
void UpdateLastDate(const QDateTime &when = {});

} // namespace APPSTARTACTIVITY
