/*
 * Opens the SYS_USE rows of one key and stamps that key on rows inserted afterwards. DataSetOpen
 * remembers the key in m_key, and the before-post handler writes it into each new row, so the open
 * must come before the insert.
 */
#include "data/datamodule_sysuse.h"

#include "data/datastrings.h"
#include "data/tablestrings.h"
#include "diagnostics/traceroutine.h"

TDataModule_SYSUSE *DataModule_SYSUSE = nullptr;

TDataModule_SYSUSE::TDataModule_SYSUSE(TDataModule_Database *database)
    : TTableModule({.table = QStringLiteral("SYS_USE"),
                    .duplicateMessage = TableStrings::AlreadyPresent().arg(TableStrings::SysUseKeyField()),
                    .framework = true},
                   database),
      DataSetProvider_SysUse(DataSetProvider()),
      ClientDataSet_SysUse(ClientDataSet()),
      DataSource_SysUse(DataSource())
{
}

bool TDataModule_SYSUSE::DataSetOpen(const QString &key)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetOpen")));
    Closing = false;
    // Stored before the open is tried, so the new key stays remembered even when the result is
    // false.
    m_key = key;
    try {
        OpenKeyed(TableStrings::SysUseKeyField(), key, TableStrings::SelectSysUseKey(), TableStrings::SysUseKeyField(),
                  TableStrings::SysUseCommandText());
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

void TDataModule_SYSUSE::ClientDataSetBeforePost(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutineAlways t(HandlerTraceName(QStringLiteral("BeforePost")));
    // Edited rows keep the key they have.
    if (dataSet.state() != dataset::dsInsert)
        return;
    dataSet.fieldByName(TableStrings::SysUseKeyField())->setAsString(m_key);
    // After an open with an empty key, existing rows can be edited but a new one is refused here.
    if (m_key.isEmpty())
        throw core::Exception(DataStrings::CannotBeBlank().arg(TableStrings::SysUseKeyField()));
}
