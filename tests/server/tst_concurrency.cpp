// Two desks on one Firebird server work on the same plant: an edit of a
// field the other desk changed meanwhile, and an edit against a delete, go
// to the reconcile handling instead of overwriting; edits of different
// fields both stay; the user's choice in the reconcile window decides.
#include "data/datamodule_database.h"
#include "data/ireconcileerrordialog.h"
#include "platform/dataset/firebirdquery.h"
#include "support/firebirdserver.h"
#include "support/tempappfolder.h"
#include "support_desk.h"
#include "support_program.h"

#include <QtTest>

#include <memory>

using dataset::ReconcileAction;
using dataset::UpdateKind;
using servertests::Desk;
using servertests::serverValue;

// Lets addColumn and QFETCH carry a ReconcileAction as a column type. The macro has to stand at
// global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(ReconcileAction)

namespace {

const QString Refused = QStringLiteral("Record not found or changed by another user");
const QString Name = QStringLiteral("PLANT_LATIN_NAME");
const QString Category = QStringLiteral("PLANT_PRICE_CATEGORY");
const QString Note = QStringLiteral("PLANT_BLOB");

// Plant 1 has every field filled, plant 2 only its key.
constexpr int Filled = 1;
// Its other fields start as null, the case where a plain SQL "=" against the old value would never
// match. The "empty" rows below run on it.
constexpr int Empty = 2;

// Takes the place of the reconcile window: it returns the answer set beforehand and records each
// call, so a test can check how often it was asked and about what.
class AnsweringDialog : public IReconcileErrorDialog {
public:
    ReconcileAction Execute(dataset::ClientDataSet &, dataset::ReconcileError &error, UpdateKind kind) override
    {
        messages << error.message();
        kinds << kind;
        return answer;
    }
    ReconcileAction answer = ReconcileAction::Skip;
    QStringList messages;
    QList<UpdateKind> kinds;
};

} // namespace

class ConcurrencyTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void twoDesksEditOnePlant_data();
    void twoDesksEditOnePlant();
    void editAgainstDelete_data();
    void editAgainstDelete();
    void usersChoiceInTheReconcileWindow_data();
    void usersChoiceInTheReconcileWindow();

private:
    // Builds a desk from the location and login, not from a connection the test already holds, so
    // two desks share nothing but the server.
    std::unique_ptr<Desk> openDesk();

    // Declared before the connection: members are destroyed in reverse order, so the connection
    // goes before the server.
    testsupport::FirebirdServer m_server;
    std::unique_ptr<dataset::FirebirdConnection> m_admin;
};

void ConcurrencyTest::initTestCase()
{
    QString reason;
    // The database is only created once the server has started, and `reason` holds the text of
    // whichever step failed. A skip here skips all the tests of the class.
    if (!m_server.start(&reason) || !m_server.createDatabase(QStringLiteral("VERDANTA.IB"), &reason))
        QSKIP(qPrintable(reason));
    m_admin = std::make_unique<dataset::FirebirdConnection>();
    m_admin->Open(m_server.databaseLocation(), m_server.user(), m_server.password());
}

void ConcurrencyTest::cleanupTestCase()
{
    // The connection is closed while its server still runs.
    m_admin.reset();
    m_server.stop();
}

void ConcurrencyTest::init()
{
    // Runs before each data row, so a plant changed or deleted by one row is back for the next.
    dataset::FirebirdQuery q(*m_admin);
    q.Execute(QStringLiteral("delete from PLANT"));
    q.Execute(QStringLiteral("insert into PLANT (plant_key, plant_latin_name, plant_price_category, plant_blob) "
                             "values (?, 'Acer palmatum', 'A', '<p>Shade. Water in summer.</p>')"),
              QVariantList{Filled});
    q.Execute(QStringLiteral("insert into PLANT (plant_key) values (?)"), QVariantList{Empty});
}

std::unique_ptr<Desk> ConcurrencyTest::openDesk()
{
    return std::make_unique<Desk>(m_server.databaseLocation(), m_server.user(), m_server.password());
}

