/*
 * Builds the table of functions through which the main window reaches the database modules, the
 * start-up checks, the message boxes and the other windows. Most entries are lambdas that look up
 * the global data modules when called, not when the table is built, so the table can exist before
 * the modules do. Where a missing module makes the work impossible the entry raises an error;
 * where there is simply nothing to do it returns quietly. Besides filling the table, the same pass
 * registers the openers that link the other windows to each other, and these take effect at once.
 */
#include "app/windows/form_mainservices.h"

#include "app/appstrings.h"
#include "global/applicationglobal.h"
#include "app/windows/form_applicationcalendar.h"
#include "app/windows/form_applicationnotes.h"
#include "data/applicationmaintenance.h"
#include "data/appstartactivity.h"
#include "data/datamodule_briefcasecontainer.h"
#include "data/datamodule_database.h"
#include "data/datastrings.h"
#include "data/pendingchanges.h"
#include "data/prompt.h"
#include "data/tableregistry.h"
#include "data/traceline.h"
#include "diagnostics/ibsrvunit.h"
#include "diagnostics/windows/form_connectionmalfunction.h"
#include "inventory/windows/form_plantinventory.h"
#include "orders/windows/form_order.h"
#include "inventory/windows/form_plantinventorypromote.h"
#include "inventory/windows/form_plantinventoryshrink.h"
#include "parties/windows/form_customer.h"
#include "parties/windows/form_vendor.h"
#include "platform/core/exception.h"
#include "plants/windows/form_plant.h"
#include "pricing/windows/form_plantprice.h"
#include "propagation/windows/form_plantsource.h"
#include "propagation/windows/form_plantsourcedetail.h"
#include "propagation/windows/form_plantsourcedetailgraduate.h"
#include "reports/windows/form_reportplantsummary.h"
#include "reports/windows/form_reportselectcustomerlist.h"
#include "reports/windows/form_reportselectmailinglabels.h"
#include "reports/windows/form_reportselectplantinglist.h"
#include "settings/windows/form_preferences.h"
#include "ui/windows/commonformplacement.h"
#include "ui/windows/commonpopupdisplay.h"
#include "utilities/windows/form_backupandrestore.h"
#include "utilities/windows/form_checkforupdate.h"
#include "utilities/windows/form_demonstration.h"
#include "utilities/windows/form_about.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

#include <memory>

namespace {

// Without a primary screen the result is a default QSize, -1 by -1, which callers can tell apart
// with isValid.
QSize screenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

// Blocks until the window is closed. The owner must not be null: it is the context of the
// connection and is searched for the help action. That search goes by object name, so if the
// action were named differently the help request would do nothing, without an error.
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
    // The two parts are joined as they stand, so the separator has to come from one of them.
    const QString contents = helpFolder + DataStrings::HelpContentsPage();
    // Tested first so that a missing page gets its own message, naming the folder. The later error
    // names the page and covers a page that exists but that the desktop refuses to open. A
    // directory of that name counts as missing too.
    if (!QFileInfo(contents).isFile())
        throw core::Exception(AppStrings::HelpNotFound().arg(helpFolder));
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(contents)))
        throw core::Exception(DataStrings::HelpPageNotShown().arg(contents));
}

// Turns a null global into an error with a readable text. Callers fetch the reference anew on each
// call and do not keep it, because the module may be gone by the next one.
TDataModule_Database &database()
{
    if (!DataModule_Database)
        throw core::Exception(QStringLiteral("The database module does not exist"));
    return *DataModule_Database;
}

