/*
 * Copies a window's placement between a struct and an INI section, and works out the name of that
 * INI file. Read and Write use the same five keys, so what one writes the other reads back.
 */
#include "ui/formplacement.h"

#include "global/applicationglobal.h"
#include "platform/ini/inifile.h"
#include "ui/uistrings.h"

#include <QCoreApplication>
#include <QFileInfo>

FormPlacement FormPlacement::Read(const ini::IniFile &file, const QString &section, const FormPlacement &designed)
{
    FormPlacement placement;
    placement.Height = file.readInteger(section, UiStrings::KeyHeight(), designed.Height);
    placement.Width = file.readInteger(section, UiStrings::KeyWidth(), designed.Width);
    placement.Left = file.readInteger(section, UiStrings::KeyLeft(), designed.Left);
    placement.Top = file.readInteger(section, UiStrings::KeyTop(), designed.Top);
    // The fallback is a fixed true; the Position in `designed` is not consulted.
    placement.Position = file.readBool(section, UiStrings::KeyPosition(), true);
    return placement;
}

void FormPlacement::Write(ini::IniFile &file, const QString &section) const
{
    file.writeInteger(section, UiStrings::KeyHeight(), Height);
    file.writeInteger(section, UiStrings::KeyWidth(), Width);
    file.writeInteger(section, UiStrings::KeyLeft(), Left);
    file.writeInteger(section, UiStrings::KeyTop(), Top);
    file.writeBool(section, UiStrings::KeyPosition(), Position);
}

QString ProgramIniFileName()
{
    // The folder already held is preferred; it is resolved here only when empty, and the result is
    // not stored back.
    QString folder = ApplicationGlobal::ApplicationFolder;
    if (folder.isEmpty())
        folder = ApplicationGlobal::ResolveApplicationFolder();
    // Qt knows the executable's path only once an application object exists, so before that the
    // title serves as the name. Only the last suffix is dropped: "tape.v2.exe" gives "tape.v2".
    const QString program = QCoreApplication::instance()
        ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
        : ApplicationGlobal::ApplicationTitle;
    return ApplicationGlobal::WithTrailingSlash(folder) + program + UiStrings::IniExtension();
}
