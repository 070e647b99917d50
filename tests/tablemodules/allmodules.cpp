/*
 * Builds one instance of each table module listed here and publishes it through the program's
 * global pointer for that module. Each add call does two things: it stores the new object in the
 * global, and it appends a function that deletes the object and sets the global back to null. The
 * destructor runs those functions from the last to the first, so the order of the calls in the
 * constructor fixes the order of teardown too. The object owns the modules, and the globals are
 * valid only while it lives.
 */
#include "allmodules.h"

#include "app/datamodule_applicationnotes.h"
#include "data/datamodule_applicationfields.h"
#include "data/datamodule_autoincrement.h"
#include "data/datamodule_sysuse.h"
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
#include "settings/datamodule_plantsourceuser.h"
#include "settings/datamodule_plantuser.h"
#include "settings/datamodule_productcategory.h"
#include "settings/datamodule_productmakeup.h"
#include "settings/datamodule_vendoruser.h"

namespace tablemodules {

// A global is assigned only after the constructor of its module has returned. While a module is
// being built, the globals of the modules above it are therefore set, but its own and those below
// are not. A new module belongs after every module that its constructor uses.
AllTableModules::AllTableModules()
{
    // The start-up order: masters before their details.
    add<TDataModule_AUTOINCREMENT>(DataModule_AUTOINCREMENT);
    // The type in angle brackets must be exactly the type the global points to, because add binds
    // a reference to the pointer itself.
    add<TDataModule_APPLICATIONNOTES>(DataModule_APPLICATIONNOTES);
    add<TDataModule_APPLICATIONFIELDS>(DataModule_APPLICATIONFIELDS);
    add<TDataModule_SYSUSE>(DataModule_SYSUSE);
    add<TDataModule_PLANT>(DataModule_PLANT);
    add<TDataModule_PLANTUSER>(DataModule_PLANTUSER);
    add<TDataModule_PLANTALIAS>(DataModule_PLANTALIAS);
    add<TDataModule_PLANTPROPERTIES>(DataModule_PLANTPROPERTIES);
    // Teardown takes this group in reverse: graduate, stratify, detail user, detail, source user
    // and last PLANTSOURCE, so the master outlives its details.
    add<TDataModule_PLANTSOURCE>(DataModule_PLANTSOURCE);
    add<TDataModule_PLANTSOURCEUSER>(DataModule_PLANTSOURCEUSER);
    add<TDataModule_PLANTSOURCEDETAIL>(DataModule_PLANTSOURCEDETAIL);
    add<TDataModule_PLANTSOURCEDETAILUSER>(DataModule_PLANTSOURCEDETAILUSER);
    add<TDataModule_PLANTSOURCEDETAILSTRATIFY>(DataModule_PLANTSOURCEDETAILSTRATIFY);
    add<TDataModule_PLANTSOURCEDETAILGRADUATE>(DataModule_PLANTSOURCEDETAILGRADUATE);
    add<TDataModule_PLANTINVENTORY>(DataModule_PLANTINVENTORY);
    add<TDataModule_PLANTINVENTORYPROMOTE>(DataModule_PLANTINVENTORYPROMOTE);
    add<TDataModule_PLANTINVENTORYSHRINK>(DataModule_PLANTINVENTORYSHRINK);
    add<TDataModule_PLANTPRICE>(DataModule_PLANTPRICE);
    add<TDataModule_PLANTPRICELEVEL>(DataModule_PLANTPRICELEVEL);
    add<TDataModule_PLANTREQUEST>(DataModule_PLANTREQUEST);
    add<TDataModule_PRICECATEGORY>(DataModule_PRICECATEGORY);
    add<TDataModule_PRICECATEGORYLEVEL>(DataModule_PRICECATEGORYLEVEL);
    add<TDataModule_PRICECATEGORYBREAK>(DataModule_PRICECATEGORYBREAK);
    add<TDataModule_PRODUCTCATEGORY>(DataModule_PRODUCTCATEGORY);
    add<TDataModule_PRODUCTMAKEUP>(DataModule_PRODUCTMAKEUP);
    add<TDataModule_VENDOR>(DataModule_VENDOR);
    add<TDataModule_VENDORUSER>(DataModule_VENDORUSER);
    add<TDataModule_VENDORADDRESS>(DataModule_VENDORADDRESS);
    add<TDataModule_CUSTOMER>(DataModule_CUSTOMER);
    add<TDataModule_CUSTOMERUSER>(DataModule_CUSTOMERUSER);
    add<TDataModule_CUSTOMERADDRESS>(DataModule_CUSTOMERADDRESS);
    add<TDataModule_CUSTOMERORDER>(DataModule_CUSTOMERORDER);
    add<TDataModule_CUSTOMERORDERADDRESS>(DataModule_CUSTOMERORDERADDRESS);
    add<TDataModule_CUSTOMERORDERADDRESSUSER>(DataModule_CUSTOMERORDERADDRESSUSER);
    add<TDataModule_CUSTOMERORDERDETAIL>(DataModule_CUSTOMERORDERDETAIL);
    add<TDataModule_CUSTOMERORDERUSER>(DataModule_CUSTOMERORDERUSER);
    add<TDataModule_BUSINESS>(DataModule_BUSINESS);
    add<TDataModule_BUSINESSUSER>(DataModule_BUSINESSUSER);
    // As the last entry this module is the first to be deleted, while every other module in the
    // list still exists.
    add<TDataModule_PLANTINVENTORYSHRINKDELETE>(DataModule_PLANTINVENTORYSHRINKDELETE);
}

// The stored functions delete whatever the globals point to at this moment, so nothing else may
// delete these modules or point the globals at other objects before this runs.
AllTableModules::~AllTableModules()
{
    // takeLast removes the entry before the second pair of parentheses calls it, so each function
    // runs once and the loop ends with an empty list.
    while (!m_destroy.isEmpty())
        m_destroy.takeLast()();
}

} // namespace tablemodules
