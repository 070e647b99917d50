#include "app/windows/applicationmodules.h"

#include "app/datamodule_applicationstartup.h"
#include "app/modulecreationlist.h"
#include "app/windows/form_main.h"
#include "diagnostics/datamodule_debug.h"

void AddApplicationModules(ModuleCreationList &list, const QStringList &arguments)
{
    // Numbers are the creation order; an instance not built yet keeps its
    // place as a comment, so each one is added where it belongs.

    // 1. Its constructor runs DataModule_DebugCreate, which reads "/DEBUG".
    list.AddInstance(QStringLiteral("TDataModule_Debug"), DataModule_Debug,
                     [arguments] { return new TDataModule_Debug(arguments); });
    // 2. TDataModule_Database
    // 3.
    list.AddInstance(QStringLiteral("TDataModule_ApplicationStartup"), DataModule_ApplicationStartup,
                     [] { return new TDataModule_ApplicationStartup; },
                     &TDataModule_ApplicationStartup::DataModuleCreate);
    // 4. TDataModule_AUTOINCREMENT
    // 5. TDataModule_APPLICATIONNOTES
    // 6. TDataModule_APPLICATIONFIELDS
    // 7. TDataModule_SYSUSE
    // 8. TDataModule_BRIEFCASECONTAINER
    // 9. TDataModule_PLANT
    // 10. TDataModule_PLANTCOUNTREMAIN
    // 11. TDataModule_PLANTUSER
    // 12. TDataModule_PLANTALIAS
    // 13. TDataModule_PLANTPROPERTIES
    // 14. TDataModule_PLANTSOURCE
    // 15. TDataModule_PLANTSOURCEUSER
    // 16. TDataModule_PLANTSOURCEDETAIL
    // 17. TDataModule_PLANTSOURCEDETAILUSER
    // 18. TDataModule_PLANTSOURCEDETAILSTRATIFY
    // 19. TDataModule_PLANTSOURCEDETAILGRADUATE
    // 20. TDataModule_PLANTINVENTORY
    // 21. TDataModule_PLANTINVENTORYPROMOTE
    // 22. TDataModule_PLANTINVENTORYSHRINK
    // 23. TDataModule_PLANTPRICE
    // 24. TDataModule_PLANTPRICELEVEL
    // 25. TDataModule_PLANTREQUEST
    // 26. TDataModule_PRICECATEGORY
    // 27. TDataModule_PRICECATEGORYLEVEL
    // 28. TDataModule_PRICECATEGORYBREAK
    // 29. TDataModule_PRODUCTCATEGORY
    // 30. TDataModule_PRODUCTMAKEUP
    // 31. TDataModule_VENDOR
    // 32. TDataModule_VENDORUSER
    // 33. TDataModule_VENDORADDRESS
    // 34. TDataModule_CUSTOMER
    // 35. TDataModule_CUSTOMERUSER
    // 36. TDataModule_CUSTOMERADDRESS
    // 37. TDataModule_CUSTOMERORDER
    // 38. TDataModule_CUSTOMERORDERADDRESS
    // 39. TDataModule_CUSTOMERORDERADDRESSUSER
    // 40. TDataModule_CUSTOMERORDERDETAIL
    // 41. TDataModule_CUSTOMERORDERDETAILPLANTCOUNT
    // 42. TDataModule_CUSTOMERORDERDETAILPLANTCOUNTREMAIN
    // 43. TDataModule_CUSTOMERORDERUSER
    // 44. TDataModule_BUSINESS
    // 45. TDataModule_BUSINESSUSER
    // 46. TReportModule_Application
    // 47. TReportModule_Reports
    // 48. The first window, hence the main window.
    list.AddInstance(QStringLiteral("TForm_Main"), Form_Main, [] { return new TForm_Main; },
                     &TForm_Main::FormCreate);
    // 49. TDataModule_PLANTINVENTORYSHRINKDELETE
}

void RegisterFrameClasses()
{
    // In this order, each with RegisterFrameClass<T>("TFrame_..."):
    // the 26 preference pages (settings), TFrame_ApplicationAddress (ui),
    // the four batch-origin frames (propagation).
}

void RegisterWizardFrameClasses()
{
    // In this order: the update wizard's six pages, then the backup wizard's
    // three pages (utilities).
}
