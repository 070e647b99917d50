#include "data/datamodule_autoincrement.h"

#include "data/datamodule_database.h"
#include "data/tablestrings.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/dataset/firebirdconnection.h"
#include "platform/dataset/firebirdquery.h"

#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <limits>

TDataModule_AUTOINCREMENT *DataModule_AUTOINCREMENT = nullptr;

namespace {

// How often a counter is tried again after another program changed it
// first; each attempt waits for the other program's transaction to end.
constexpr int MaxAttempts = 200;

// A program that takes many keys in a row would otherwise win the row again
// the moment it commits, every time: a short random wait, longer with each
// attempt, lets the other program in.
void BackOff(int attempt)
{
    const int longest = std::min(5 * attempt, 100);
    QThread::msleep(QRandomGenerator::global()->bounded(1, longest + 1));
}

// Another program changed or locked the row since this transaction began
// (Firebird's update conflict, SQLCODE -913), or created the same new
// counter first (a duplicate key).
bool IsContention(const dataset::ProviderError &error)
{
    const QString text = error.message() + QLatin1Char('\n') + error.storeText();
    return error.nativeCode() == QLatin1String("-913") || error.nativeCode() == QLatin1String("-803")
        || text.contains(QLatin1String("update conflicts with concurrent update"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("deadlock"), Qt::CaseInsensitive)
        || text.contains(TableStrings::KeyViolation());
}

} // namespace

TDataModule_AUTOINCREMENT::TDataModule_AUTOINCREMENT(TDataModule_Database *database)
    : TTableModule({.table = QStringLiteral("AUTO_INCREMENT"), .framework = true}, database),
      DataSetProvider_AutoIncrement(DataSetProvider()),
      ClientDataSet_AutoIncrement(ClientDataSet()),
      DataSource_AutoIncrement(DataSource())
{
}

int TDataModule_AUTOINCREMENT::AutoIncrement(int primeInt, const QString &keyStr)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("AutoIncrement")));
    TraceLine(TableStrings::PrimeInt() + QString::number(primeInt));
    TraceLine(TableStrings::KeyStr() + keyStr);
    if (!Database().Connected()) {
        try {
            return Advance(primeInt, keyStr, false);
        } catch (...) {
            AbandonAttempt();
            throw;
        }
    }

    // Inside a unit of work of the caller the counter joins it; a conflict
    // then fails the caller's whole unit, so it is not tried again here.
    const bool joined = Database().Connection().InTransaction();
    for (int attempt = 1;; ++attempt) {
        Database().BeginWork();
        try {
            const int result = Advance(primeInt, keyStr, true);
            Database().CommitWork();
            return result;
        } catch (const dataset::ProviderError &error) {
            AbandonAttempt();
            if (joined || !IsContention(error))
                throw;
            if (attempt >= MaxAttempts)
                throw core::Exception(TableStrings::CounterBusy().arg(keyStr));
            BackOff(attempt);
        } catch (...) {
            AbandonAttempt();
            throw;
        }
    }
}

void TDataModule_AUTOINCREMENT::AbandonAttempt()
{
    try {
        ClientDataSet_AutoIncrement.close();
        Database().RollbackWork();
    } catch (...) {
        // The error that ended the attempt is the one to report.
    }
}

int TDataModule_AUTOINCREMENT::Advance(int primeInt, const QString &keyStr, bool lockRow)
{
    dataset::ClientDataSet &ds = ClientDataSet_AutoIncrement;
    int result = primeInt;
    DataSetOpen();
    if (lockRow)
        LockCounterRow(keyStr);
    dataset::Field *value = nullptr;
    if (ds.locate(TableStrings::CounterKeyField(), keyStr, {.caseInsensitive = true})) {
        ds.edit();
        value = ds.fieldByName(TableStrings::CounterValueField());
        result = value->asInteger();
    } else {
        ds.insert();
        ds.fieldByName(TableStrings::CounterKeyField())->setAsString(keyStr);
        value = ds.fieldByName(TableStrings::CounterValueField());
    }
    if (result == std::numeric_limits<int>::max()) {
        ds.cancel();
        throw core::Exception(TableStrings::CounterOverflow().arg(keyStr));
    }
    value->setAsInteger(result + 1);
    m_refusal.reset();
    ds.post();
    if (m_refusal) {
        const dataset::ProviderError refusal = *m_refusal;
        m_refusal.reset();
        throw refusal;
    }
    TraceLine(TableStrings::AfterIncrement() + QString::number(result + 1));
    DataSetClose();
    return result;
}

void TDataModule_AUTOINCREMENT::LockCounterRow(const QString &keyStr)
{
    // The lock lasts until the transaction ends. A row changed by another
    // program since this transaction began is an update conflict here,
    // before anything was written.
    dataset::FirebirdQuery(Database().Connection())
        .Fetch(QStringLiteral("SELECT AUTOINCREMENT_KEY FROM AUTO_INCREMENT "
                              "WHERE UPPER(AUTOINCREMENT_KEY) = UPPER(CAST(? AS VARCHAR(40))) WITH LOCK"),
               QVariantList{keyStr});
}

void TDataModule_AUTOINCREMENT::ClientDataSetReconcileError(dataset::ClientDataSet &, dataset::ReconcileError &error,
                                                            dataset::UpdateKind, dataset::ReconcileAction &action)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("ReconcileError")));
    // The refusal reaches the caller as an error instead of a window: a
    // counter that did not advance must not hand out its value.
    m_refusal.emplace(error.message(), error.storeText(), error.nativeCode());
    action = dataset::ReconcileAction::Cancel;
}
