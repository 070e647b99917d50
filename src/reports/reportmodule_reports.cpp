/*
 * Runs the printed sales order, customer list and planting list. Each print opens the data modules
 * it needs, fills reporting copies, creates the report modules under their global pointers and
 * calls RunReport. The steps are given to a ReportRunCleanup together with their undo actions, so
 * their order matters: a report module needs its copies filled before it is created and kept until
 * it is freed. Some copies belong to this class, others to the data modules, where the prints
 * share them.
 */
#include "reports/reportmodule_reports.h"

#include "data/datamodule_database.h"
#include "data/prompt.h"
#include "data/workscopes.h"
#include "diagnostics/traceroutine.h"
#include "orders/datamodule_customerorder.h"
#include "orders/datamodule_customerorderaddress.h"
#include "orders/datamodule_customerorderdetail.h"
#include "orders/salesorderprint.h"
#include "parties/datamodule_customer.h"
#include "parties/datamodule_customeraddress.h"
#include "platform/dataset/field.h"
#include "reports/reportmodule_application.h"
#include "reports/reportmodule_business.h"
#include "reports/reportmodule_customer.h"
#include "reports/reportmodule_customerorder.h"
#include "reports/reportmodule_plantinglist.h"
#include "reports/reportsstrings.h"
#include "settings/datamodule_business.h"
#include "settings/datamodule_businessuser.h"
#include "settings/datamodule_customerorderaddressuser.h"
#include "settings/datamodule_customeruser.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMap>

#include <memory>

namespace {

QString traceName(const char *routine)
{
    return QStringLiteral("TReportModule_Reports.") + QLatin1String(routine);
}

// A report module created for the run and freed again, with its global
// instance pointer set meanwhile.
template <typename T>
void createModule(ReportRunCleanup &run, T *&global, const SalesOrderSources &sources)
{
    // The undo action holds the global pointer but not the sources, which are a local of the
    // caller declared after run and so are gone before it.
    run.Step([&global, &sources] { global = new T(sources); },
             [&global] {
                 delete global;
                 global = nullptr;
             });
}

// The module's dataset is open for the run (opened now when it was closed,
// closed again at the end).
void keepOpen(ReportRunCleanup &run, TTableModule &module)
{
    // Both actions share this holder, which outlives the function; resetting it destroys the scope
    // that keeps the dataset open.
    auto scope = std::make_shared<std::unique_ptr<OpenForWorkScope>>();
    run.Step([scope, &module] { *scope = std::make_unique<OpenForWorkScope>(module); }, [scope] { scope->reset(); });
}

void locate(dataset::ClientDataSet &rows, const QString &field, int key, const QString &what)
{
    // A dataset already on the wanted row is not moved. The test for rows keeps an empty dataset
    // from passing for a match.
    if (rows.fieldByName(field)->asInteger() == key && !rows.isEmpty())
        return;
    if (!rows.locate(field, key))
        throw core::Exception(QStringLiteral("The %1 %2 to print is not stored.").arg(what).arg(key));
}

// The business row and its user fields, copied for the report and emptied
// after it.
void fillBusinessCopies(ReportRunCleanup &run, TDataModule_Database &database, dataset::ClientDataSet &businessCopy)
{
    run.Step([&] { database.ReportProxyClone(DataModule_BUSINESS->ClientDataSet(), businessCopy); },
             [&] { database.RemovekbmProxyStructure(businessCopy); });
    run.Step([] { DataModule_BUSINESSUSER->PopulateReportingProxy(); },
             [] { DataModule_BUSINESSUSER->EmptyReportingProxy(); });
}

} // namespace

TReportModule_Reports::TReportModule_Reports()
    : kbmMemTable_BusinessRpt(QStringLiteral("kbmMemTable_BusinessRpt")),
      kbmMemTable_CustomerOrderRpt(QStringLiteral("kbmMemTable_CustomerOrderRpt")),
      ClientDataSet_CustomerOrderDetailRpt(QStringLiteral("ClientDataSet_CustomerOrderDetailRpt"))
{
}

TReportModule_Reports::~TReportModule_Reports() = default;

void TReportModule_Reports::RegisterSalesOrderPrint()
{
    // Lets the order code print through SalesOrderPrint. Each call has a TReportModule_Reports of
    // its own, so the copies that class owns start out new.
    SalesOrderPrint::Register([](int customerKey, int orderKey) {
        TReportModule_Reports reports;
        reports.PrintSalesOrder(customerKey, orderKey);
    });
}

