/*
 * Builds an in-memory pick list of customers at construction when the report id is the customer
 * list's; with another id the table stays undefined and closed. The steps depend on each other:
 * field definitions and indexes come first, the table is created from them, labels and sort order
 * go onto the open fields, then rows are copied from the customer module. The define, decorate and
 * fill steps are static and take the table as an argument, so a table owned elsewhere can pass
 * through them in the same order.
 */
#include "reports/datamodule_reportselection.h"

#include "global/applicationglobal.h"
#include "data/traceline.h"
#include "data/workscopes.h"
#include "diagnostics/traceroutine.h"
#include "parties/datamodule_customer.h"
#include "platform/core/exception.h"
#include "platform/dataset/field.h"

TDataModule_REPORTSELECTION *DataModule_REPORTSELECTION = nullptr;

namespace {

QString traceName(const char *routine)
{
    return QStringLiteral("TDataModule_REPORTSELECTION.") + QLatin1String(routine);
}

// The global widths are read from the data store when it is chosen; before
// that the columns take the widths of the customer table.
int widthOr(int global, int columnWidth)
{
    // Zero or less means the width has not been read yet: a global of 0 gives the business name 61
    // characters, a global of 80 gives it 80.
    return global > 0 ? global : columnWidth;
}

// The order matters: the field definitions and the display settings pick these names by position,
// and the first one gets the unique index.
const char *const Columns[] = {"cstmr_key", "cstmr_business_name", "cstmr_last_name", "cstmr_first_name"};

} // namespace

std::unique_ptr<TDataModule_REPORTSELECTION> TDataModule_REPORTSELECTION::CreateWithExtraParms(int reportId)
{
    TraceLine(QStringLiteral("       RptId = ") + QString::number(reportId));
    return std::make_unique<TDataModule_REPORTSELECTION>(reportId);
}

TDataModule_REPORTSELECTION::TDataModule_REPORTSELECTION(int reportId)
    : RptId(reportId), kbmMemTable_ReportSelection(QStringLiteral("kbmMemTable_ReportSelection")),
      DataSource_ReportSelection(&kbmMemTable_ReportSelection)
{
    DataModuleCreate();
}

TDataModule_REPORTSELECTION::~TDataModule_REPORTSELECTION()
{
    kbmMemTable_ReportSelection.close();
}

void TDataModule_REPORTSELECTION::DataModuleCreate()
{
    if (RptId == CustomerListReport)
        InitializeCustomerList();
}

void TDataModule_REPORTSELECTION::InitializeCustomerList()
{
    diagnostics::TraceRoutine t(traceName("InitializeCustomerList"));
    // Tested before the scope below dereferences the pointer, so a wrong creation order ends in a
    // readable error.
    if (!DataModule_CUSTOMER)
        throw core::Exception(QStringLiteral("The customer module does not exist"));
    OpenForWorkScope open(*DataModule_CUSTOMER);
    BeforeOpenCustomerList(kbmMemTable_ReportSelection);
    kbmMemTable_ReportSelection.createDataSet();
    AfterOpenCustomerList(kbmMemTable_ReportSelection);
    AppendEveryCustomer(kbmMemTable_ReportSelection);
    kbmMemTable_ReportSelection.first();
}

void TDataModule_REPORTSELECTION::BeforeOpenCustomerList(dataset::ClientDataSet &table)
{
    // A second pass would add the same index names again, so a table already tagged is left as it
    // is.
    if (table.tag() == 1)
        return;
    auto &defs = table.fieldDefs();
    defs.clear();
    defs.add(QLatin1String(Columns[0]), dataset::FieldType::Integer, 0, true);
    defs.add(QLatin1String(Columns[1]), dataset::FieldType::String, widthOr(ApplicationGlobal::dbpwNameBusiness, 61));
    defs.add(QLatin1String(Columns[2]), dataset::FieldType::String, widthOr(ApplicationGlobal::dbpwNameLast, 41));
    defs.add(QLatin1String(Columns[3]), dataset::FieldType::String, widthOr(ApplicationGlobal::dbpwNameFirst, 41));
    for (const char *column : Columns) {
        const QString name = QString::fromLatin1(column).toUpper();
        // This compares pointers, not text. It works because the loop variable is copied from the
        // same array, so only the first entry matches.
        const unsigned unique = column == Columns[0] ? dataset::ixUnique : dataset::ixNone;
        // The prefix gives the direction: X1CSTMR_KEY sorts upwards and X-1CSTMR_KEY downwards.
        // The key order is later selected by this spelled-out name.
        table.addIndex(QStringLiteral("X1") + name, QLatin1String(column), unique);
        table.addIndex(QStringLiteral("X-1") + name, QLatin1String(column), unique | dataset::ixDescending);
    }
    table.setTag(1);
}

void TDataModule_REPORTSELECTION::AfterOpenCustomerList(dataset::ClientDataSet &table)
{
    struct Look {
        const char *label;
        int width;
    };
    const Look looks[] = {{"Customer Id", 10}, {"Business Name", 24}, {"Last Name", 18}, {"First Name", 11}};
    for (int i = 0; i < 4; ++i) {
        dataset::Field *field = table.fieldByName(QLatin1String(Columns[i]));
        field->setDisplayLabel(QLatin1String(looks[i].label));
        field->setDisplayWidth(looks[i].width);
    }
    table.setIndexName(QStringLiteral("X1CSTMR_KEY"));
}

void TDataModule_REPORTSELECTION::AppendEveryCustomer(dataset::ClientDataSet &table)
{
    dataset::ClientDataSet &customers = DataModule_CUSTOMER->ClientDataSet();
    // Walks the customer module's own dataset, not a clone, so its cursor moves and the loop ends
    // past its last row.
    for (customers.first(); !customers.eof(); customers.next()) {
        table.append();
        for (const char *column : Columns)
            table.fieldByName(QLatin1String(column))->setValue(customers.fieldByName(QLatin1String(column))->value());
        table.post();
    }
}
