#include "app/windows/form_mainservices.h"

#include "app/appstrings.h"
#include "app/global/applicationglobal.h"
#include "data/applicationmaintenance.h"
#include "data/appstartactivity.h"
#include "data/datamodule_database.h"
#include "data/datastrings.h"
#include "data/installationsettings.h"
#include "data/prompt.h"
#include "data/resretrieve.h"
#include "diagnostics/ibsrvunit.h"
#include "diagnostics/windows/form_connectionmalfunction.h"
#include "platform/core/exception.h"
#include "ui/windows/commonformplacement.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace {

QSize screenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

// The demonstration notice: the text of the resource "AppDemoEULA" in a
// plain box until the About window's notice takes its place.
void showDemonstrationNotice(QWidget *owner)
{
    const InstallationSettings settings = InstallationSettings::read(ApplicationGlobal::ApplicationFolder);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    TResRetrieve::GetAppStream(buffer, AppStrings::DemoNoticeResource(), settings.resourcePassPhrase());

    QDialog notice(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    notice.setObjectName(QStringLiteral("Form_Demonstration"));
    notice.setWindowTitle(AppStrings::DemoNoticeCaption());
    auto *text = new QTextBrowser(&notice);
    text->setHtml(QString::fromUtf8(buffer.data()));
    auto *buttons = new QDialogButtonBox(&notice);
    buttons->addButton(AppStrings::ContinueButton(), QDialogButtonBox::AcceptRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &notice, &QDialog::accept);
    auto *layout = new QVBoxLayout(&notice);
    layout->addWidget(text);
    layout->addWidget(buttons);
    notice.resize(480, 360);
    notice.exec();
}

void showConnectionInformation(QWidget *owner, const QStringList &messages)
{
    auto window = std::make_unique<TForm_ConnectionMalfunction>(messages, owner);
    QObject::connect(window.get(), &TForm_ConnectionMalfunction::HelpRequested, owner, [owner] {
        if (auto *help = owner->findChild<QAction *>(QStringLiteral("Action_HelpContents")))
            help->trigger();
    });
    window->exec();
}

void showHelpContents(const QString &helpFolder)
{
    const QString contents = helpFolder + QStringLiteral("index.html");
    if (!QFileInfo(contents).isFile() || !QDesktopServices::openUrl(QUrl::fromLocalFile(contents)))
        throw core::Exception(AppStrings::HelpNotFound().arg(helpFolder));
}

// Where the data-store decision and the briefcase routines are wired in.
// Until they are part of the program, the decision finds no data store and
// says why in the connection information, and the routines that need one
// refuse.
QString dataStoreSelectionMissing()
{
    return QStringLiteral("The data-store selection is not part of this version of Verdanta.");
}

} // namespace

TForm_MainServices TForm_MainServices::Program()
{
    TForm_MainServices s;
    s.ReadFormParameters = [](QWidget *window) { CommonFormPlacement::ReadFormParameters(*window); };
    s.WriteFormParameters = [](QWidget *window) { CommonFormPlacement::WriteFormParameters(*window); };

    s.DisplaySystemParameters = [](const QString &helpFile) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        APPSTARTACTIVITY::ScreenParameters parameters;
        if (screen) {
            parameters.width = screen->size().width();
            parameters.height = screen->size().height();
            parameters.pixelsPerInch = qRound(screen->logicalDotsPerInch());
        }
        APPSTARTACTIVITY::DisplaySystemParameters(QCoreApplication::applicationFilePath(), helpFile, parameters);
    };
    s.CheckScreenParameters = [] {
        const QSize size = screenSize();
        if (size.isValid())
            APPSTARTACTIVITY::CheckScreenParameters(size.width(), size.height());
    };
    // Without a database module there is nothing to connect: no data store.
    s.SetConnectionParameters = [](const QString &databaseFileName) {
        if (!DataModule_Database)
            return;
        DataModule_Database->SetConnectionParameters(databaseFileName);
        // The server tests that explain a failed connection look at the
        // server this connection names.
        IBSrvUnit::Environment().DatabaseLocation =
            DataModule_Database->SQLConnection_Application.ParamValue(DataStrings::ParamDatabase());
    };
    s.SetDataStoreConnection = [] {
        ApplicationGlobal::DataStoreMode = ApplicationGlobal::DataStoreNone;
        if (DataModule_Database) {
            DataModule_Database->ConnectionMessages.clear();
            DataModule_Database->ConnectionMessages << dataStoreSelectionMissing();
        }
        return false;
    };
    s.GetPhysicalSizesForTableCreation = [] { throw core::Exception(dataStoreSelectionMissing()); };
    s.CheckLastDate = [] { APPSTARTACTIVITY::CheckLastDate(); };
    s.CheckDatabaseStructure = [] { APPLICATIONMAINTENANCE::CheckDatabaseStructure(); };

    s.ConnectionMessages = []() -> QStringList * {
        return DataModule_Database ? &DataModule_Database->ConnectionMessages : nullptr;
    };
    s.ConfirmConversion = [](const QString &question) { return Prompt::ConfirmOkCancel(question); };
    s.PopulateServerTables = [] { throw core::Exception(dataStoreSelectionMissing()); };
    s.CloseConnection = [] {
        if (DataModule_Database)
            DataModule_Database->SQLConnection_Application.Close();
    };
    s.ShowDemonstrationNotice = showDemonstrationNotice;
    s.ShowConnectionInformation = showConnectionInformation;

    s.GenerateXMLDataSets = [] { throw core::Exception(dataStoreSelectionMissing()); };
    s.ShowHelpContents = showHelpContents;
    s.Information = [](QWidget *owner, const QString &text) {
        QMessageBox::information(owner, ApplicationGlobal::ApplicationTitle, text);
    };

    // The windows of the actions join here as they become part of the
    // program (each through its own opener, see Windows):
    // Action_FormCustomer TForm_Customer, Action_FormPlant TForm_Plant,
    // Action_FormVendor TForm_Vendor, Action_FormPreferences TForm_Preferences,
    // Action_FormBackup / Action_FormRestore TForm_BackupAndRestore with
    // operation 0 / 1, Action_CheckForUpdate TForm_CheckForUpdate,
    // Action_HelpAbout TForm_About, Action_ReportPlantSummary
    // TForm_ReportPlantSummary, Action_ReportMailingLabels
    // TForm_ReportSelectMailingLabels, Action_ReportCustomerList
    // TForm_ReportSelectCustomerList, Action_ReportPlantingList
    // TForm_ReportSelectPlantingList.
    return s;
}