namespace {

// The header the business profile asks for: its printout option (its name
// and address where none is chosen) and, for a graphics file header, the
// picture, or none with a message when the file cannot be read: the order
// prints all the same.
QMap<QString, QString> LetterheadParameters(const dataset::ClientDataSet &business)
{
    // Gives an empty text when the business dataset is closed or has no row, which leads to the
    // default option below.
    const auto text = [&business](const QString &field) {
        return business.isActive() && !business.isEmpty() ? business.fieldByName(field)->asString().trimmed()
                                                          : QString();
    };
    QString option = text(QStringLiteral("business_option_printout"));
    // Case is ignored in the stored option, and the constant's own spelling is passed on. An
    // unknown or empty option becomes PrintoutUseInformation.
    if (option.compare(ReportsStrings::PrintoutGraphicsHeader(), Qt::CaseInsensitive) == 0)
        option = ReportsStrings::PrintoutGraphicsHeader();
    else if (option.compare(ReportsStrings::PrintoutOwnLetterhead(), Qt::CaseInsensitive) == 0)
        option = ReportsStrings::PrintoutOwnLetterhead();
    else
        option = ReportsStrings::PrintoutUseInformation();
    QString picture;
    if (option == ReportsStrings::PrintoutGraphicsHeader()) {
        const QString file = text(TDataModule_BUSINESS::GraphicFileField());
        QString problem;
        if (file.isEmpty()) {
            problem = ReportsStrings::LetterheadPictureNotChosen();
        } else {
            // The picture is decoded, not just looked for, so a damaged file or an unknown format
            // is found here and not while printing.
            QImageReader reader(file);
            if (reader.read().isNull())
                problem = reader.errorString();
            else
                picture = QFileInfo(file).absoluteFilePath();
        }
        if (!problem.isEmpty())
            Prompt::Warning(ReportsStrings::LetterheadPictureUnusable().arg(file, problem));
    }
    // The picture is empty for the other options and for an unusable file; in the latter case the
    // option still says graphics header.
    return {{ReportsStrings::ParameterLetterhead(), option}, {ReportsStrings::ParameterLetterheadPicture(), picture}};
}

} // namespace

