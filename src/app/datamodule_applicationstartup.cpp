/*
 * Fills the shared ApplicationGlobal folders and formats, then hands the date format and number
 * separators to the dataset layer. The constructor only keeps the locale; the work waits for
 * DataModuleCreate, which has to run before anything reads those globals.
 */
#include "app/datamodule_applicationstartup.h"

#include "global/applicationglobal.h"
#include "global/localeformats.h"
#include "diagnostics/traceroutine.h"
#include "platform/dataset/displayformat.h"
#include "platform/dataset/field.h"

#include <QDir>

TDataModule_ApplicationStartup *DataModule_ApplicationStartup = nullptr;

TDataModule_ApplicationStartup::TDataModule_ApplicationStartup(QObject *owner, const QLocale &locale)
    : QObject(owner), m_locale(locale)
{
    setObjectName(QStringLiteral("DataModule_ApplicationStartup"));
}

TDataModule_ApplicationStartup::~TDataModule_ApplicationStartup()
{
    // Clears the global only when it points here, so destroying a second instance leaves the
    // registered one reachable.
    if (DataModule_ApplicationStartup == this)
        DataModule_ApplicationStartup = nullptr;
}

void TDataModule_ApplicationStartup::DataModuleCreate()
{
    diagnostics::TraceRoutine trace(QStringLiteral("TDataModule_ApplicationStartup.DataModuleCreate"));
    using namespace ApplicationGlobal;
    ApplicationFolder = ResolveApplicationFolder();
    // These three paths are plain concatenations, so they rely on ApplicationFolder ending in a
    // slash.
    DataFolder = ApplicationFolder + QStringLiteral("DATA/");
    ReportFolder = ApplicationFolder + QStringLiteral("REPORT/");
    HelpFolder = ApplicationFolder + QStringLiteral("HELP/");
    TempFolder = WithTrailingSlash(QDir::tempPath());
    LocaleFormats::FromLocale(m_locale).Apply();
    // Dates in grids and edits read as the program writes them everywhere.
    dataset::Field::setDefaultDateFormat(ApplicationGlobal::ShortDateFormat);
    // Numbers in grids and edits show the locale's decimal character.
    dataset::displayformat::Separators separators;
    if (!ApplicationGlobal::DecimalCharacter.isEmpty())
        separators.decimal = ApplicationGlobal::DecimalCharacter.at(0);
    separators.thousands = m_locale.groupSeparator().isEmpty() ? QLatin1Char(',') : m_locale.groupSeparator().at(0);
    // The two separators must differ or a shown number is ambiguous: if both are ',' the thousands
    // one becomes '.', and if both are '.' it becomes ','.
    if (separators.thousands == separators.decimal)
        separators.thousands = separators.decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    dataset::displayformat::setSeparators(separators);
}
