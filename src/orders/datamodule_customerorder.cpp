#include "orders/datamodule_customerorder.h"

#include "app/global/applicationglobal.h"

TDataModule_CUSTOMERORDER *DataModule_CUSTOMERORDER = nullptr;

TDataModule_CUSTOMERORDER::TDataModule_CUSTOMERORDER()
    : TTableModule({.table = QStringLiteral("CUSTOMER_ORDER"),
                    .keyColumn = QStringLiteral("cstmr_ord_key"),
                    .keyFields = QStringLiteral("cstmr_key;cstmr_ord_key"),
                    .screenCode = ApplicationGlobal::ScreenCodeOrder,
                    .counter = QStringLiteral("CUSTOMER_ORDER"),
                    .masterTable = QStringLiteral("CUSTOMER"),
                    .masterFields = QStringLiteral("cstmr_key"),
                    .cascades = {
                        QStringLiteral("CUSTOMER_ORDER_USER"),
                        QStringLiteral("CUSTOMER_ORDER_DETAIL"),
                        QStringLiteral("CUSTOMER_ORDER_ADDRESS"),
                        QStringLiteral("CUSTOMER_ORDER_ADDRESS_USER")}})
{
}