void TReportModule_Reports::PrintSalesOrder(int customerKey, int orderKey)
{
    diagnostics::TraceRoutine t(traceName("PrintSalesOrder"));
    TDataModule_Database &database = DataModule_CUSTOMER->Database();
    ReportRunCleanup run;

    // The printed order becomes the current order of the current customer.
    keepOpen(run, *DataModule_BUSINESS);
    keepOpen(run, *DataModule_CUSTOMER);
    // The customer is found first, because the datasets opened next follow the current customer.
    locate(DataModule_CUSTOMER->ClientDataSet(), QStringLiteral("cstmr_key"), customerKey, QStringLiteral("customer"));
    keepOpen(run, *DataModule_CUSTOMERADDRESS);
    keepOpen(run, *DataModule_CUSTOMERORDER);
    // Needed before the copy below, which takes the order dataset's current row.
    locate(DataModule_CUSTOMERORDER->ClientDataSet(), QStringLiteral("cstmr_ord_key"), orderKey, QStringLiteral("order"));
    keepOpen(run, *DataModule_CUSTOMERORDERDETAIL);

    // 1. The reporting copies, the order-line cursor, the order's shipping rows.
    fillBusinessCopies(run, database, kbmMemTable_BusinessRpt);
    run.Step([] { DataModule_CUSTOMER->PopulateReportingProxy(TDataModule_CUSTOMER::WriteRptRecordSingle); },
             [] { DataModule_CUSTOMER->EmptyReportingProxy(); });
    run.Step([] { DataModule_CUSTOMERUSER->PopulateReportingProxy(); },
             [] { DataModule_CUSTOMERUSER->EmptyReportingProxy(); });
    run.Step([] { DataModule_CUSTOMERADDRESS->PopulateReportingProxy(); },
             [] { DataModule_CUSTOMERADDRESS->EmptyReportingProxy(); });
    run.Step(
        [&] {
            dataset::ClientDataSet &order = DataModule_CUSTOMERORDER->ClientDataSet();
            database.CreateIdenticalkbmProxyStructure(kbmMemTable_CustomerOrderRpt, order);
            if (!kbmMemTable_CustomerOrderRpt.isActive())
                kbmMemTable_CustomerOrderRpt.open();
            // Only the current order is copied, as a single row; values are carried over by field
            // name, so the order of the columns does not matter.
            kbmMemTable_CustomerOrderRpt.append();
            for (const auto &field : order.fields())
                kbmMemTable_CustomerOrderRpt.fieldByName(field->fieldName())->setValue(field->value());
            kbmMemTable_CustomerOrderRpt.post();
            kbmMemTable_CustomerOrderRpt.first();
        },
        [&] { database.RemovekbmProxyStructure(kbmMemTable_CustomerOrderRpt); });
    run.Step(
        [&] {
            // A cursor of its own over the order lines, so the report can move through them
            // without moving the live dataset. The clone also holds the lines of other orders; the
            // detail module picks the printed order's by the keys in the order copy, so that copy
            // has to be filled by then.
            ClientDataSet_CustomerOrderDetailRpt.cloneCursor(DataModule_CUSTOMERORDERDETAIL->ClientDataSet(), true);
            ClientDataSet_CustomerOrderDetailRpt.first();
        },
        [&] { ClientDataSet_CustomerOrderDetailRpt.close(); });
    // Left open when the order window has them open.
    keepOpen(run, *DataModule_CUSTOMERORDERADDRESS);
    // The order's address and its user fields are reported from the live datasets and not from
    // copies, so both have to stay open until the report modules are freed.
    keepOpen(run, *DataModule_CUSTOMERORDERADDRESSUSER);

    // 2. The report modules, in this order; freed in the reverse order.
    SalesOrderSources sources;
    // The sources are plain pointers and own nothing; what they point to has to last until the
    // modules created below are freed.
    sources.business = &kbmMemTable_BusinessRpt;
    sources.businessUser = &DataModule_BUSINESSUSER->ReportingProxy();
    sources.customer = &DataModule_CUSTOMER->kbmMemTable_CustomerRpt;
    sources.customerUser = &DataModule_CUSTOMERUSER->ReportingProxy();
    sources.customerAddress = &DataModule_CUSTOMERADDRESS->kbmMemTable_CustomerAddressRpt;
    sources.order = &kbmMemTable_CustomerOrderRpt;
    sources.orderLines = &ClientDataSet_CustomerOrderDetailRpt;
    sources.orderAddress = &DataModule_CUSTOMERORDERADDRESS->ClientDataSet();
    sources.orderAddressUser = &DataModule_CUSTOMERORDERADDRESSUSER->ClientDataSet();
    createModule(run, ReportModule_BUSINESS, sources);
    createModule(run, ReportModule_BUSINESSUSER, sources);
    createModule(run, ReportModule_CUSTOMER, sources);
    createModule(run, ReportModule_CUSTOMERUSER, sources);
    createModule(run, ReportModule_CUSTOMERADDRESS, sources);
    createModule(run, ReportModule_CUSTOMERORDER, sources);
    createModule(run, ReportModule_CUSTOMERORDERDETAIL, sources);

    // 3 and 4.
    ReportModule_Application->RunReport(ReportsStrings::ReportSalesOrder(), ReportsStrings::TitleSalesOrder(), true,
                                        LetterheadParameters(DataModule_BUSINESS->ClientDataSet()));
    // 5.
    run.Finish();
}

