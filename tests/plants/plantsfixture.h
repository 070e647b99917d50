#pragma once

#include "tablemodules/allmodules.h"
#include "tablemodules/fixture.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace plantstests {

// A fresh embedded database with every table module of the program, in
// server mode or briefcase mode, and a reading of what the store holds.
class PlantsFixture {
public:
    PlantsFixture();
    ~PlantsFixture();

    // False with the reason when the embedded engine is missing.
    bool ready(QString *reason) const { return m_database.ready(reason); }

    // A new database holding the rows of `statements`; then connected
    // (server mode) or turned into briefcase files and disconnected. The
    // table modules are created anew, the widths measured.
    void prepare(bool briefcase, const QStringList &statements);
    // Destroys the table modules (briefcase datasets write their files).
    void finish();
    // The program started again on what the store holds now: the table
    // modules created anew, in the same data store.
    void reopen();
    bool briefcase() const { return m_briefcase; }
    // The folder of the briefcase files.
    QString dataFolder() const { return m_database.dataFolder(); }

    // The store's rows of `table` (the server's table, or the briefcase
    // file), each the values of `columns` joined by '|', sorted. Every
    // table module's dataset is closed first, so briefcase changes are in
    // their files. With `showNull` a NULL value reads "<NULL>", so it is
    // told from an empty text.
    QStringList rows(const QString &table, const QStringList &columns, bool showNull = false);
    // One statement run on a connection of its own, as another desk of the
    // nursery would (server mode; committed at once).
    void executeElsewhere(const QString &sql) const { m_database.execute(sql); }

private:
    // The table modules created and the widths measured; in briefcase mode
    // the connection closed afterwards (the files written from the server's
    // tables first when asked).
    void start(bool generateBriefcase);

    tablemodules::DatabaseFixture m_database;
    std::unique_ptr<tablemodules::AllTableModules> m_modules;
    bool m_briefcase = false;
};

// The message of the error `step` raises: "<abort>" for the silent abort,
// empty when it raises none.
QString ErrorOf(const std::function<void()> &step);

// The `_data()` rows of a test run once per data store: a bool column
// "briefcase", rows "server" and "briefcase".
void AddDataStoreRows();

} // namespace plantstests
