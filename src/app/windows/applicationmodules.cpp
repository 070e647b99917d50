/*
 * Registers the program's global instances with a ModuleCreationList and passes the registration
 * of frame classes on to the windows that own them. No instance is built while the list is filled:
 * each entry stores a factory, which CreateAll runs later in the order written here, and
 * DestroyAll deletes in the reverse order. main calls RegisterFrameClasses first,
 * RegisterWizardFrameClasses once the splash window has been shown, and then AddApplicationModules
 * followed by CreateAll. The position of an entry is therefore its dependency rule: it can use the
 * entries above it, both while it is built and while it is destroyed.
 */
#include "app/windows/applicationmodules.h"

#include "app/datamodule_applicationstartup.h"
#include "app/datamodule_applicationnotes.h"
#include "app/modulecreationlist.h"
#include "app/windows/form_main.h"
#include "diagnostics/datamodule_debug.h"
#include "data/datamodule_applicationfields.h"
#include "data/datamodule_autoincrement.h"
#include "data/datamodule_briefcasecontainer.h"
#include "data/datamodule_database.h"
#include "data/datamodule_sysuse.h"
#include "inventory/datamodule_plantcountremain.h"
#include "inventory/datamodule_plantinventory.h"
#include "inventory/datamodule_plantinventorypromote.h"
#include "inventory/datamodule_plantinventoryshrink.h"
#include "inventory/datamodule_plantinventoryshrinkdelete.h"
#include "orders/datamodule_customerorder.h"
#include "orders/datamodule_customerorderaddress.h"
#include "orders/datamodule_customerorderdetail.h"
#include "parties/datamodule_customer.h"
#include "parties/datamodule_customeraddress.h"
#include "parties/datamodule_vendor.h"
#include "parties/datamodule_vendoraddress.h"
#include "plants/datamodule_plant.h"
#include "plants/datamodule_plantalias.h"
#include "plants/datamodule_plantrequest.h"
#include "pricing/datamodule_plantprice.h"
#include "reports/reportmodule_application.h"
#include "reports/reportmodule_reports.h"
#include "reports/windows/ravepreviewformmodified.h"
#include "pricing/datamodule_plantpricelevel.h"
#include "pricing/datamodule_pricecategory.h"
#include "pricing/datamodule_pricecategorybreak.h"
#include "pricing/datamodule_pricecategorylevel.h"
#include "propagation/datamodule_plantsource.h"
#include "propagation/datamodule_plantsourcedetail.h"
#include "propagation/datamodule_plantsourcedetailgraduate.h"
#include "propagation/datamodule_plantsourcedetailstratify.h"
#include "settings/datamodule_business.h"
#include "settings/datamodule_businessuser.h"
#include "settings/datamodule_customerorderaddressuser.h"
#include "settings/datamodule_customerorderuser.h"
#include "settings/datamodule_customeruser.h"
#include "settings/datamodule_plantproperties.h"
#include "settings/datamodule_plantsourcedetailuser.h"
#include "propagation/windows/form_plantsourcedetail.h"
#include "settings/datamodule_plantsourceuser.h"
#include "settings/datamodule_plantuser.h"
#include "settings/datamodule_productcategory.h"
#include "settings/datamodule_productmakeup.h"
#include "settings/datamodule_vendoruser.h"
#include "utilities/windows/form_backupandrestore.h"
#include "utilities/windows/form_checkforupdate.h"

