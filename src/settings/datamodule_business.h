#pragma once

#include "data/tablemodule.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"

// The nursery's own business profile: one row of BUSINESS, created once
// and edited afterwards (never deleted from the program), with its
// user-defined fields in BUSINESS_USER. The Preferences window's business
// page edits it and registers as the module's window while it shows; the
// name is required and stored trimmed, a new row takes its key from the
// counter "BUSINESS", and the user fields are written back after a post the
// store took.
class TDataModule_BUSINESS : public TTableModule {
public:
    TDataModule_BUSINESS();

    dataset::FirebirdProvider &DataSetProvider_Business;
    dataset::ClientDataSet &ClientDataSet_Business;
    dataset::DataSource &DataSource_Business;

    static QString NameField() { return QStringLiteral("business_name"); }
    static QString GraphicFileField() { return QStringLiteral("business_graphic_filename"); }
    static QStringList AddressFields();

    // Set and cleared by the Preferences window's navigator: a row that
    // enters edit or insert meanwhile gives the name the focus.
    bool FocusFlag = false;

    // The business page shows the table now.
    bool EvaluateApplicationState() const { return m_window != nullptr; }
    // The name's edit takes the focus on the business page.
    void FieldSetFocus();
    // Puts a browsing row into edit, then stores the file name.
    void SetGraphicFileName(const QString &fileName);

    // The reporting copy of a print: every business row with every column,
    // read from the store (the table is opened for it and closed again).
    dataset::ClientDataSet kbmMemTable_BusinessRpt;
    dataset::DataSource DataSource_BusinessRpt;
    void PopulateReportingProxy();
    void EmptyReportingProxy();

protected:
    void ShowGridColumns(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterInsert(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterEdit(dataset::ClientDataSet &dataSet) override;
    void ClientDataSetAfterPost(dataset::ClientDataSet &dataSet) override;
    void SettleDependentCopies(dataset::ClientDataSet &dataSet) override;
    void WriteDependentCopies(dataset::ClientDataSet &dataSet) override;
    void CancelDependentCopies(dataset::ClientDataSet &dataSet) override;
    void RefillDependentCopies(dataset::ClientDataSet &dataSet) override;
};

// The program's one instance, created at start-up.
extern TDataModule_BUSINESS *DataModule_BUSINESS;
