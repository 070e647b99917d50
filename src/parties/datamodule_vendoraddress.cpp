#include "parties/datamodule_vendoraddress.h"

#include "global/applicationglobal.h"

TDataModule_VENDORADDRESS *DataModule_VENDORADDRESS = nullptr;

TDataModule_VENDORADDRESS::TDataModule_VENDORADDRESS()
    : TPartyAddressModule({.table = QStringLiteral("VENDOR_ADDRESS"),
                           .masterTable = QStringLiteral("VENDOR"),
                           .prefix = QStringLiteral("vndr"),
                           .proxyName = QStringLiteral("kbmMemTable_VendorAddressProxy"),
                           .screenCode = ApplicationGlobal::ScreenCodeVendor,
                           .copyOpenedWithModule = true,
                           .synchronizeName = QStringLiteral("SyncronizeFormAddressTab")}),
      kbmMemTable_VendorAddressProxy(Proxy()),
      DataSource_VendorAddressProxy(ProxyDataSource())
{
}