TDataModule_BRIEFCASECONTAINER &briefcaseContainer()
{
    if (!DataModule_BRIEFCASECONTAINER)
        throw core::Exception(QStringLiteral("The briefcase container module does not exist"));
    return *DataModule_BRIEFCASECONTAINER;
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
        // Without a screen the parameters keep their initial values and are still passed on. The
        // resolution is rounded to a whole number, so 95.6 becomes 96.
        if (screen) {
            parameters.width = screen->size().width();
            parameters.height = screen->size().height();
            parameters.pixelsPerInch = qRound(screen->logicalDotsPerInch());
        }
        APPSTARTACTIVITY::DisplaySystemParameters(QCoreApplication::applicationFilePath(), helpFile, parameters);
    };
    s.CheckScreenParameters = [] {
        const QSize size = screenSize();
        // With no screen the size is -1 by -1, so the check is skipped instead of being given
        // negative measures.
        if (size.isValid())
            APPSTARTACTIVITY::CheckScreenParameters(size.width(), size.height());
    };
    s.SetConnectionParameters = [](const QString &databaseFileName) {
        TDataModule_Database &db = database();
        // Must come first: the location below is read back from the connection, not taken from the
        // argument, and would otherwise be the one of the earlier parameters.
        db.SetConnectionParameters(databaseFileName);
        // The server tests that explain a failed connection look at the
        // server this connection names.
        IBSrvUnit::Environment().DatabaseLocation = db.SQLConnection_Application.ParamValue(DataStrings::ParamDatabase());
    };
    s.SetDataStoreConnection = [] {
        TDataModule_BRIEFCASECONTAINER &container = briefcaseContainer();
        // Both probes are put in place before the decision starts, and again on each call, so a
        // container created anew gets them too.
        container.InterBaseInstalled = [] { return IBSrvUnit::InterbaseInstalled(); };
        container.InterBaseRunning = [] { return IBSrvUnit::InterbaseRunning(); };
        return container.SetDataStoreConnection();
    };
    s.GetPhysicalSizesForTableCreation = [] { briefcaseContainer().SetPhysicalSizeVariables(); };
    s.CheckLastDate = [] { APPSTARTACTIVITY::CheckLastDate(); };
    s.CheckDatabaseStructure = [] { APPLICATIONMAINTENANCE::CheckDatabaseStructure(); };

    // Hands out the module's own list, not a copy. The caller must test for null and must not keep
    // the pointer beyond the module's life.
    s.ConnectionMessages = []() -> QStringList * {
        return DataModule_Database ? &DataModule_Database->ConnectionMessages : nullptr;
    };
    s.ConfirmConversion = [](const QString &question) { return Prompt::ConfirmOkCancel(question); };
    s.PopulateServerTables = [] {
        // Emptied before the copying starts, so that what the debug window holds afterwards was
        // written since then.
        ClearDebugWindow();
        briefcaseContainer().LocalDataSetSaveToServer();
    };
    // A missing module is no error here, since there is then no connection to close.
    s.CloseConnection = [] {
        if (DataModule_Database)
            DataModule_Database->SQLConnection_Application.Close();
    };
    s.ShowDemonstrationNotice = [](QWidget *owner) { TForm_Demonstration::Execute(owner); };
    s.ShowConnectionInformation = showConnectionInformation;

    // Returns the function that ends the watching. It is empty when there is no database module,
    // and calling an empty one throws, so the caller must test it first.
    s.WatchConnection = [](std::function<void(bool lost)> watcher) -> std::function<void()> {
        if (!DataModule_Database)
            return {};
        const int id = DataModule_Database->AddConnectionWatcher(std::move(watcher));
        // Keeps only the number of the watcher and looks at the global again, because the module
        // may have been destroyed before the watching is ended.
        return [id] {
            if (DataModule_Database)
                DataModule_Database->RemoveConnectionWatcher(id);
        };
    };
    s.Reconnect = [] {
        if (!database().Reconnect())
            return false;
        // Reached only once the connection is back; after a failed attempt the pending changes are
        // left alone. An error raised here reaches the caller although the connection has already
        // been restored.
        PendingChanges::Apply(TableRegistry::Modules());
        return true;
    };
    // Asks about the same set of modules whose changes Reconnect applies.
    s.ConfirmClose = [] { return PendingChanges::ConfirmDiscard(TableRegistry::Modules()); };

    s.GenerateXMLDataSets = [] { briefcaseContainer().LocalDataSetGenerate(); };
    s.ShowHelpContents = showHelpContents;
    s.Information = [](QWidget *owner, const QString &text) {
        QMessageBox::information(owner, ApplicationGlobal::ApplicationTitle, text);
    };

    // The keys are spelled like the main window's action members and must stay so, as an action
    // without an entry is reported as a window not yet in the program. Action_HelpContents and
    // Action_Exit have none here; the help page has its own entry, ShowHelpContents.
    s.Windows[QStringLiteral("Action_FormPlant")] = [](QWidget *owner) { TForm_Plant::Execute(owner); };
    // The plant window's Source button: the current plant's sources.
    TForm_Plant::RegisterSourceOpener([](QWidget *owner, const QString &latinName, const QString &) {
        // The third text the plant window passes is ignored: sources are chosen by Latin name
        // alone, whereas the price opener below also hands on its category.
        TForm_PlantSource::Execute(owner, latinName);
    });
    // The source window's Detail button: the current source's batches.
    TForm_PlantSource::RegisterDetailOpener([](QWidget *owner, const QString &sourceType, const QString &latinName) {
        TForm_PlantSourceDetail::Execute(owner, sourceType, latinName);
    });
    // The batch window's Graduate button: the current batch's classes.
    TForm_PlantSourceDetail::RegisterGraduateOpener(&TForm_PlantSourceDetailGraduate::Execute);
    // The plant window's Inventory button (and the inventory window's own).
    TForm_PlantInventory::RegisterWithPlantWindow();
    // The inventory window's Promote button.
    TForm_PlantInventoryPromote::RegisterWithInventoryWindow();
    // The inventory window's Shrink button and the count to give back.
    TForm_PlantInventoryShrink::RegisterWithInventoryWindow();
    // The plant window's Price button: the current plant's prices.
    TForm_Plant::RegisterPriceOpener([](QWidget *owner, const QString &latinName, const QString &priceCategory) {
        TForm_PlantPrice::Execute(owner, latinName, priceCategory);
    });
    // Note Pad... and Calendar... of every window's pop-up menu.
    CommonPopupDisplay::RegisterNotesOpener(&TForm_ApplicationNotes::Execute);
    CommonPopupDisplay::RegisterCalendarOpener(&TForm_ApplicationCalendar::Execute);
    s.Windows[QStringLiteral("Action_FormPreferences")] = [](QWidget *owner) { TForm_Preferences::Execute(owner); };
    s.Windows[QStringLiteral("Action_FormCustomer")] = [](QWidget *owner) { TForm_Customer::Execute(owner); };
    // The customer window's Order button: the current customer's orders.
    TForm_Customer::RegisterOrderOpener(&TForm_Order::Execute);
    s.Windows[QStringLiteral("Action_FormVendor")] = [](QWidget *owner) { TForm_Vendor::Execute(owner); };
    // Backup and restore share one window; only the number differs, 0 for this entry and 1 for the
    // next.
    s.Windows[QStringLiteral("Action_FormBackup")] = [](QWidget *owner) { TForm_BackupAndRestore::Execute(owner, 0); };
    s.Windows[QStringLiteral("Action_FormRestore")] = [](QWidget *owner) { TForm_BackupAndRestore::Execute(owner, 1); };
    s.Windows[QStringLiteral("Action_CheckForUpdate")] = [](QWidget *owner) { TForm_CheckForUpdate::Execute(owner); };
    s.Windows[QStringLiteral("Action_HelpAbout")] = [](QWidget *owner) { TForm_About::Execute(owner); };
    s.Windows[QStringLiteral("Action_ReportCustomerList")] = [](QWidget *owner) {
        TForm_ReportSelectCustomerList::Execute(owner);
    };
    s.Windows[QStringLiteral("Action_ReportPlantSummary")] = [](QWidget *owner) { TForm_ReportPlantSummary::Execute(owner); };
    s.Windows[QStringLiteral("Action_ReportPlantingList")] = [](QWidget *owner) {
        TForm_ReportSelectPlantingList::Execute(owner);
    };
    s.Windows[QStringLiteral("Action_ReportMailingLabels")] = [](QWidget *owner) {
        TForm_ReportSelectMailingLabels::Execute(owner);
    };
    // Returned by value, so members can be replaced in one window's table without touching
    // another's. The openers registered above are not part of it and stay as they are.
    return s;
}
