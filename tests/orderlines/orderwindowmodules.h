#pragma once

#include "global/applicationglobal.h"
#include "orders/datamodule_customerorder.h"
#include "parties/datamodule_customer.h"
#include "plants/datamodule_plant.h"
#include "pricing/datamodule_plantprice.h"
#include "pricing/datamodule_plantpricelevel.h"
#include "pricing/datamodule_pricecategory.h"
#include "pricing/datamodule_pricecategorybreak.h"

namespace orderlinestests {

// The modules the order-line module works with, opened as the order window
// opens them (its window code in front), up to the customer's orders.
inline void OpenOrderWindowModules()
{
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeOrder;
    DataModule_PRICECATEGORY->DataSetOpen();
    DataModule_PRICECATEGORYBREAK->DataSetOpen();
    DataModule_PLANT->DataSetOpen();
    DataModule_PLANTPRICE->DataSetOpen();
    DataModule_PLANTPRICELEVEL->DataSetOpen();
    DataModule_CUSTOMER->DataSetOpen();
    DataModule_CUSTOMERORDER->DataSetOpen();
}

} // namespace orderlinestests