void ConcurrencyTest::twoDesksEditOnePlant_data()
{
    QTest::addColumn<int>("plant");
    QTest::addColumn<QString>("firstField");
    QTest::addColumn<QString>("secondField");
    QTest::addColumn<bool>("refused");

    QTest::newRow("the same note") << Filled << Note << Note << true;
    QTest::newRow("the same name") << Filled << Name << Name << true;
    QTest::newRow("the same, empty note") << Empty << Note << Note << true;
    // From here on the desks touch different fields of one row, which must not count as a clash.
    QTest::newRow("note and name") << Filled << Note << Name << false;
    QTest::newRow("name and category") << Filled << Name << Category << false;
    QTest::newRow("empty note and empty category") << Empty << Note << Category << false;
}

// Both desks read the plant; the first saves its edit, then the second.
void ConcurrencyTest::twoDesksEditOnePlant()
{
    QFETCH(int, plant);
    QFETCH(QString, firstField);
    QFETCH(QString, secondField);
    QFETCH(bool, refused);
    const QString firstValue = QStringLiteral("<p>first desk</p>");
    const QString secondValue = QStringLiteral("<p>second desk</p>");
    // Read before either desk saves. In the rows where both edit the same field, the first save
    // overwrites this value, and it is needed later to check the old value in the refusal.
    const QVariant secondBefore = serverValue(*m_admin, plant, secondField);
    // Both desks are opened before the first one saves. Opened later, the second would start from
    // the first desk's value and there would be nothing to refuse.
    auto first = openDesk();
    auto second = openDesk();

    first->edit(plant, firstField, firstValue);
    QCOMPARE(first->apply(), 0);
    second->edit(plant, secondField, secondValue);
    // apply gives the number of refused changes, here 0 or 1 since each desk has one edit.
    QCOMPARE(second->apply(), refused ? 1 : 0);

    QCOMPARE(serverValue(*m_admin, plant, firstField), QVariant(firstValue));
    if (refused) {
        QCOMPARE(second->refusals.size(), size_t(1));
        const dataset::ReconcileError &error = second->refusals.front();
        QCOMPARE(error.message(), Refused);
        QCOMPARE(error.updateKind(), UpdateKind::Modify);
        QVERIFY(error.hasCurrentRow());
        // A refusal carries three values. For "the same note" the current one is "first desk", the
        // old one the note from before both edits, and the new one "second desk".
        QCOMPARE(error.curValue(firstField), QVariant(firstValue));
        QCOMPARE(error.oldValue(secondField), secondBefore);
        QCOMPARE(error.newValue(secondField), QVariant(secondValue));
        // Skipped: the second desk's edit waits in its change log.
        QCOMPARE(second->plants().changeCount(), 1);
    } else {
        // Both edits must be stored: the first desk's field was checked above, so writing the
        // second field did not put its old value back.
        QVERIFY(second->refusals.empty());
        QCOMPARE(serverValue(*m_admin, plant, secondField), QVariant(secondValue));
        QCOMPARE(second->plants().changeCount(), 0);
    }
}

void ConcurrencyTest::editAgainstDelete_data()
{
    QTest::addColumn<bool>("deleteFirst");
    QTest::addColumn<QString>("field");
    QTest::newRow("delete, then edit") << true << Name;
    QTest::newRow("edit, then delete") << false << Name;
    QTest::newRow("delete, then note edited") << true << Note;
    QTest::newRow("note edited, then delete") << false << Note;
}