void TReportModule_Reports::PrintCustomerList(const QList<int> &customerKeys)
{
    diagnostics::TraceRoutine t(traceName("PrintCustomerList"));
    TDataModule_Database &database = DataModule_CUSTOMER->Database();
    ReportRunCleanup run;
    keepOpen(run, *DataModule_BUSINESS);
    keepOpen(run, *DataModule_CUSTOMER);
    keepOpen(run, *DataModule_CUSTOMERADDRESS);
    keepOpen(run, *DataModule_CUSTOMERUSER);

    fillBusinessCopies(run, database, kbmMemTable_BusinessRpt);
    // The chosen customers, each followed by its addresses and user fields
    // (the detail datasets show the current customer's rows).
    dataset::ClientDataSet &customerCopy = DataModule_CUSTOMER->kbmMemTable_CustomerRpt;
    // These copies belong to the data modules and are the ones PrintSalesOrder uses as well, so
    // the run has to empty them when it ends.
    dataset::ClientDataSet &addressCopy = DataModule_CUSTOMERADDRESS->kbmMemTable_CustomerAddressRpt;
    dataset::ClientDataSet &userCopy = DataModule_CUSTOMERUSER->ReportingProxy();
    run.Step(
        [&] {
            dataset::ClientDataSet &customers = DataModule_CUSTOMER->ClientDataSet();
            // The structures are made once, before the loop, so that rows of several customers add
            // up in the same three copies.
            database.CreateIdenticalkbmProxyStructure(customerCopy, customers);
            database.CreateIdenticalkbmProxyStructure(addressCopy, DataModule_CUSTOMERADDRESS->ClientDataSet());
            database.CreateIdenticalkbmProxyStructure(userCopy, DataModule_CUSTOMERUSER->ClientDataSet());
            for (const int key : customerKeys) {
                // Moves the live customer dataset, and with it the address and user field details
                // copied below. An unknown key throws and nothing is printed; a key given twice is
                // copied twice.
                locate(customers, QStringLiteral("cstmr_key"), key, QStringLiteral("customer"));
                customerCopy.append();
                for (const auto &field : customers.fields())
                    customerCopy.fieldByName(field->fieldName())->setValue(field->value());
                customerCopy.post();
                // Adds the current customer's rows to those already there: keys 7 and 9 leave the
                // addresses of 7 followed by those of 9.
                database.WriteRptRecords(DataModule_CUSTOMERADDRESS->ClientDataSet(), addressCopy);
                database.WriteRptRecords(DataModule_CUSTOMERUSER->ClientDataSet(), userCopy);
            }
            for (dataset::ClientDataSet *copy : {&customerCopy, &addressCopy, &userCopy})
                copy->first();
        },
        [] {
            DataModule_CUSTOMERUSER->EmptyReportingProxy();
            DataModule_CUSTOMERADDRESS->EmptyReportingProxy();
            DataModule_CUSTOMER->EmptyReportingProxy();
        });

    SalesOrderSources sources;
    sources.business = &kbmMemTable_BusinessRpt;
    sources.businessUser = &DataModule_BUSINESSUSER->ReportingProxy();
    sources.customer = &customerCopy;
    sources.customerUser = &userCopy;
    sources.customerAddress = &addressCopy;
    createModule(run, ReportModule_BUSINESS, sources);
    createModule(run, ReportModule_BUSINESSUSER, sources);
    createModule(run, ReportModule_CUSTOMER, sources);
    createModule(run, ReportModule_CUSTOMERUSER, sources);
    createModule(run, ReportModule_CUSTOMERADDRESS, sources);

    ReportModule_Application->RunReport(ReportsStrings::ReportCustomerList(), ReportsStrings::TitleCustomerList(), true);
    // Comes after RunReport, because the undo actions free the modules and empty the copies the
    // report reads.
    run.Finish();
}

// Shows the caller's table itself, not a copy, so output has to stay alive until the module that
// views it is freed.
void TReportModule_Reports::PrintPlantingList(dataset::ClientDataSet &output)
{
    diagnostics::TraceRoutine t(traceName("PrintPlantingList"));
    TDataModule_Database &database = DataModule_BUSINESS->Database();
    ReportRunCleanup run;
    keepOpen(run, *DataModule_BUSINESS);
    fillBusinessCopies(run, database, kbmMemTable_BusinessRpt);
    SalesOrderSources sources;
    sources.business = &kbmMemTable_BusinessRpt;
    sources.businessUser = &DataModule_BUSINESSUSER->ReportingProxy();
    createModule(run, ReportModule_BUSINESS, sources);
    createModule(run, ReportModule_BUSINESSUSER, sources);
    // Written out because this module is created from the output table and not from the sources
    // createModule passes.
    run.Step([&output] { ReportModule_PlantingList = new TReportModule_PlantingList(output); },
             [] {
                 delete ReportModule_PlantingList;
                 ReportModule_PlantingList = nullptr;
             });
    // Moves the caller's own cursor, as there is no copy to rewind.
    output.first();
    ReportModule_Application->RunReport(ReportsStrings::ReportPlantingList(), ReportsStrings::TitlePlantingList(), true);
    run.Finish();
}