// AddInstance keeps the address of each pointer, so the pointer must outlive the list, as these
// globals do. The database, start-up and main window entries also have a creation handler, which
// runs straight after construction and before the next entry is built. The debug factory captures
// `arguments` by value because it runs after this function has returned. An entry placed above the
// database one would be built before that module exists and destroyed after it has gone. An entry
// that fails does not stop the later ones, so their code can meet a null pointer. Call this once
// per list, or the second set of factories overwrites the pointers.
void AddApplicationModules(ModuleCreationList &list, const QStringList &arguments)
{
    // Numbers are the creation order; an instance not built yet keeps its
    // place as a comment, so each one is added where it belongs.

    // 1. Its constructor runs DataModule_DebugCreate, which reads "/DEBUG".
    list.AddInstance(QStringLiteral("TDataModule_Debug"), DataModule_Debug,
                     [arguments] { return new TDataModule_Debug(arguments); });
    // 2. The connection and the database services; the table modules need it.
    list.AddInstance(QStringLiteral("TDataModule_Database"), DataModule_Database,
                     [] { return new TDataModule_Database; }, &TDataModule_Database::DataModule_DatabaseCreate);
    // 3.
    list.AddInstance(QStringLiteral("TDataModule_ApplicationStartup"), DataModule_ApplicationStartup,
                     [] { return new TDataModule_ApplicationStartup; },
                     &TDataModule_ApplicationStartup::DataModuleCreate);
    // 4.
    list.AddInstance(QStringLiteral("TDataModule_AUTOINCREMENT"), DataModule_AUTOINCREMENT,
                     [] { return new TDataModule_AUTOINCREMENT; });
    // 5.
    list.AddInstance(QStringLiteral("TDataModule_APPLICATIONNOTES"), DataModule_APPLICATIONNOTES,
                     [] { return new TDataModule_APPLICATIONNOTES; });
    // 6.
    list.AddInstance(QStringLiteral("TDataModule_APPLICATIONFIELDS"), DataModule_APPLICATIONFIELDS,
                     [] { return new TDataModule_APPLICATIONFIELDS; });
    // 7.
    list.AddInstance(QStringLiteral("TDataModule_SYSUSE"), DataModule_SYSUSE,
                     [] { return new TDataModule_SYSUSE; });
    // 8.
    list.AddInstance(QStringLiteral("TDataModule_BRIEFCASECONTAINER"), DataModule_BRIEFCASECONTAINER,
                     [] { return new TDataModule_BRIEFCASECONTAINER; });
    // 9.
    list.AddInstance(QStringLiteral("TDataModule_PLANT"), DataModule_PLANT,
                     [] { return new TDataModule_PLANT; });
    // 10.
    list.AddInstance(QStringLiteral("TDataModule_PLANTCOUNTREMAIN"), DataModule_PLANTCOUNTREMAIN,
                     [] { return new TDataModule_PLANTCOUNTREMAIN; });
    // 11.
    list.AddInstance(QStringLiteral("TDataModule_PLANTUSER"), DataModule_PLANTUSER,
                     [] { return new TDataModule_PLANTUSER; });
    // 12.
    list.AddInstance(QStringLiteral("TDataModule_PLANTALIAS"), DataModule_PLANTALIAS,
                     [] { return new TDataModule_PLANTALIAS; });
    // 13.
    list.AddInstance(QStringLiteral("TDataModule_PLANTPROPERTIES"), DataModule_PLANTPROPERTIES,
                     [] { return new TDataModule_PLANTPROPERTIES; });
    // 14.
    list.AddInstance(QStringLiteral("TDataModule_PLANTSOURCE"), DataModule_PLANTSOURCE,
                     [] { return new TDataModule_PLANTSOURCE; });
    // 15.
    list.AddInstance(QStringLiteral("TDataModule_PLANTSOURCEUSER"), DataModule_PLANTSOURCEUSER,
                     [] { return new TDataModule_PLANTSOURCEUSER; });
    // 16.
    list.AddInstance(QStringLiteral("TDataModule_PLANTSOURCEDETAIL"), DataModule_PLANTSOURCEDETAIL,
                     [] { return new TDataModule_PLANTSOURCEDETAIL; });
    // 17.
    list.AddInstance(QStringLiteral("TDataModule_PLANTSOURCEDETAILUSER"), DataModule_PLANTSOURCEDETAILUSER,
                     [] { return new TDataModule_PLANTSOURCEDETAILUSER; });
    // 18.
    list.AddInstance(QStringLiteral("TDataModule_PLANTSOURCEDETAILSTRATIFY"), DataModule_PLANTSOURCEDETAILSTRATIFY,
                     [] { return new TDataModule_PLANTSOURCEDETAILSTRATIFY; });
    // 19.
    list.AddInstance(QStringLiteral("TDataModule_PLANTSOURCEDETAILGRADUATE"), DataModule_PLANTSOURCEDETAILGRADUATE,
                     [] { return new TDataModule_PLANTSOURCEDETAILGRADUATE; });
    // 20.
    list.AddInstance(QStringLiteral("TDataModule_PLANTINVENTORY"), DataModule_PLANTINVENTORY,
                     [] { return new TDataModule_PLANTINVENTORY; });
    // 21.
    list.AddInstance(QStringLiteral("TDataModule_PLANTINVENTORYPROMOTE"), DataModule_PLANTINVENTORYPROMOTE,
                     [] { return new TDataModule_PLANTINVENTORYPROMOTE; });
    // 22.
    list.AddInstance(QStringLiteral("TDataModule_PLANTINVENTORYSHRINK"), DataModule_PLANTINVENTORYSHRINK,
                     [] { return new TDataModule_PLANTINVENTORYSHRINK; });
    // 23.
    list.AddInstance(QStringLiteral("TDataModule_PLANTPRICE"), DataModule_PLANTPRICE,
                     [] { return new TDataModule_PLANTPRICE; });
    // 24.
    list.AddInstance(QStringLiteral("TDataModule_PLANTPRICELEVEL"), DataModule_PLANTPRICELEVEL,
                     [] { return new TDataModule_PLANTPRICELEVEL; });
    // 25.
    list.AddInstance(QStringLiteral("TDataModule_PLANTREQUEST"), DataModule_PLANTREQUEST,
                     [] { return new TDataModule_PLANTREQUEST; });
    // 26.
    list.AddInstance(QStringLiteral("TDataModule_PRICECATEGORY"), DataModule_PRICECATEGORY,
                     [] { return new TDataModule_PRICECATEGORY; });
    // 27.
    list.AddInstance(QStringLiteral("TDataModule_PRICECATEGORYLEVEL"), DataModule_PRICECATEGORYLEVEL,
                     [] { return new TDataModule_PRICECATEGORYLEVEL; });
    // 28.
    list.AddInstance(QStringLiteral("TDataModule_PRICECATEGORYBREAK"), DataModule_PRICECATEGORYBREAK,
                     [] { return new TDataModule_PRICECATEGORYBREAK; });
    // 29.
    list.AddInstance(QStringLiteral("TDataModule_PRODUCTCATEGORY"), DataModule_PRODUCTCATEGORY,
                     [] { return new TDataModule_PRODUCTCATEGORY; });
    // 30.
    list.AddInstance(QStringLiteral("TDataModule_PRODUCTMAKEUP"), DataModule_PRODUCTMAKEUP,
                     [] { return new TDataModule_PRODUCTMAKEUP; });
    // 31.
    list.AddInstance(QStringLiteral("TDataModule_VENDOR"), DataModule_VENDOR,
                     [] { return new TDataModule_VENDOR; });
    // 32.
    list.AddInstance(QStringLiteral("TDataModule_VENDORUSER"), DataModule_VENDORUSER,
                     [] { return new TDataModule_VENDORUSER; });
    // 33.
    list.AddInstance(QStringLiteral("TDataModule_VENDORADDRESS"), DataModule_VENDORADDRESS,
                     [] { return new TDataModule_VENDORADDRESS; });
    // 34.
    list.AddInstance(QStringLiteral("TDataModule_CUSTOMER"), DataModule_CUSTOMER,
                     [] { return new TDataModule_CUSTOMER; });
    // 35.
    list.AddInstance(QStringLiteral("TDataModule_CUSTOMERUSER"), DataModule_CUSTOMERUSER,
                     [] { return new TDataModule_CUSTOMERUSER; });
    // 36.
    list.AddInstance(QStringLiteral("TDataModule_CUSTOMERADDRESS"), DataModule_CUSTOMERADDRESS,
                     [] { return new TDataModule_CUSTOMERADDRESS; });
    // 37.
    list.AddInstance(QStringLiteral("TDataModule_CUSTOMERORDER"), DataModule_CUSTOMERORDER,
                     [] { return new TDataModule_CUSTOMERORDER; });
    // 38.
    list.AddInstance(QStringLiteral("TDataModule_CUSTOMERORDERADDRESS"), DataModule_CUSTOMERORDERADDRESS,
                     [] { return new TDataModule_CUSTOMERORDERADDRESS; });
    // 39.
    list.AddInstance(QStringLiteral("TDataModule_CUSTOMERORDERADDRESSUSER"), DataModule_CUSTOMERORDERADDRESSUSER,
                     [] { return new TDataModule_CUSTOMERORDERADDRESSUSER; });
    // 40.
    list.AddInstance(QStringLiteral("TDataModule_CUSTOMERORDERDETAIL"), DataModule_CUSTOMERORDERDETAIL,
                     [] { return new TDataModule_CUSTOMERORDERDETAIL; });
    // 41. TDataModule_CUSTOMERORDERDETAILPLANTCOUNT
    // 42. TDataModule_CUSTOMERORDERDETAILPLANTCOUNTREMAIN
    // 43.
    list.AddInstance(QStringLiteral("TDataModule_CUSTOMERORDERUSER"), DataModule_CUSTOMERORDERUSER,
                     [] { return new TDataModule_CUSTOMERORDERUSER; });
    // 44.
    list.AddInstance(QStringLiteral("TDataModule_BUSINESS"), DataModule_BUSINESS,
                     [] { return new TDataModule_BUSINESS; });
    // 45.
    list.AddInstance(QStringLiteral("TDataModule_BUSINESSUSER"), DataModule_BUSINESSUSER,
                     [] { return new TDataModule_BUSINESSUSER; });
    // 46. The report engine holder; its preview override shows the program's
    // preview window.
    // 47. TReportModule_Reports is created for each print; the order
    // window's Print reaches it through SalesOrderPrint.
    list.AddInstance(QStringLiteral("TReportModule_Application"), ReportModule_Application, [] {
        // The two registrations sit inside the factory, so they run at this entry's turn in
        // CreateAll and not while the list is being filled: after the modules above have had their
        // turn and before the main window is built. If either of them throws, no report module is
        // allocated, the error goes to the report and CreateAll moves on to the main window. The
        // entry then does not count as constructed, so DestroyAll passes it by.
        TRavePreviewFormModified::Install();
        // TReportModule_Reports has no entry in this list, so its registration rides on this one.
        // Running ahead of the TForm_Main entry, it is done before the main window exists and
        // before the message loop can deliver a print command. If it throws, the preview override
        // from the line above has already been installed, since nothing in this factory undoes it.
        TReportModule_Reports::RegisterSalesOrderPrint();
        // Comes last, so the module is built only after both registrations have returned.
        // AddInstance stores the result in ReportModule_Application once the constructor is
        // finished, so code running inside that constructor cannot count on the global yet. The
        // list's destroy step deletes the instance and then clears the pointer; in the reverse
        // order this falls after the main window has gone and before the business, order and
        // customer modules go.
        return new TReportModule_Application;
    });
    // 48. The first window, hence the main window.
    list.AddInstance(QStringLiteral("TForm_Main"), Form_Main, [] { return new TForm_Main; },
                     &TForm_Main::FormCreate);
    // 49.
    list.AddInstance(QStringLiteral("TDataModule_PLANTINVENTORYSHRINKDELETE"), DataModule_PLANTINVENTORYSHRINKDELETE,
                     [] { return new TDataModule_PLANTINVENTORYSHRINKDELETE; });
}

