#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

class TDataModule_Database;
class TTableModule;

// Changes to the rows of several table modules that reach the data store
// together or not at all (graduation moves classes into inventory and
// writes the batch's tray result; promotion and shrinkage do the like).
//
// While the unit is open the modules' posts and deletes stay in their
// change logs (the database module holds their applies), and with the
// server one transaction is open that everything else the steps write
// (key counters, dependent write-backs) joins. Commit applies the held
// changes table by table inside that transaction and commits it; in
// briefcase mode it merges them into the rows, so the files are written
// only after every step succeeded, when their datasets close.
//
// Rollback, and the end of a unit that was not committed, puts every table
// back as the store holds it: a pending record is dropped without a
// question, the change logs are cancelled, and with the server the
// transaction is rolled back and the tables whose changes had reached it
// are read again. Each dataset returns to the row it was on when the unit
// began (found by its primary key).
class TUnitOfWork {
public:
    // The modules' datasets that are open take part. Changes they hold
    // already (kept pending for a lost connection) are applied first, so the
    // unit holds only its own; with the server that may raise, and then no
    // unit is open.
    explicit TUnitOfWork(const QList<TTableModule *> &modules);
    ~TUnitOfWork();
    TUnitOfWork(const TUnitOfWork &) = delete;
    TUnitOfWork &operator=(const TUnitOfWork &) = delete;

    // Applies and commits. A refusal of the store raises core::Exception
    // with the store's text after the whole unit was rolled back.
    void Commit();
    // Never raises; nothing happens once the unit is closed.
    void Rollback() noexcept;

    bool Open() const { return m_open; }

private:
    struct Member {
        TTableModule *module = nullptr;
        QVariantList position;   // primary key of the row it was on; empty: none
        bool applied = false;    // its changes reached the server's transaction
    };

    void ApplyToServer(Member &member);
    void Release();
    static void DropPendingRecord(TTableModule &module);
    void Restore(Member &member);
    static void ReturnTo(TTableModule &module, const QVariantList &position);

    TDataModule_Database &m_database;
    QList<Member> m_members;
    bool m_open = false;
};
