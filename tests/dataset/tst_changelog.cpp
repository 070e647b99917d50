/*
 * Tests the change log of a client dataset: what posts and deletes leave in it, how it is undone
 * or merged, and how it is applied to a store. Most cases edit a three-row table and compare the
 * log as a short text of kinds such as "M,I,D". The apply cases use a fake provider whose refuse
 * hook makes chosen changes fail, and then compare three things: the calls it received, the rows
 * it holds and what is still pending. Further cases cover saving to files, cursors that share one
 * set of rows, and copying structure and data.
 */
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/databaseerror.h"
#include "platform/dataset/datasource.h"
#include "platform/dataset/packetformat.h"

#include "support_fakeprovider.h"
#include "support_literaltable.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace dataset;
using testsupport::columnText;
using testsupport::FakeProvider;

namespace {

// The order matters to the tests that index into a change: 0 is ID, 1 is NAME and 2 is QTY, so
// oldValues[1] is the old name.
const QString Columns = QStringLiteral("ID:I!;NAME:S20;QTY:I");

// The rows are loaded without a provider, so the log starts empty and there is nowhere to apply
// it. The cursor starts on Ann, which is why tests can call edit straight away. Bob's QTY is NULL
// to carry a NULL through the comparisons.
std::unique_ptr<ClientDataSet> people()
{
    return testsupport::literalTable(Columns, {QStringLiteral("1|Ann|5"), QStringLiteral("2|Bob|~"), QStringLiteral("3|Cid|7")});
}

// Expects the dataset to be in insert state already and leaves the post to the caller. QTY is not
// set, so the new row shows as "4|Dee|~" in the store.
void setRow(ClientDataSet &ds, int id, const QString &name)
{
    ds.fieldByName(QStringLiteral("ID"))->setAsInteger(id);
    ds.fieldByName(QStringLiteral("NAME"))->setAsString(name);
}

// Keeps the order of the delta, so a comparison checks the sequence as well as the kinds. An empty
// log gives an empty text.
QString kinds(const QVector<Change> &delta)
{
    QStringList out;
    for (const Change &c : delta)
        out << (c.kind == UpdateKind::Insert ? QStringLiteral("I") : c.kind == UpdateKind::Modify ? QStringLiteral("M") : QStringLiteral("D"));
    return out.join(QLatin1Char(','));
}

// A provider-backed dataset with one insert, one modify and one delete pending.
struct Pending {
    // Declared before the dataset so that it is destroyed after it; the dataset is given this
    // object's address.
    FakeProvider provider;
    ClientDataSet ds{QStringLiteral("CDS")};