// main calls this before the single-instance check, the splash window and the creation of the
// modules, so code reached from here cannot use any instance of the list above. An exception
// leaves this function unhandled; main catches it and reports it, which at this stage means the
// plain error box because the main window has not installed its handler, and start-up then
// continues.
void RegisterFrameClasses()
{
    // In this order, each with RegisterFrameClass<T>("TFrame_..."):
    // the 26 preference pages (settings), TFrame_ApplicationAddress (ui),
    // the four batch-origin frames (propagation).
    TForm_PlantSourceDetail::RegisterFrameClasses();
}

// A separate step from RegisterFrameClasses since main runs it later, after the single-instance
// check, the reading of the installation settings and the showing of the splash window. A start
// that ends at one of the earlier points does not get here. It still comes before the modules are
// added and created, so both wizards have had their registration by the time TForm_Main is built.
void RegisterWizardFrameClasses()
{
    // In this order: the update wizard's six pages, then the backup wizard's
    // three pages (utilities).
    TForm_CheckForUpdate::RegisterFrameClasses();
    // Not reached when the call above throws: main has one try block around both, reports the
    // error and goes on without the backup wizard's registration. The order of the two calls thus
    // decides which wizard is affected by the other's failure.
    TForm_BackupAndRestore::RegisterFrameClasses();
}
