/*
 * Sets up the user-field base class for CUSTOMER_ORDER_ADDRESS_USER, whose rows belong to an order
 * through cstmr_key and cstmr_ord_key together. Edits and inserts in the copy both end in
 * ApplyAvailable, which tells the window that there is something to apply.
 */
#include "settings/datamodule_customerorderaddressuser.h"

#include "global/applicationglobal.h"

TDataModule_CUSTOMERORDERADDRESSUSER *DataModule_CUSTOMERORDERADDRESSUSER = nullptr;

// Despite its ending, cstmr_ord_add_user_value_key is the value column.
TDataModule_CUSTOMERORDERADDRESSUSER::TDataModule_CUSTOMERORDERADDRESSUSER()
    : TUserFieldModule({.table = QStringLiteral("CUSTOMER_ORDER_ADDRESS_USER"),
                        .masterTable = QStringLiteral("CUSTOMER_ORDER"),
                        .masterFields = QStringLiteral("cstmr_key;cstmr_ord_key"),
                        .nameColumn = QStringLiteral("cstmr_ord_add_user_id_key"),
                        .valueColumn = QStringLiteral("cstmr_ord_add_user_value_key"),
                        .section = QStringLiteral("UserCustomerOrderAddress"),
                        .screenCode = ApplicationGlobal::ScreenCodeAlternateShipping,
                        .indexFields = QStringLiteral("cstmr_key;cstmr_ord_key;cstmr_ord_add_user_id_key"),
                        .nameWidth = 24,
                        .valueWidth = 28,
                        .appendRows = true,
                        .cancelPendingOnClose = true})
{
}

void TDataModule_CUSTOMERORDERADDRESSUSER::ApplyAvailable()
{
    // The function is empty while no window has set it, and calling an empty std::function would
    // throw.
    if (EnableApplyButton)
        EnableApplyButton();
}
