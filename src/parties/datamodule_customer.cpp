#include "parties/datamodule_customer.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/tablerows.h"
#include "data/workscopes.h"
#include "diagnostics/traceroutine.h"
#include "parties/partiesstrings.h"
#include "platform/dataset/field.h"
#include "settings/datamodule_customeruser.h"


TDataModule_CUSTOMER *DataModule_CUSTOMER = nullptr;

namespace {

QString OrderTable() { return QStringLiteral("CUSTOMER_ORDER"); }

// Appends the source's current row to the copy, field by field of the same
// name.
void AppendCurrentRow(const dataset::ClientDataSet &source, dataset::ClientDataSet &copy)
{
    copy.append();
    for (const auto &field : source.fields())
        copy.fieldByName(field->fieldName())->setValue(field->value());
    copy.post();
}

} // namespace

TDataModule_CUSTOMER::TDataModule_CUSTOMER()
    : TPartyModule({.table = QStringLiteral("CUSTOMER"),
                    .prefix = QStringLiteral("cstmr"),
                    .screenCode = ApplicationGlobal::ScreenCodeCustomer,
                    .counter = QStringLiteral("CUSTOMER"),
                    .idCaption = PartiesStrings::CustomerId(),
                    .deleteQuestion = PartiesStrings::DeleteCustomer(),
                    .navigateQuestion = PartiesStrings::NavigateCustomer(),
                    .foreignKeyWarning = PartiesStrings::CustomerForeignKey(),
                    .userTable = QStringLiteral("CUSTOMER_USER"),
                    .addressTable = QStringLiteral("CUSTOMER_ADDRESS")}),
      kbmMemTable_CustomerRpt(QStringLiteral("kbmMemTable_CustomerRpt")),
      DataSource_CustomerRpt(&kbmMemTable_CustomerRpt)
{
}

QString TDataModule_CUSTOMER::GetCustomerName()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("GetCustomerName")));
    dataset::ClientDataSet &rows = ClientDataSet();
    const QString business = rows.fieldByName(BusinessNameField())->asString();
    if (!business.isEmpty())
        return business;
    return rows.fieldByName(LastNameField())->asString() + PartiesStrings::NameSeparator()
        + rows.fieldByName(FirstNameField())->asString();
}

void TDataModule_CUSTOMER::CheckBeforeDelete(dataset::ClientDataSet &dataSet)
{
    // The server's foreign key refuses the delete of a customer with
    // orders; without the server the orders would be left to no customer,
    // their plants still reserved.
    if (Connected())
        return;
    if (TableRows::Exist(OrderTable(), KeyField(), dataSet.fieldByName(KeyField())->asInteger()))
        RefuseDeleteForForeignKey();
}

void TDataModule_CUSTOMER::SettleUserFieldCopy()
{
    if (DataModule_CUSTOMERUSER)
        DataModule_CUSTOMERUSER->EvaluateProxyState();
}

void TDataModule_CUSTOMER::PopulateReportingProxy(int mode)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateReportingProxy")));
    OpenForWorkScope open(*this);
    dataset::ClientDataSet &rows = ClientDataSet();
    // A copy left filled by an earlier report starts afresh.
    if (!kbmMemTable_CustomerRpt.fieldDefs().isEmpty())
        Database().RemovekbmProxyStructure(kbmMemTable_CustomerRpt);
    Database().CreateIdenticalkbmProxyStructure(kbmMemTable_CustomerRpt, rows);
    if (!kbmMemTable_CustomerRpt.isActive())
        kbmMemTable_CustomerRpt.open();
    if (!rows.isEmpty()) {
        if (mode == WriteRptRecordSingle) {
            AppendCurrentRow(rows, kbmMemTable_CustomerRpt);
        } else {
            // A second cursor, so the list keeps its row and its handlers
            // stay quiet.
            dataset::ClientDataSet cursor;
            cursor.cloneCursor(rows);
            cursor.locate(KeyField(), rows.fieldByName(KeyField())->value());
            for (; !cursor.eof(); cursor.next())
                AppendCurrentRow(cursor, kbmMemTable_CustomerRpt);
        }
    }
    kbmMemTable_CustomerRpt.first();
}

void TDataModule_CUSTOMER::EmptyReportingProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EmptyReportingProxy")));
    Database().RemovekbmProxyStructure(kbmMemTable_CustomerRpt);
}