void ConcurrencyTest::editAgainstDelete()
{
    QFETCH(bool, deleteFirst);
    QFETCH(QString, field);
    const QString edited = QStringLiteral("<p>Acer rubrum: keep moist.</p>");
    auto first = openDesk();
    auto second = openDesk();
    // The names follow the role, while the saves below always run first, then second. So
    // `deleteFirst` alone decides which change reaches the server first and which is refused.
    Desk &deleting = deleteFirst ? *first : *second;
    Desk &editing = deleteFirst ? *second : *first;

    deleting.remove(Filled);
    editing.edit(Filled, field, edited);
    QCOMPARE(first->apply(), 0);
    QCOMPARE(second->apply(), 1);

    QCOMPARE(second->refusals.size(), size_t(1));
    const dataset::ReconcileError &error = second->refusals.front();
    QCOMPARE(error.message(), Refused);
    // The kind is that of the refused change, not of the one that won: with the delete first, the
    // refused change is a Modify.
    QCOMPARE(error.updateKind(), deleteFirst ? UpdateKind::Modify : UpdateKind::Delete);
    // The reconcile window shows what the server holds: nothing after the
    // delete, the other desk's edit before it.
    QCOMPARE(error.hasCurrentRow(), !deleteFirst);
    if (!deleteFirst)
        QCOMPARE(error.curValue(field), QVariant(edited));
    QCOMPARE(serverValue(*m_admin, Filled, field), deleteFirst ? QVariant(QStringLiteral("<none>")) : QVariant(edited));
}

void ConcurrencyTest::usersChoiceInTheReconcileWindow_data()
{
    QTest::addColumn<ReconcileAction>("answer");
    QTest::addColumn<bool>("mineWins");

    QTest::newRow("Skip") << ReconcileAction::Skip << false;
    QTest::newRow("Cancel") << ReconcileAction::Cancel << false;
    QTest::newRow("Refresh") << ReconcileAction::Refresh << false;
    QTest::newRow("Abort") << ReconcileAction::Abort << false;
    QTest::newRow("Merge") << ReconcileAction::Merge << true;
}

// The second desk is the program: its refusal reaches the reconcile window
// through the database module. Merge writes the user's note over the other
// desk's; any other answer leaves the other desk's note, which the desk
// then shows, and nothing pending.
void ConcurrencyTest::usersChoiceInTheReconcileWindow()
{
    QFETCH(ReconcileAction, answer);
    QFETCH(bool, mineWins);
    testsupport::TempAppFolder folder;
    servertests::writeInstallation(m_server, folder.path());
    TDataModule_Database module;
    // The handler attached below is named without an object, so the module is made reachable
    // through the global pointer before anything can be refused.
    DataModule_Database = &module;
    servertests::connectProgram(module, folder.path());
    AnsweringDialog dialog;
    dialog.answer = answer;
    module.SetReconcileErrorDialog(&dialog);

    const QString theirs = QStringLiteral("<p>Theirs: full sun.</p>");
    const QString mine = QStringLiteral("<p>Mine: half shade.</p>");
    auto other = openDesk();
    // This desk works on the module's own connection, so its edits go through the same connection
    // as the program's.
    Desk program(module.Connection());
    program.plants().onReconcileError = TDataModule_Database::ReconcileErrorHandler;

    other->edit(Filled, Note, theirs);
    QCOMPARE(other->apply(), 0);
    program.edit(Filled, Note, mine);
    // The result is 1 for every answer, Merge included, although Merge does get the user's note
    // stored.
    QCOMPARE(module.ApplyUpdateToDataset(program.plants()), 1);

    // Cleared before the checks below, because a failing QCOMPARE leaves the function and `module`
    // is a local of it.
    DataModule_Database = nullptr;
    QCOMPARE(dialog.messages, QStringList{Refused});
    // Exactly one call is expected, so the write that follows Merge must not bring the window up
    // again.
    QCOMPARE(dialog.kinds, QList<UpdateKind>{UpdateKind::Modify});
    const QVariant winner = mineWins ? mine : theirs;
    QCOMPARE(serverValue(*m_admin, Filled, Note), winner);
    QCOMPARE(program.value(Filled, Note), winner);
    // Skip ends with 0 here too, while in twoDesksEditOnePlant the skipped edit stays counted as
    // 1. The difference is that this save goes through ApplyUpdateToDataset.
    QCOMPARE(program.plants().changeCount(), 0);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(ConcurrencyTest)
#include "tst_concurrency.moc"
