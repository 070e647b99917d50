#include "settings/datamodule_customeruser.h"

#include "global/applicationglobal.h"
#include "diagnostics/traceroutine.h"
#include "settings/settingsstrings.h"

TDataModule_CUSTOMERUSER *DataModule_CUSTOMERUSER = nullptr;

TDataModule_CUSTOMERUSER::TDataModule_CUSTOMERUSER()
    : TUserFieldModule({.table = QStringLiteral("CUSTOMER_USER"),
                        .masterTable = QStringLiteral("CUSTOMER"),
                        .masterFields = QStringLiteral("cstmr_key"),
                        .nameColumn = QStringLiteral("cstmr_user_id_key"),
                        .valueColumn = QStringLiteral("cstmr_user_value_key"),
                        .section = QStringLiteral("UserCustomer"),
                        .screenCode = ApplicationGlobal::ScreenCodeCustomer,
                        .indexFields = QStringLiteral("cstmr_key"),
                        .nameWidth = 18,
                        .valueWidth = 24,
                        .reportingCopy = true})
{
}

bool TDataModule_CUSTOMERUSER::DataSetOpen()
{
    return OpenTable();
}

void TDataModule_CUSTOMERUSER::DataSetClose()
{
    CloseTable();
    CloseProxy();
}

QString TDataModule_CUSTOMERUSER::SearchForPricing()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SearchForPricing")));
    QString pricing;
    // Without a current customer the table would show every customer's rows.
    if (!MasterHasRecord())
        return pricing;
    dataset::ClientDataSet &table = ClientDataSet();
    const bool wasOpen = table.isActive();
    if (!wasOpen)
        OpenTableOnly();
    try {
        // A second cursor over the customer's rows: the table's own
        // position and its grid stay as they are.
        dataset::ClientDataSet rows(table.name());
        rows.cloneCursor(table);
        for (rows.first(); !rows.eof(); rows.next()) {
            const QString name = StoredName(rows).toUpper();
            if (name != SettingsStrings::PricingName() && name != SettingsStrings::DiscountName())
                continue;
            // Every configured name is stored, filled in or not: a blank
            // value names no price level and must not hide one that does.
            const QString value = StoredValue(rows);
            if (!value.trimmed().isEmpty())
                pricing = value;
        }
    } catch (...) {
        if (!wasOpen)
            CloseTable();
        throw;
    }
    if (!wasOpen)
        CloseTable();
    return pricing;
}
