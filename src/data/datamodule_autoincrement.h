#pragma once

#include "data/tablemodule.h"
#include "platform/dataset/provider.h"

#include <QString>
#include <optional>

// The named key counters of the table AUTO_INCREMENT: AutoIncrement hands
// out a counter's next value and advances it.
//
// With the server, reading and advancing a counter is one transaction that
// first locks the counter's row, so two programs on one database never
// receive the same value: the later one waits for the earlier one, finds
// the row changed and starts again. A counter whose change the server
// refuses raises, so the caller's post fails.
class TDataModule_AUTOINCREMENT : public TTableModule {
public:
    explicit TDataModule_AUTOINCREMENT(TDataModule_Database *database = nullptr);

    dataset::FirebirdProvider &DataSetProvider_AutoIncrement;
    dataset::ClientDataSet &ClientDataSet_AutoIncrement;
    dataset::DataSource &DataSource_AutoIncrement;

    // The counter's next value: `primeInt` for a new counter (which then
    // stores primeInt + 1), otherwise the stored value (which then goes up
    // by one). Counter names compare without regard to letter case; a new
    // counter keeps the spelling given.
    int AutoIncrement(int primeInt, const QString &keyStr);

protected:
    void ClientDataSetReconcileError(dataset::ClientDataSet &dataSet, dataset::ReconcileError &error,
                                     dataset::UpdateKind kind, dataset::ReconcileAction &action) override;

private:
    int Advance(int primeInt, const QString &keyStr, bool lockRow);
    void LockCounterRow(const QString &keyStr);
    void AbandonAttempt();

    // The server's refusal of the last apply, raised by Advance.
    std::optional<dataset::ProviderError> m_refusal;
};

// The program's one instance; created fourth at start-up.
extern TDataModule_AUTOINCREMENT *DataModule_AUTOINCREMENT;