    Pending()
    {
        provider.table = testsupport::literalPacket(Columns, {QStringLiteral("1|Ann|5"), QStringLiteral("2|Bob|~"), QStringLiteral("3|Cid|7")},
                                                    {QStringLiteral("ID")});
        ds.setProvider(&provider);
        ds.open();
        // Opening leaves the cursor on the first row, so this renames Ann. The three steps run in
        // the order modify, insert, delete, and the expected call lists below rely on that order.
        ds.edit();
        ds.fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Anna"));
        ds.post();
        ds.append();
        setRow(ds, 4, QStringLiteral("Dee"));
        ds.post();
        // The append left the cursor on row 4, so row 3 has to be looked up before it is deleted.
        QVERIFY(ds.locate(QStringLiteral("ID"), 3));
        ds.deleteRecord();
        // Forgets the calls made while opening, so that a test sees just those of its own apply.
        provider.calls.clear();
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase first. A slot
// ending in _data supplies the rows for the slot of the same name, which then runs once per row.
class TestChangeLog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void editsOfOneRowMerge();
    void insertThenDeleteLeavesNothing();
    void modifyThenDeleteKeepsTheOriginal();
    void revertOneAndCancelAll();
    void mergeMarksChangedSinceLoad();
    void applySuccess();
    void applyFirstErrorRollsBack();
    void reconcileActions_data();
    void reconcileActions();
    void reconcileAbortStopsTheRest();
    void applyFromAfterPost();
    void applyRefusals();
    void lostConnectionKeepsTheLog_data();
    void lostConnectionKeepsTheLog();
    void briefcaseFile();
    void briefcaseKeepsThePendingLog();
    void clonesShareRowsNotPosition();
    void copiesOfStructureAndData();

private:
    // Shared by the tests of one run; the directory and its files are removed when the test object
    // is destroyed.
    QTemporaryDir m_dir;
};

void TestChangeLog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Has to happen before the file tests, which open files that hold just this format's marker.
    packetformats::add(std::make_shared<testsupport::MemoryPacketFormat>());
}

// Two posts on one row fold into one change that spans both: Ann to Ada, then Ada to Ava, is
// logged as Ann to Ava. The insert between them keeps its own entry, so three posts give two
// changes.
void TestChangeLog::editsOfOneRowMerge()
{
    auto ds = people();
    ds->edit();
    ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Ada"));
    ds->post();
    ds->append();
    setRow(*ds, 4, QStringLiteral("Dee"));
    ds->post();
    ds->first();
    ds->edit();
    ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Ava"));
    // During the second edit the old value is still the loaded one, not the "Ada" posted in
    // between.
    QCOMPARE(ds->fieldByName(QStringLiteral("NAME"))->oldValue().toString(), QStringLiteral("Ann"));
    QCOMPARE(ds->fieldByName(QStringLiteral("NAME"))->newValue().toString(), QStringLiteral("Ava"));
    ds->post();
    QCOMPARE(ds->changeCount(), 2);
    const QVector<Change> delta = ds->delta();
    QCOMPARE(kinds(delta), QStringLiteral("M,I"));   // in the order the rows were first changed
    QCOMPARE(delta[0].oldValues[1].toString(), QStringLiteral("Ann"));
    QCOMPARE(delta[0].newValues[1].toString(), QStringLiteral("Ava"));
    // One flag per column. ID and QTY kept their values, so NAME alone is marked.
    QCOMPARE(delta[0].changed, (QVector<bool>{false, true, false}));
    QCOMPARE(ds->updateStatus(), UpdateStatus::Modified);
    // A post that changes nothing logs nothing.
    QVERIFY(ds->locate(QStringLiteral("ID"), 2));
    ds->edit();
    // The field is assigned, but with the value it already has. What counts is the difference in
    // values, not the assignment.
    ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Bob"));
    ds->post();
    QCOMPARE(ds->changeCount(), 2);
    QCOMPARE(ds->updateStatus(), UpdateStatus::Unmodified);
}

// A row the store has not seen stays an insert however often it is edited, so the log reads "I"
// and not "I,M". Deleting it cancels the insert, and there is nothing to send.
void TestChangeLog::insertThenDeleteLeavesNothing()
{
    auto ds = people();
    ds->append();
    setRow(*ds, 4, QStringLiteral("Dee"));
    ds->post();
    QCOMPARE(ds->updateStatus(), UpdateStatus::Inserted);
    ds->edit();
    ds->fieldByName(QStringLiteral("QTY"))->setAsInteger(1);
    ds->post();
    QCOMPARE(kinds(ds->delta()), QStringLiteral("I"));
    ds->deleteRecord();
    QCOMPARE(ds->changeCount(), 0);
    QVERIFY(ds->delta().isEmpty());
    QCOMPARE(ds->recordCount(), 3);
}

// The modify and the delete of one row end as a single delete. It carries the loaded name Bob and
// not the posted Rob, because the store still holds Bob and has to find the row by what it knows.
void TestChangeLog::modifyThenDeleteKeepsTheOriginal()
{
    auto ds = people();
    ds->next();
    ds->edit();
    ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Rob"));
    ds->post();
    ds->deleteRecord();
    QCOMPARE(ds->fieldByName(QStringLiteral("ID"))->asInteger(), 3);   // the next row becomes current
    const QVector<Change> delta = ds->delta();
    QCOMPARE(kinds(delta), QStringLiteral("D"));
    QCOMPARE(delta[0].oldValues[1].toString(), QStringLiteral("Bob"));
    // Ann and Cid are left. Deleting Cid at the end leaves no row after it, so the cursor has to
    // step back to Ann.
    ds->last();
    ds->deleteRecord();
    QCOMPARE(ds->fieldByName(QStringLiteral("ID"))->asInteger(), 1);   // no next row: the previous one
}

// Starts with three changes: the name of row 1, the QTY of row 2 and the new row 4. Reverting one
// record removes that record's change alone, so the count goes from 3 to 2 and then to 1, before
// the rest is cancelled at once.
void TestChangeLog::revertOneAndCancelAll()
{
    auto ds = people();
    ds->edit();
    ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("X"));
    ds->post();
    ds->next();
    ds->edit();
    ds->fieldByName(QStringLiteral("QTY"))->setAsInteger(9);
    ds->post();
    ds->append();
    setRow(*ds, 4, QStringLiteral("Dee"));
    ds->post();
    ds->first();
    ds->revertRecord();
    QCOMPARE(ds->fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("Ann"));
    QCOMPARE(ds->changeCount(), 2);
    QVERIFY(ds->locate(QStringLiteral("ID"), 4));
    ds->revertRecord();   // an inserted row goes away
    QCOMPARE(ds->recordCount(), 3);
    QCOMPARE(ds->changeCount(), 1);

