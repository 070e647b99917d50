/*
 * Describes CUSTOMER_ORDER_USER, the name/value rows under a customer order, to TUserFieldModule,
 * which opens, copies and writes them back. Two rules set it apart from its siblings here: rows
 * are appended rather than inserted, and a pending edit is cancelled when the module closes.
 */
#include "settings/datamodule_customerorderuser.h"

#include "global/applicationglobal.h"
#include "data/traceline.h"
#include "settings/settingsstrings.h"

TDataModule_CUSTOMERORDERUSER *DataModule_CUSTOMERORDERUSER = nullptr;

TDataModule_CUSTOMERORDERUSER::TDataModule_CUSTOMERORDERUSER()
    : TUserFieldModule({.table = QStringLiteral("CUSTOMER_ORDER_USER"),
                        .masterTable = QStringLiteral("CUSTOMER_ORDER"),
                        .masterFields = QStringLiteral("cstmr_key;cstmr_ord_key"),
                        .nameColumn = QStringLiteral("cstmr_ord_user_id_key"),
                        .valueColumn = QStringLiteral("cstmr_ord_user_value_key"),
                        .section = QStringLiteral("UserCustomerOrder"),
                        .screenCode = ApplicationGlobal::ScreenCodeOrder,
                        .indexFields = QStringLiteral("cstmr_key;cstmr_ord_key;cstmr_ord_user_id_key"),
                        .nameWidth = 24,
                        .valueWidth = 28,
                        .appendRows = true,
                        .cancelPendingOnClose = true})
{
}

// ReplaceStoredRows calls this after setting name and value but before the post, so a row that the
// post refuses has been traced already. The closing "<" shows where a value ends, trailing blanks
// included: customer key 12 ends its line with "=>12<".
void TDataModule_CUSTOMERORDERUSER::TraceInsertRow(dataset::ClientDataSet &table)
{
    const QString end = SettingsStrings::OrderLineEnd();
    TraceLine(SettingsStrings::OrderCustomerKeyLine()
              + QString::number(table.fieldByName(QStringLiteral("cstmr_key"))->asInteger()) + end);
    TraceLine(SettingsStrings::OrderKeyLine()
              + QString::number(table.fieldByName(QStringLiteral("cstmr_ord_key"))->asInteger()) + end);
    TraceLine(SettingsStrings::OrderNameLine() + StoredName(table) + end);
    TraceLine(SettingsStrings::OrderValueLine() + StoredValue(table) + end);
}
