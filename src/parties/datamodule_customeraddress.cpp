#include "parties/datamodule_customeraddress.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/workscopes.h"
#include "diagnostics/traceroutine.h"


TDataModule_CUSTOMERADDRESS *DataModule_CUSTOMERADDRESS = nullptr;

TDataModule_CUSTOMERADDRESS::TDataModule_CUSTOMERADDRESS()
    : TPartyAddressModule({.table = QStringLiteral("CUSTOMER_ADDRESS"),
                           .masterTable = QStringLiteral("CUSTOMER"),
                           .prefix = QStringLiteral("cstmr"),
                           .proxyName = QStringLiteral("kbmMemTable_CustomerAddressProxy"),
                           .screenCode = ApplicationGlobal::ScreenCodeCustomer,
                           .copyOpenedWithModule = false,
                           .synchronizeName = QStringLiteral("SyncronizeCustomerFormAddressTab")}),
      kbmMemTable_CustomerAddressProxy(Proxy()),
      DataSource_CustomerAddressProxy(ProxyDataSource()),
      kbmMemTable_CustomerAddressRpt(QStringLiteral("kbmMemTable_CustomerAddressRpt")),
      DataSource_CustomerAddressRpt(&kbmMemTable_CustomerAddressRpt)
{
}

void TDataModule_CUSTOMERADDRESS::PopulateReportingProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateReportingProxy")));
    OpenForWorkScope open(*this);
    if (!kbmMemTable_CustomerAddressRpt.fieldDefs().isEmpty())
        Database().RemovekbmProxyStructure(kbmMemTable_CustomerAddressRpt);
    Database().ReportProxyClone(ClientDataSet(), kbmMemTable_CustomerAddressRpt);
}

void TDataModule_CUSTOMERADDRESS::EmptyReportingProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EmptyReportingProxy")));
    Database().RemovekbmProxyStructure(kbmMemTable_CustomerAddressRpt);
}