    // The log now holds a deleted and an inserted row that share ID 3. The cancel has to bring Cid
    // back and drop New3, so the two must not be taken for one row.
    QVERIFY(ds->locate(QStringLiteral("ID"), 3));
    ds->deleteRecord();
    ds->append();
    setRow(*ds, 3, QStringLiteral("New3"));   // the deleted key used again
    ds->post();
    ds->cancelUpdates();
    QCOMPARE(ds->changeCount(), 0);
    QCOMPARE(columnText(*ds, QStringLiteral("NAME")), QStringLiteral("Ann,Bob,Cid"));
    // Row 2's QTY goes back from 9 to NULL, which shows that the cancel also restores a NULL.
    QCOMPARE(columnText(*ds, QStringLiteral("QTY")), QStringLiteral("5,~,7"));
}

// Merging makes the present rows the new starting point: the delete of Ann can no longer be undone
// and does not count as pending. The changed-since-load mark is what still tells that the rows
// differ from those loaded, and closing a file-based dataset depends on it.
void TestChangeLog::mergeMarksChangedSinceLoad()
{
    auto ds = people();
    QVERIFY(!ds->changedSinceLoad());
    ds->deleteRecord();
    ds->mergeChangeLog();
    QCOMPARE(ds->changeCount(), 0);
    QVERIFY(ds->changedSinceLoad());
    QCOMPARE(ds->recordCount(), 2);
    ds->cancelUpdates();   // nothing left to undo
    QCOMPARE(ds->recordCount(), 2);
}

void TestChangeLog::applySuccess()
{
    Pending p;
    QCOMPARE(p.ds.applyUpdates(0), 0);
    // The changes reach the provider in log order inside one begin and commit.
    QCOMPARE(p.provider.calls.join(QLatin1Char(' ')), QStringLiteral("begin Modify Insert Delete commit"));
    QCOMPARE(p.ds.changeCount(), 0);
    // Ann is renamed, Cid is gone and Dee has joined with a NULL QTY. The commit is what makes the
    // staged rows the table.
    QCOMPARE(p.provider.rowsText().join(QLatin1Char(',')), QStringLiteral("1|Anna|5,2|Bob|~,4|Dee|~"));
    QVERIFY(!p.ds.changedSinceLoad());
    QCOMPARE(p.ds.applyUpdates(0), 0);   // nothing pending: no bracket at all
    // Still the five calls of the first apply, so the second one added none.
    QCOMPARE(p.provider.calls.size(), 5);
}

// The argument of applyUpdates is the number of errors to tolerate. With 0 the refused insert ends
// the pass: the delete is not tried and the modify is undone with it. With -1 there is no limit,
// so the modify and the delete are committed and just the insert stays behind.
void TestChangeLog::applyFirstErrorRollsBack()
{
    Pending p;
    // Refuses by kind, so the same insert fails again in the second apply.
    p.provider.refuse = [](const Change &c) {
        if (c.kind == UpdateKind::Insert)
            throw ProviderError(QStringLiteral("violation of FOREIGN KEY constraint \"FK_X\""), QStringLiteral("fk"),
                                QStringLiteral("-530"));
    };
    int handled = 0;
    p.ds.onReconcileError = [&](ClientDataSet &, ReconcileError &e, UpdateKind kind, ReconcileAction &action) {
        ++handled;
        QCOMPARE(kind, UpdateKind::Insert);
        QCOMPARE(e.message(), QStringLiteral("violation of FOREIGN KEY constraint \"FK_X\""));
        QCOMPARE(e.nativeCode(), QStringLiteral("-530"));
        // The column is called NAME, so this also checks that the lookup ignores case.
        QCOMPARE(e.newValue(QStringLiteral("name")).toString(), QStringLiteral("Dee"));
        // Row 4 was refused as an insert and does not exist in the store, so there is no current
        // row to compare with.
        QVERIFY(!e.hasCurrentRow());
        action = ReconcileAction::Skip;
    };
    QCOMPARE(p.ds.applyUpdates(0), 1);
    QCOMPARE(handled, 1);
    QCOMPARE(p.provider.calls.join(QLatin1Char(' ')), QStringLiteral("begin Modify Insert rollback"));
    QCOMPARE(p.ds.changeCount(), 3);   // the modify before the error was rolled back too
    // The rename had reached only the staged copy, which the rollback drops.
    QCOMPARE(p.provider.rowsText().join(QLatin1Char(',')), QStringLiteral("1|Ann|5,2|Bob|~,3|Cid|7"));
    // Allowing errors: the rest is applied and committed.
    p.provider.calls.clear();
    // The handler is still set and answers Skip again, which is why the insert remains pending
    // afterwards.
    QCOMPARE(p.ds.applyUpdates(-1), 1);
    QCOMPARE(p.provider.calls.join(QLatin1Char(' ')), QStringLiteral("begin Modify Insert Delete commit"));
    QCOMPARE(kinds(p.ds.delta()), QStringLiteral("I"));
}

