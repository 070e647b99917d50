/*
 * Sets up the user-field base class for BUSINESS_USER, whose rows belong to a business through
 * business_key, and decides what happens to a copy row that is still open. TDataModule_BUSINESS
 * calls EvaluateProxyState to settle that row and writes the copy to the table in a separate step.
 */
#include "settings/datamodule_businessuser.h"

#include "global/applicationglobal.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "settings/settingsstrings.h"

TDataModule_BUSINESSUSER *DataModule_BUSINESSUSER = nullptr;

TDataModule_BUSINESSUSER::TDataModule_BUSINESSUSER()
    : TUserFieldModule({.table = QStringLiteral("BUSINESS_USER"),
                        .masterTable = QStringLiteral("BUSINESS"),
                        .masterFields = QStringLiteral("business_key"),
                        .nameColumn = QStringLiteral("business_user_id_key"),
                        .valueColumn = QStringLiteral("business_user_value"),
                        .section = QStringLiteral("UserBusiness"),
                        .screenCode = ApplicationGlobal::ScreenCodePreferences,
                        .indexFields = QStringLiteral("business_key"),
                        .nameWidth = 13,
                        .valueWidth = 17,
                        .reportingCopy = true})
{
}

void TDataModule_BUSINESSUSER::EvaluateProxyState()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EvaluateProxyState")));
    dataset::ClientDataSet &proxy = Proxy();
    // A value still in the grid's open cell editor is part of the row.
    proxy.updateRecord();
    // In a new row "  Red " is posted as "Red", while a value of spaces alone cancels the whole
    // row, its name included.
    if (proxy.state() == dataset::dsInsert) {
        dataset::Field *value = proxy.fieldByName(QStringLiteral("fieldvalue"));
        const QString trimmed = value->asString().trimmed();
        if (trimmed.isEmpty()) {
            proxy.cancel();
        } else {
            value->setAsString(trimmed);
            proxy.post();
        }
    }
    // The state is read again: a row settled above is no longer in insert or edit and passes by.
    // Blank values are not tested here, so a user can empty an existing value.
    if (proxy.state() == dataset::dsEdit)
        proxy.post();
}

void TDataModule_BUSINESSUSER::TraceInsertRow(dataset::ClientDataSet &table)
{
    TraceLine(SettingsStrings::InsertLine() + StoredName(table) + SettingsStrings::ValueSeparator()
              + StoredValue(table));
}
