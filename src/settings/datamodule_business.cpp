/*
 * Describes the BUSINESS table to its base class and adds grid captions, focus on the name, the
 * graphic file name and a reporting copy. The table's user fields live in another module, so the
 * overridden dependent-copy hooks pass the work on to DataModule_BUSINESSUSER: one settles an open
 * copy row, one writes the copy to its table, one cancels an edit and one refills the copy. Each
 * tests the pointer first, so this module also works without the other.
 */
#include "settings/datamodule_business.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/ientitywindow.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/dataset/clientdataset.h"
#include "settings/datamodule_businessuser.h"

TDataModule_BUSINESS *DataModule_BUSINESS = nullptr;

namespace {

constexpr int NameWidth = 34;

} // namespace

// The three public references are bound to objects the base class already holds. They are other
// names for the base's provider, dataset and source, not copies.
TDataModule_BUSINESS::TDataModule_BUSINESS()
    : TTableModule({.table = QStringLiteral("BUSINESS"),
                    .keyColumn = QStringLiteral("business_key"),
                    .screenCode = ApplicationGlobal::ScreenCodePreferences,
                    .counter = QStringLiteral("BUSINESS"),
                    .requiredTexts = {{NameField(), QStringLiteral("Business Name")}},
                    .cascades = {QStringLiteral("BUSINESS_USER")}}),
      DataSetProvider_Business(DataSetProvider()),
      ClientDataSet_Business(ClientDataSet()),
      DataSource_Business(DataSource())
{
    kbmMemTable_BusinessRpt.setName(QStringLiteral("kbmMemTable_BusinessRpt"));
    DataSource_BusinessRpt.setDataSet(&kbmMemTable_BusinessRpt);
}

void TDataModule_BUSINESS::PopulateReportingProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateReportingProxy")));
    // The open stands outside the try block, so a failed open is not followed by a close. Once it
    // has succeeded, DataSetClose runs whether the cloning works or throws, and an error still
    // reaches the caller.
    DataSetOpen();
    try {
        Database().ReportProxyClone(ClientDataSet_Business, kbmMemTable_BusinessRpt);
    } catch (...) {
        DataSetClose();
        throw;
    }
    DataSetClose();
}

void TDataModule_BUSINESS::EmptyReportingProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EmptyReportingProxy")));
    Database().RemovekbmProxyStructure(kbmMemTable_BusinessRpt);
}

QStringList TDataModule_BUSINESS::AddressFields()
{
    return {QStringLiteral("business_address1"), QStringLiteral("business_address2"),
            QStringLiteral("business_city"),     QStringLiteral("business_state"),
            QStringLiteral("business_zip"),      QStringLiteral("business_country")};
}

// The dataset must already have its fields, since they are looked up by name. All eleven listed
// fields get a caption, but only the name is made visible explicitly and given a width here.
void TDataModule_BUSINESS::ShowGridColumns(dataset::ClientDataSet &dataSet)
{
    dataSet.fieldByName(NameField())->setVisible(true);
    const QList<std::pair<QString, QString>> captions = {
        {NameField(), QStringLiteral("Business Name")},
        {QStringLiteral("business_address1"), QStringLiteral("Address Line 1")},
        {QStringLiteral("business_address2"), QStringLiteral("Address Line 2")},
        {QStringLiteral("business_city"), QStringLiteral("Address City")},
        {QStringLiteral("business_state"), QStringLiteral("Address State")},
        {QStringLiteral("business_zip"), QStringLiteral("Address Zip")},
        {QStringLiteral("business_country"), QStringLiteral("Address Country")},
        {GraphicFileField(), QStringLiteral("Graphic Path")},
        {QStringLiteral("business_sales_tax"), QStringLiteral("Sales Tax")},
        {QStringLiteral("business_option_printout"), QStringLiteral("Printout Option")},
        {QStringLiteral("business_option_sales_tax"), QStringLiteral("Sales Tax Option")}};
    for (const auto &[field, caption] : captions)
        Database().SetFieldDisplayName(dataSet, field, caption);
    Database().SetFieldDisplayWidth(dataSet, NameField(), NameWidth);
}

void TDataModule_BUSINESS::FieldSetFocus()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("FieldSetFocus")));
    // Without a registered window there is nothing to focus, and the call is harmless.
    if (m_window)
        m_window->FocusField(NameField());
}

void TDataModule_BUSINESS::SetGraphicFileName(const QString &fileName)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SetGraphicFileName")));
    // A row already in edit or insert keeps its state and its other pending changes. The file name
    // is not posted here, so it can still be cancelled with the rest of the row.
    if (ClientDataSet_Business.state() == dataset::dsBrowse)
        ClientDataSet_Business.edit();
    ClientDataSet_Business.fieldByName(GraphicFileField())->setAsString(fileName);
}

// FocusFlag limits the jump to the name to rows started from the navigator; rows inserted by other
// code leave the focus where it is.
void TDataModule_BUSINESS::ClientDataSetAfterInsert(dataset::ClientDataSet &)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("AfterInsert")));
    if (FocusFlag)
        FieldSetFocus();
}

// The same test matters for SetGraphicFileName, which may start an edit itself: with the flag off,
// choosing a graphic does not move the focus to the name.
void TDataModule_BUSINESS::ClientDataSetAfterEdit(dataset::ClientDataSet &)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("AfterEdit")));
    if (FocusFlag)
        FieldSetFocus();
}

// The base class finishes its own work first, so an error there leaves the focus alone. Unlike
// after insert and edit, FocusFlag is not asked.
void TDataModule_BUSINESS::ClientDataSetAfterPost(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetAfterPost(dataSet);
    FieldSetFocus();
}

void TDataModule_BUSINESS::SettleDependentCopies(dataset::ClientDataSet &)
{
    // A new user-field row with a blank value is dropped.
    if (m_window && DataModule_BUSINESSUSER)
        DataModule_BUSINESSUSER->EvaluateProxyState();
}

void TDataModule_BUSINESS::WriteDependentCopies(dataset::ClientDataSet &)
{
    // An inactive copy has no rows to write. The window is not asked for here, so an active copy
    // is written even when no page is registered.
    if (DataModule_BUSINESSUSER && DataModule_BUSINESSUSER->Proxy().isActive())
        DataModule_BUSINESSUSER->UpdatePhysicalFromProxy();
}

void TDataModule_BUSINESS::CancelDependentCopies(dataset::ClientDataSet &)
{
    if (DataModule_BUSINESSUSER)
        DataModule_BUSINESSUSER->CancelProxyEdit();
}

void TDataModule_BUSINESS::RefillDependentCopies(dataset::ClientDataSet &)
{
    // Refilling waits until the copy is browsing, so that a row still being edited or inserted is
    // not replaced under the user.
    if (m_window && DataModule_BUSINESSUSER && DataModule_BUSINESSUSER->ProxyBrowsing())
        DataModule_BUSINESSUSER->PopulateProxy();
}