// One row per answer the handler can give to the same conflict. The error count is 1 in each of
// them, since the answer settles what happens to the change and does not take the refusal back.
void TestChangeLog::reconcileActions_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("errors");
    QTest::addColumn<QString>("log");         // kinds left in the log
    QTest::addColumn<QString>("local");       // NAME of row 2 in the dataset, "-" when gone
    QTest::addColumn<QString>("server");      // rows of the provider
    // Row 2 was changed on the server ("Rob") while the user changed its QTY.
    QTest::newRow("skip") << int(ReconcileAction::Skip) << 1 << "M" << "Bob" << "1|Ann|5,2|Rob|~";
    // Cancel returns to the values loaded earlier, so the name stays Bob although the store has
    // Rob. Refresh, in the next row, takes the store's values instead.
    QTest::newRow("cancel") << int(ReconcileAction::Cancel) << 1 << "" << "Bob" << "1|Ann|5,2|Rob|~";
    QTest::newRow("refresh") << int(ReconcileAction::Refresh) << 1 << "" << "Rob" << "1|Ann|5,2|Rob|~";
    // Merge keeps the user's QTY pending on top of the store's row, so the store itself is not
    // changed yet.
    QTest::newRow("merge") << int(ReconcileAction::Merge) << 1 << "M" << "Rob" << "1|Ann|5,2|Rob|~";
    // The one answer that gets the user's QTY of 8 into the store within the same applyUpdates.
    QTest::newRow("correct") << int(ReconcileAction::Correct) << 1 << "" << "Rob" << "1|Ann|5,2|Rob|8";
    // With a single pending change this ends like Skip. The difference shows in
    // reconcileAbortStopsTheRest, where a second refusal is waiting.
    QTest::newRow("abort") << int(ReconcileAction::Abort) << 1 << "M" << "Bob" << "1|Ann|5,2|Rob|~";
}

// Sets up a conflict on row 2, lets the handler answer with the action of the data row, and
// compares the log, the local name and the store. Three versions of the row meet here: Bob as
// loaded, Rob in the store, and the user's row with QTY 8.
void TestChangeLog::reconcileActions()
{
    QFETCH(int, action);
    QFETCH(int, errors);
    QFETCH(QString, log);
    QFETCH(QString, local);
    QFETCH(QString, server);
    FakeProvider provider;
    provider.table = testsupport::literalPacket(Columns, {QStringLiteral("1|Ann|5"), QStringLiteral("2|Bob|~")},
                                                {QStringLiteral("ID")});
    ClientDataSet ds;
    ds.setProvider(&provider);
    ds.open();
    QVERIFY(ds.locate(QStringLiteral("ID"), 2));
    ds.edit();
    ds.fieldByName(QStringLiteral("QTY"))->setAsInteger(8);
    ds.post();
    // Another user renamed the row: the update (where all old values) finds nothing.
    provider.table.rows[1].values[1] = QStringLiteral("Rob");
    int calls = 0;
    // Checks that the error shows all three versions, and that just the column the user touched
    // counts as changed. NAME differs in the store, yet it is not flagged.
    ds.onReconcileError = [&](ClientDataSet &, ReconcileError &e, UpdateKind kind, ReconcileAction &a) {
        ++calls;
        QCOMPARE(kind, UpdateKind::Modify);
        QCOMPARE(e.oldValue(QStringLiteral("NAME")).toString(), QStringLiteral("Bob"));
        QCOMPARE(e.curValue(QStringLiteral("NAME")).toString(), QStringLiteral("Rob"));
        QCOMPARE(e.newValue(QStringLiteral("QTY")).toInt(), 8);
        QVERIFY(e.isChanged(QStringLiteral("QTY")));
        QVERIFY(!e.isChanged(QStringLiteral("NAME")));
        a = ReconcileAction(action);
    };
    if (action == int(ReconcileAction::Correct)) {
        // Refused once; the corrected change goes through on the retry.
        provider.refuse = [&, first = true](const Change &) mutable {
            // The flag lives in the stored lambda and keeps its value between calls: the first
            // call is refused and the retry passes.
            if (first) {
                first = false;
                throw ProviderError(QStringLiteral("Record not found or changed by another user"));
            }
        };
        // Replaces the handler set above, because this case also has to edit the new values before
        // it answers.
        ds.onReconcileError = [&](ClientDataSet &, ReconcileError &e, UpdateKind, ReconcileAction &a) {
            ++calls;
            QVERIFY_THROWS_EXCEPTION(DatabaseError, e.setNewValue(QStringLiteral("NOPE"), 1));
            // Takes over the store's name, so the local row ends as Rob with QTY 8 and agrees with
            // the store.
            e.setNewValue(QStringLiteral("NAME"), e.curValue(QStringLiteral("NAME")));
            a = ReconcileAction::Correct;
        };
    } else {
        provider.refuse = [](const Change &) { throw ProviderError(QStringLiteral("Record not found or changed by another user")); };
    }
    QCOMPARE(ds.applyUpdates(0), errors);
    // One conflict, one question. In the Correct case the retry succeeds, so the handler is not
    // asked again.
    QCOMPARE(calls, 1);
    QCOMPARE(kinds(ds.delta()), log);
    QVERIFY(ds.locate(QStringLiteral("ID"), 2));
    QCOMPARE(ds.fieldByName(QStringLiteral("NAME"))->asString(), local);
    QCOMPARE(provider.rowsText().join(QLatin1Char(',')), server);
    if (action == int(ReconcileAction::Merge)) {
        // Merged: the server's row with the user's change, against the server's values.
        QCOMPARE(ds.fieldByName(QStringLiteral("QTY"))->asInteger(), 8);
        // The old values now come from the store. That is what lets the next apply look for Rob
        // instead of Bob.
        QCOMPARE(ds.fieldByName(QStringLiteral("NAME"))->oldValue().toString(), QStringLiteral("Rob"));
        provider.refuse = nullptr;
        QCOMPARE(ds.applyUpdates(0), 0);
        QCOMPARE(provider.rowsText().join(QLatin1Char(',')), QStringLiteral("1|Ann|5,2|Rob|8"));
    }
}

