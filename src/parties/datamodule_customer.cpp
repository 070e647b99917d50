#include "parties/datamodule_customer.h"

#include "app/global/applicationglobal.h"

TDataModule_CUSTOMER *DataModule_CUSTOMER = nullptr;

TDataModule_CUSTOMER::TDataModule_CUSTOMER()
    : TTableModule({.table = QStringLiteral("CUSTOMER"),
                    .keyColumn = QStringLiteral("cstmr_key"),
                    .sortColumns = {
                        QStringLiteral("cstmr_key"),
                        QStringLiteral("cstmr_business_name"),
                        QStringLiteral("cstmr_last_name"),
                        QStringLiteral("cstmr_first_name")},
                    .screenCode = ApplicationGlobal::ScreenCodeCustomer,
                    .counter = QStringLiteral("CUSTOMER"),
                    .deleteQuestion = QStringLiteral("Delete Customer?"),
                    .navigateQuestion = QStringLiteral("Do you want to navigate to another customer without posting?"),
                    .duplicateMessage = QStringLiteral("Duplicate name value"),
                    .cascades = {
                        QStringLiteral("CUSTOMER_ADDRESS"),
                        QStringLiteral("CUSTOMER_USER")}})
{
}
