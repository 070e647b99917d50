// Writes the briefcase files (DATA/cds<TABLE>.xml) of the database of an
// application folder with the program's own "Generate XML", and the notes
// file beside them, which the demonstration version opens like any table.
//
//   VERDANTA_HOME=<folder> QT_QPA_PLATFORM=offscreen verdanta_generate_briefcase
//
// The folder holds the installation settings (none: DATA/VERDANTA.IB with
// the embedded engine) and the database. The start-up records a backup date
// in SYS_USE; it is removed again before the files are written, so that the
// demonstration's first start records its own date rather than warning about
// an overdue backup. Exit code 0 when every file was written.
#include "global/applicationglobal.h"
#include "app/datamodule_applicationnotes.h"
#include "app/modulecreationlist.h"
#include "app/windows/applicationmodules.h"
#include "app/windows/form_main.h"
#include "app/windows/verdantaapplication.h"
#include "data/datamodule_briefcasecontainer.h"
#include "data/datamodule_database.h"
#include "data/datamodule_sysuse.h"
#include "data/iprompt.h"
#include "data/prompt.h"
#include "data/tablestrings.h"
#include "diagnostics/windows/debugboxwindow.h"
#include "diagnostics/windows/reporterror.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/firebirdengine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <exception>

namespace {

void Say(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Nobody is there to answer: every message is printed, every question is
// declined, and either counts as a failure of the run.
class ConsolePrompt : public IPrompt {
public:
    bool ConfirmOkCancel(const QString &text) override { return refuse(text); }
    bool AskYesNo(const QString &text) override { return refuse(text); }
    void Information(const QString &text) override { Say(QStringLiteral("information: ") + text); }
    void Warning(const QString &text) override { fail(QStringLiteral("warning: ") + text); }
    void Error(const QString &text) override { fail(QStringLiteral("error: ") + text); }
    bool failed = false;

private:
    bool refuse(const QString &text)
    {
        fail(QStringLiteral("question declined: ") + text);
        return false;
    }
    void fail(const QString &text)
    {
        Say(text);
        failed = true;
    }
};

QString Describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// The start-up's backup date is not demonstration data.
void ForgetBackupDate()
{
    TDataModule_SYSUSE &sysUse = *DataModule_SYSUSE;
    if (!sysUse.DataSetOpen(TableStrings::LastBackupKey()))
        throw core::Exception(QStringLiteral("The table SYS_USE cannot be opened"));
    dataset::ClientDataSet &rows = sysUse.ClientDataSet_SysUse;
    while (!rows.isEmpty())
        rows.deleteRecord();
    sysUse.DataSetClose();
}

QStringList MissingFiles()
{
    QStringList files;
    for (const QString &table : TDataModule_BRIEFCASECONTAINER::BriefcaseTables())
        files << DataModule_Database->SetBriefcaseFileName(table);
    files << DataModule_APPLICATIONNOTES->GetXMLTableName();
    QStringList missing;
    for (const QString &file : files)
        if (!QFileInfo(file).isFile())
            missing << file;
    return missing;
}

int Generate(ConsolePrompt &prompt)
{
    if (ApplicationGlobal::DataStoreMode != ApplicationGlobal::DataStoreServer) {
        Say(QStringLiteral("no database answered in %1 (data store mode %2); nothing written")
                .arg(ApplicationGlobal::ApplicationFolder)
                .arg(ApplicationGlobal::DataStoreMode));
        return 1;
    }
    ForgetBackupDate();
    Form_Main->BitBtn_GenerateXMLClick();
    DataModule_APPLICATIONNOTES->DataSetSaveLocal();
    const QStringList missing = MissingFiles();
    for (const QString &file : missing)
        Say(QStringLiteral("not written: ") + file);
    if (!missing.isEmpty() || prompt.failed)
        return 1;
    Say(QStringLiteral("briefcase files written to %1").arg(ApplicationGlobal::DataFolder));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    VerdantaApplication app(argc, argv);
    ConsolePrompt prompt;
    Prompt::Install(&prompt);
    QStringList errors;
    diagnostics::SetErrorBoxFunction(
        [&errors](QWidget *, diagnostics::ErrorBoxKind, const QString &text) { errors << text; });

    RegisterFrameClasses();
    TqdxDebugBoxWindow::Install();
    int exitCode = 1;
    {
        ModuleCreationList modules;
        AddApplicationModules(modules, {QCoreApplication::applicationFilePath()});
        modules.CreateAll([&errors](std::exception_ptr error) { errors << Describe(error); });
        if (errors.isEmpty() && Form_Main) {
            try {
                exitCode = Generate(prompt);
            } catch (...) {
                errors << Describe(std::current_exception());
            }
        }
        modules.DestroyAll([&errors](std::exception_ptr error) { errors << Describe(error); });
    }
    for (const QString &error : errors)
        Say(QStringLiteral("error: ") + error);
    dataset::ShutdownFirebird(std::chrono::seconds(5));
    return errors.isEmpty() ? exitCode : 1;
}