// The error limit is off, so the store pass tries all three changes and both refusals are counted.
// Abort is given at the first of them, so the handler is not asked about the delete, and both
// refused changes stay pending.
void TestChangeLog::reconcileAbortStopsTheRest()
{
    Pending p;
    p.provider.refuse = [](const Change &c) {
        if (c.kind != UpdateKind::Modify)
            throw ProviderError(QStringLiteral("refused"));
    };
    QStringList seen;
    p.ds.onReconcileError = [&](ClientDataSet &, ReconcileError &, UpdateKind kind, ReconcileAction &a) {
        seen << (kind == UpdateKind::Insert ? QStringLiteral("I") : QStringLiteral("D"));
        a = ReconcileAction::Abort;
    };
    QCOMPARE(p.ds.applyUpdates(-1), 2);
    QCOMPARE(seen, QStringList{QStringLiteral("I")});
    QCOMPARE(kinds(p.ds.delta()), QStringLiteral("I,D"));   // the modify went through
}

// Applies from inside the after-post and after-delete hooks, so each change goes to the store at
// once. The hard part is that reconciling may remove the row whose post is still finishing.
void TestChangeLog::applyFromAfterPost()
{
    FakeProvider provider;
    provider.table = testsupport::literalPacket(Columns, {QStringLiteral("1|Ann|5")}, {QStringLiteral("ID")});
    ClientDataSet ds(QStringLiteral("CDS"));
    ds.setProvider(&provider);
    // Starts at a value other than the expected results, so a hook that does not run is noticed.
    int lastResult = -1;
    ds.afterPost = [&](ClientDataSet &d) { lastResult = d.applyUpdates(0); };
    ds.afterDelete = [&](ClientDataSet &d) { lastResult = d.applyUpdates(0); };
    ds.onReconcileError = [](ClientDataSet &, ReconcileError &, UpdateKind, ReconcileAction &a) { a = ReconcileAction::Cancel; };
    ds.open();
    ds.append();
    setRow(ds, 2, QStringLiteral("Bob"));
    ds.post();
    QCOMPARE(lastResult, 0);
    QCOMPARE(ds.changeCount(), 0);
    QCOMPARE(provider.rowsText().join(QLatin1Char(',')), QStringLiteral("1|Ann|5,2|Bob|~"));

    // The server refuses; the reconcile cancel reverts the row from inside the after-post.
    provider.refuse = [](const Change &c) {
        // Inserts alone are refused, so that the delete at the end can still go through.
        if (c.kind == UpdateKind::Insert)
            throw ProviderError(QStringLiteral("refused"));
    };
    ds.append();
    setRow(ds, 3, QStringLiteral("Cid"));
    ds.post();
    QCOMPARE(lastResult, 1);
    QCOMPARE(ds.changeCount(), 0);
    // Ann and Bob are left. Cancelling a refused insert takes its row out of the dataset, here
    // while post is still running.
    QCOMPARE(ds.recordCount(), 2);
    // The post has to end in browse state although its row has gone.
    QCOMPARE(ds.state(), dsBrowse);
    ds.last();
    ds.deleteRecord();
    QCOMPARE(lastResult, 0);
    QCOMPARE(provider.rowsText().join(QLatin1Char(',')), QStringLiteral("1|Ann|5"));
}

