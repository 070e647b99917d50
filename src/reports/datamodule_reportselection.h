#pragma once

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"

// The customers to choose from for a report: one row per customer with its
// key and names, sortable up and down by each column. The customer-list
// window builds one with report id 8110; other ids build nothing.
class TDataModule_REPORTSELECTION {
public:
    static constexpr int CustomerListReport = 8110;

    // Stores the report id (and traces it) before the table is built.
    static std::unique_ptr<TDataModule_REPORTSELECTION> CreateWithExtraParms(int reportId);
    explicit TDataModule_REPORTSELECTION(int reportId);
    ~TDataModule_REPORTSELECTION();   // DataModuleDestroy

    const int RptId;
    dataset::ClientDataSet kbmMemTable_ReportSelection;
    dataset::DataSource DataSource_ReportSelection;

    // Every customer's key, business, last and first name, from the first
    // customer on, sorted by key. The customer dataset is opened for it and
    // closed again when it was closed.
    void InitializeCustomerList();

    // The customer-selection structure on `table` (defined once: the table's
    // tag marks it built), its eight sort indexes, and the labels, widths
    // and key order once it is open. Shared with the mailing labels' own
    // selection table.
    static void BeforeOpenCustomerList(dataset::ClientDataSet &table);
    static void AfterOpenCustomerList(dataset::ClientDataSet &table);
    // Appends every customer of the customer module to the open table.
    static void AppendEveryCustomer(dataset::ClientDataSet &table);

private:
    void DataModuleCreate();
};
extern TDataModule_REPORTSELECTION *DataModule_REPORTSELECTION;