// Two ways to call applyUpdates wrongly: on a dataset without a provider, and again from a
// reconcile handler while an apply is under way.
void TestChangeLog::applyRefusals()
{
    auto local = people();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, local->applyUpdates(0));   // no provider
    Pending p;
    bool nested = false;
    p.provider.refuse = [](const Change &) { throw ProviderError(QStringLiteral("no")); };
    p.ds.onReconcileError = [&](ClientDataSet &d, ReconcileError &, UpdateKind, ReconcileAction &) {
        // The exception is caught here so that it does not leave the handler. The outer apply then
        // finishes and returns its one error.
        try {
            d.applyUpdates(0);
        } catch (const DatabaseError &) {
            nested = true;
        }
    };
    QCOMPARE(p.ds.applyUpdates(0), 1);
    QVERIFY(nested);
}

// The expected calls include the one that failed, and each list ends in a rollback, wherever the
// connection breaks.
void TestChangeLog::lostConnectionKeepsTheLog_data()
{
    QTest::addColumn<QString>("lostAt");   // the change kind whose apply finds the connection gone
    QTest::addColumn<bool>("refusedFirst"); // the insert is refused; the current row cannot be read
    QTest::addColumn<int>("maxErrors");
    QTest::addColumn<QString>("calls");
    QTest::newRow("first change") << "Modify" << false << 0 << "begin Modify rollback";
    QTest::newRow("after an applied change") << "Insert" << false << 0 << "begin Modify Insert rollback";
    // Allowing errors does not help here: -1 tolerates refusals, but a lost connection still ends
    // the apply and undoes the two changes before it.
    QTest::newRow("errors allowed") << "Delete" << false << -1 << "begin Modify Insert Delete rollback";
    // An empty kind matches none of the changes, so the connection is not lost while applying. The
    // insert gets an ordinary refusal, and it is the reading of the store's row for it that fails.
    QTest::newRow("reading the refused row") << "" << true << 0 << "begin Modify Insert rollback";
}

void TestChangeLog::lostConnectionKeepsTheLog()
{
    // A change that never reached the store is no refusal: nothing is
    // reconciled (a refusal would be reverted in server mode), and every
    // change stays in the log for the next apply.
    QFETCH(QString, lostAt);
    QFETCH(bool, refusedFirst);
    QFETCH(int, maxErrors);
    QFETCH(QString, calls);
    Pending p;
    p.provider.refuse = [&](const Change &c) {
        const QString kind = c.kind == UpdateKind::Insert ? QStringLiteral("Insert")
            : c.kind == UpdateKind::Modify                ? QStringLiteral("Modify")
                                                          : QStringLiteral("Delete");
        if (kind == lostAt)
            throw FakeProvider::connectionLost();
        if (refusedFirst && c.kind == UpdateKind::Insert)
            throw ProviderError(QStringLiteral("violation of FOREIGN KEY constraint \"FK_X\""));
    };
    p.provider.unreachableAtCurrentRow = refusedFirst;
    int reconciled = 0;
    p.ds.onReconcileError = [&](ClientDataSet &, ReconcileError &, UpdateKind, ReconcileAction &a) {
        ++reconciled;
        // Refresh would drop the change from the log, so a handler called by mistake would also
        // show in the delta below.
        a = ReconcileAction::Refresh;
    };
    bool lost = false;
    try {
        p.ds.applyUpdates(maxErrors);
    } catch (const ProviderError &e) {
        // Stays false when applyUpdates returns normally, so the check below also requires that
        // the error reaches the caller.
        lost = e.connectionLost();
    }
    QVERIFY(lost);
    QCOMPARE(reconciled, 0);
    QCOMPARE(p.provider.calls.join(QLatin1Char(' ')), calls);
    QCOMPARE(kinds(p.ds.delta()), QStringLiteral("M,I,D"));
    // The local rows are Anna, Bob and Dee. The store has three rows as well, but the old ones:
    // Ann, Bob and Cid.
    QCOMPARE(p.ds.recordCount(), 3);
    QCOMPARE(p.provider.rowsText().join(QLatin1Char(',')), QStringLiteral("1|Ann|5,2|Bob|~,3|Cid|7"));

    // The store answers again: the same log goes through.
    p.provider.refuse = nullptr;
    p.provider.unreachableAtCurrentRow = false;
    QCOMPARE(p.ds.applyUpdates(0), 0);
    QCOMPARE(p.ds.changeCount(), 0);
    QCOMPARE(p.provider.rowsText().join(QLatin1Char(',')), QStringLiteral("1|Anna|5,2|Bob|~,4|Dee|~"));
}

// A dataset with a file name and no provider loads from the file on open and writes it back on
// close, but just when its rows have changed. The number of writes tells the two cases apart.
void TestChangeLog::briefcaseFile()
{
    using testsupport::MemoryPacketFormat;
    const QString file = m_dir.filePath(QStringLiteral("cdsPEOPLE.xml"));
    MemoryPacketFormat().write(file, testsupport::literalPacket(Columns, {QStringLiteral("1|Ann|5"), QStringLiteral("2|Bob|~")},
                                                                 {QStringLiteral("ID")}));
    // Taken after the file has been prepared, since that write is counted too.
    const int writesBefore = MemoryPacketFormat::writes();
    ClientDataSet ds(QStringLiteral("CDS"));
    ds.setFileName(file);
    ds.open();
    QCOMPARE(ds.recordCount(), 2);
    QCOMPARE(ds.primaryKey(), QStringList{QStringLiteral("ID")});
    ds.close();
    QCOMPARE(MemoryPacketFormat::writes(), writesBefore);   // unchanged: not written

    ds.open();
    ds.append();
    setRow(ds, 3, QStringLiteral("Cid"));
    ds.post();
    // Clears the log, so it is the changed-since-load mark that makes the close below write the
    // file.
    ds.mergeChangeLog();
    // Hides two of the three rows, so a save that went through the filtered view would store one
    // row instead of three.
    ds.setFilter(QStringLiteral("ID = 1"));
    ds.setFiltered(true);
    ds.close();   // changed since load: written, every row
    QCOMPARE(MemoryPacketFormat::writes(), writesBefore + 1);
    QCOMPARE(MemoryPacketFormat::files()[file].rows.size(), 3);
    // Switched off before reopening so that the count covers the whole file.
    ds.setFiltered(false);
    ds.open();
    QCOMPARE(ds.recordCount(), 3);
    QVERIFY(!ds.changedSinceLoad());

    const QString copy = m_dir.filePath(QStringLiteral("copy.xml"));
    ds.saveToFile(copy);
    ClientDataSet other;
    other.loadFromFile(copy);
    QCOMPARE(columnText(other, QStringLiteral("NAME")), QStringLiteral("Ann,Bob,Cid"));

    ClientDataSet missing;
    missing.setFileName(m_dir.filePath(QStringLiteral("none.xml")));
    // A file name is set, but there is no such file.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, missing.open());
    ClientDataSet nothing;
    // Neither a provider, a file nor data to open from.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, nothing.open());
    // A file no registered format recognises is an error, not an empty table.
    const QString junk = m_dir.filePath(QStringLiteral("junk.xml"));
    QFile f(junk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Does not start with the marker that the memory format looks for.
    f.write("garbage");
    f.close();
    ClientDataSet damaged;
    damaged.setFileName(junk);
    QVERIFY_THROWS_EXCEPTION(core::Exception, damaged.open());
    // A failed open must leave the dataset closed.
    QVERIFY(!damaged.isActive());
}

// The packet from data() carries the pending changes along with the rows, so a dataset loaded from
// it can go on where the first one stopped.
void TestChangeLog::briefcaseKeepsThePendingLog()
{
    Pending p;
    const DataPacket packet = p.ds.data();
    ClientDataSet restored;
    restored.setData(packet);
    QCOMPARE(restored.changeCount(), 3);
    const QVector<Change> a = p.ds.delta(), b = restored.delta();
    QCOMPARE(kinds(b), kinds(a));
    // The kinds were equal, so both lists have the same length and the index fits both.
    for (int i = 0; i < a.size(); ++i) {
        QCOMPARE(b[i].oldValues, a[i].oldValues);
        QCOMPARE(b[i].newValues, a[i].newValues);
        QCOMPARE(b[i].changed, a[i].changed);
    }
    QCOMPARE(columnText(restored, QStringLiteral("NAME")), columnText(p.ds, QStringLiteral("NAME")));
    // The original values travelled in the packet too: the restored dataset can turn Anna back
    // into Ann and bring back the deleted Cid.
    restored.cancelUpdates();
    QCOMPARE(columnText(restored, QStringLiteral("NAME")), QStringLiteral("Ann,Bob,Cid"));
}

// A clone works on the same rows and the same log as its source but has its own position, index
// and filter. It takes over the source's settings once, when it is made; later changes on one side
// do not affect the other.
void TestChangeLog::clonesShareRowsNotPosition()
{
    auto ds = people();
    ds->addIndex(QStringLiteral("BYNAME"), QStringLiteral("NAME"), ixDescending);
    ds->setIndexName(QStringLiteral("BYNAME"));
    ds->first();
    ClientDataSet clone;
    clone.cloneCursor(*ds);   // the source's settings
    QCOMPARE(clone.indexName(), QStringLiteral("BYNAME"));
    QCOMPARE(columnText(clone, QStringLiteral("NAME")), QStringLiteral("Cid,Bob,Ann"));
    // Without an index the clone shows the rows in their stored order, so last goes to Cid. The
    // source keeps its sorting and stays on its first row.
    clone.setIndexName(QString());
    clone.last();
    QCOMPARE(ds->recNo(), 1);
    QCOMPARE(columnText(*ds, QStringLiteral("NAME")), QStringLiteral("Cid,Bob,Ann"));

    clone.append();
    setRow(clone, 4, QStringLiteral("Bea"));
    clone.post();
    // A row added through the clone appears in the source at its sorted place, between Bob and
    // Ann.
    QCOMPARE(columnText(*ds, QStringLiteral("NAME")), QStringLiteral("Cid,Bob,Bea,Ann"));
    QCOMPARE(ds->changeCount(), 1);   // one change log
    QCOMPARE(ds->fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("Cid"));

    // Deleting the clone's current row through the source moves the clone on.
    QVERIFY(clone.locate(QStringLiteral("ID"), 2));
    QVERIFY(ds->locate(QStringLiteral("ID"), 2));
    ds->deleteRecord();
    // The clone moves on in its own order, where row 3 follows row 2. In the source's descending
    // order the next row would have been Bea, with ID 4.
    QCOMPARE(clone.fieldByName(QStringLiteral("ID"))->asInteger(), 3);
    QCOMPARE(clone.recordCount(), 3);
    clone.setFilter(QStringLiteral("ID > 2"));
    clone.setFiltered(true);
    // Of the rows 1, 3 and 4 the filter leaves two in the clone, while the source still counts
    // three.
    QCOMPARE(clone.recordCount(), 2);
    QCOMPARE(ds->recordCount(), 3);
    // Closing the source leaves the clone working on the rows.
    ds->close();
    QCOMPARE(columnText(clone, QStringLiteral("NAME")), QStringLiteral("Cid,Bea"));
    clone.close();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, clone.open());   // a closed clone has no data of its own
}

// Copies a table the way calling code would: definitions first, then the rows one by one, and
// finally reuses the same dataset for another structure.
void TestChangeLog::copiesOfStructureAndData()
{
    auto source = people();
    source->next();
    // An identical empty structure: field definitions copied, then created.
    ClientDataSet proxy(QStringLiteral("Proxy"));
    for (const auto &f : source->fields())
        proxy.fieldDefs().add(f->def());
    // NAME is already defined, and names that differ just in case count as duplicates.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, proxy.fieldDefs().add(QStringLiteral("name"), FieldType::String, 5));
    proxy.createDataSet();
    QVERIFY(proxy.isEmpty());
    // One more than the 20 characters of the definition.
    QCOMPARE(proxy.fieldByName(QStringLiteral("NAME"))->dataSize(), 21);
    // Row by row through variants, with the source's controls disabled.
    const Bookmark here = source->getBookmark();
    source->disableControls();
    for (source->first(); !source->eof(); source->next()) {
        proxy.append();
        // Fields are matched by name, not by position. A NULL passes through as an empty variant,
        // as Bob's QTY shows.
        for (const auto &f : source->fields())
            proxy.fieldByName(f->fieldName())->setValue(f->value());
        proxy.post();
    }
    // The position is restored before the controls are enabled again, so they come back on the
    // original row.
    source->gotoBookmark(here);
    source->enableControls();
    QCOMPARE(source->fieldByName(QStringLiteral("ID"))->asInteger(), 2);
    QCOMPARE(columnText(proxy, QStringLiteral("QTY")), QStringLiteral("5,~,7"));
    // Dropping the table forgets rows and structure.
    proxy.deleteTable();
    // The definitions are emptied before the new one is added, so the new table has a single
    // field.
    proxy.fieldDefs().clear();
    proxy.fieldDefs().add(QStringLiteral("fieldid"), FieldType::String, 30, true);
    proxy.createDataSet();
    QCOMPARE(proxy.fieldCount(), 1);
    QVERIFY(proxy.isEmpty());
}

// Supplies a main with a core application and no GUI. The moc file has to be included here because
// the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestChangeLog)
#include "tst_changelog.moc"
