/*
 * Pins down the order in which a data set runs its handlers and notifies its DataSource, and the
 * state it ends in. Most tests build the three-row table from people(), bring it into a starting
 * state, attach a recorder, perform one operation and compare the recorded trace as a single
 * string. State(n) entries come from the source, with 0 for inactive, 1 for browse, 2 for edit and
 * 3 for insert. Further tests cover master and detail, disabled controls, changes still held by a
 * control, refused posts and aborting handlers.
 */
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/databaseerror.h"
#include "platform/dataset/datasource.h"

#include "support_eventrecorder.h"
#include "support_literaltable.h"

#include <QtTest>
#include <utility>

using namespace dataset;
using testsupport::EventRecorder;

namespace {

// Each value names one case of order(), which switches on it twice: once to prepare the data set
// and once to act. A new value needs a row in order_data() and a case in the second switch, and
// one in the first if the freshly opened table is not the right start.
enum class Op {
    Open,
    OpenEmpty,
    Close,
    CloseInEdit,
    Insert,
    Append,
    InsertWhileModified,
    Edit,
    EditEmpty,
    PostEdit,
    PostInBrowse,
    CancelEdit,
    CancelInsert,
    DeleteBrowse,
    DeleteInEdit,
    DeleteInInsert,
    First,
    Last,
    NextMoves,
    NextAtEnd,
    PriorAtStart,
    NextWhileEditingUnmodified,
    LocateFound,
    LocateMissing,
    GotoBookmark,
    PostRefused,
};

// Returns an open table with the cursor on Ann. ID carries the mark for a required field, which
// the refused post relies on, and the caller owns the result.
std::unique_ptr<ClientDataSet> people()
{
    return testsupport::literalTable(QStringLiteral("ID:I!;NAME:S10"),
                                     {QStringLiteral("1|Ann"), QStringLiteral("2|Bob"), QStringLiteral("3|Cid")});
}

} // namespace

// Lets the test table carry Op values as a column type. The macro belongs at global scope, after
// the enum and before the first addColumn<Op>.
Q_DECLARE_METATYPE(Op)

class TestEvents : public QObject {
    Q_OBJECT

private slots:
    void order_data();
    void order();
    void checkBrowseMode();
    void masterScrollReachesDetail();
    void closingFlagConsumesExactlyTheCloseNotification();
    void disableControlsWithholdsNotifications();
    void pendingChangesAskedForFirst_data();
    void pendingChangesAskedForFirst();
    void postErrorActions_data();
    void postErrorActions();
    void abortInBeforeHandlersKeepsState();
    void fieldChangeNotifiesWithTheField();
};

void TestEvents::order_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("state");
    // Opening reports a scroll only when there is a record to land on, so the empty table ends its
    // trace at AfterOpen.
    QTest::newRow("open") << Op::Open << "BeforeOpen State(1) AfterOpen AfterScroll" << 1;
    QTest::newRow("open empty") << Op::OpenEmpty << "BeforeOpen State(1) AfterOpen" << 1;
    QTest::newRow("close") << Op::Close << "BeforeClose State(0) AfterClose" << 0;
    // Closing drops the edit without BeforeCancel or AfterCancel and goes from edit straight to
    // inactive, in one state notification.
    QTest::newRow("close while editing") << Op::CloseInEdit << "BeforeClose State(0) AfterClose" << 0;
    // The state changes before NewRecord, so a handler that fills in defaults already finds the
    // data set in insert.
    QTest::newRow("insert") << Op::Insert << "BeforeInsert BeforeScroll State(3) NewRecord AfterInsert AfterScroll" << 3;
    QTest::newRow("append") << Op::Append << "BeforeInsert BeforeScroll State(3) NewRecord AfterInsert AfterScroll" << 3;
    // The pending edit is posted in full, back to browse, before the first insert event appears.
    QTest::newRow("insert posts a modified edit first")
        << Op::InsertWhileModified
        << "BeforePost State(1) AfterPost BeforeInsert BeforeScroll State(3) NewRecord AfterInsert AfterScroll" << 3;
    QTest::newRow("edit") << Op::Edit << "BeforeEdit State(2) AfterEdit" << 2;
    // With no record to edit, edit() takes the insert path and its trace equals that of insert().
    QTest::newRow("edit of an empty dataset inserts")
        << Op::EditEmpty << "BeforeInsert BeforeScroll State(3) NewRecord AfterInsert AfterScroll" << 3;
    QTest::newRow("post") << Op::PostEdit << "BeforePost State(1) AfterPost" << 1;
    QTest::newRow("post while browsing does nothing") << Op::PostInBrowse << "" << 1;
    QTest::newRow("cancel edit") << Op::CancelEdit << "BeforeCancel State(1) AfterCancel" << 1;
    QTest::newRow("cancel insert") << Op::CancelInsert << "BeforeCancel State(1) AfterCancel" << 1;
    // A delete from browse changes no state, so no State entry appears; from edit, State(1) comes
    // between BeforeScroll and AfterDelete.
    QTest::newRow("delete") << Op::DeleteBrowse << "BeforeDelete BeforeScroll AfterDelete AfterScroll" << 1;
    QTest::newRow("delete while editing") << Op::DeleteInEdit << "BeforeDelete BeforeScroll State(1) AfterDelete AfterScroll" << 1;
    // The new row was never stored, so deleting it is the same as cancelling it, and no delete
    // handler runs.
    QTest::newRow("delete while inserting cancels") << Op::DeleteInInsert << "BeforeCancel State(1) AfterCancel" << 1;
    // The cursor is already on the first row, yet first() reports both scroll events.
    QTest::newRow("first") << Op::First << "BeforeScroll AfterScroll" << 1;
    QTest::newRow("last") << Op::Last << "BeforeScroll AfterScroll" << 1;
    QTest::newRow("next") << Op::NextMoves << "BeforeScroll AfterScroll" << 1;
    // BeforeScroll runs before it is known whether the cursor can move; AfterScroll follows only a
    // real move. The prior() case mirrors this at the start.
    QTest::newRow("next at the end does not move") << Op::NextAtEnd << "BeforeScroll" << 1;
    QTest::newRow("prior at the start does not move") << Op::PriorAtStart << "BeforeScroll" << 1;
    QTest::newRow("scrolling cancels an unmodified edit")
        << Op::NextWhileEditingUnmodified << "BeforeCancel State(1) AfterCancel BeforeScroll AfterScroll" << 1;
    QTest::newRow("locate found") << Op::LocateFound << "BeforeScroll AfterScroll" << 1;
    // A failed search is silent: not even BeforeScroll is reported.
    QTest::newRow("locate not found") << Op::LocateMissing << "" << 1;
    QTest::newRow("goto bookmark") << Op::GotoBookmark << "BeforeScroll AfterScroll" << 1;
    // The inserted row has no ID, so the post fails after BeforePost. No State entry follows,
    // since the data set stays in insert.
    QTest::newRow("refused post stays in insert") << Op::PostRefused << "BeforePost PostError" << 3;
}

void TestEvents::order()
{
    QFETCH(Op, op);
    QFETCH(QString, events);
    QFETCH(int, state);

    auto ds = people();
    // The source gets a plain pointer and does not own the data set. Declared after ds, it is
    // destroyed before it.
    DataSource source(ds.get());
    Bookmark bookmark;
    // Preparation, not recorded.
    switch (op) {
    case Op::Open: ds->close(); break;
    case Op::OpenEmpty:
        ds->emptyDataSet();
        ds->close();
        break;
    case Op::CloseInEdit:
    case Op::PostEdit:
    case Op::CancelEdit:
    case Op::DeleteInEdit:
    case Op::NextWhileEditingUnmodified:
        // All five cases need an open edit with nothing changed yet; PostEdit gets its change
        // after the switch.
        ds->edit();
        break;
    case Op::InsertWhileModified:
        ds->edit();
        ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Abe"));
        break;
    case Op::EditEmpty: ds->emptyDataSet(); break;
    case Op::CancelInsert:
    case Op::DeleteInInsert:
    case Op::PostRefused:
        ds->insert();
        break;
    case Op::NextAtEnd: ds->last(); break;
    case Op::GotoBookmark:
        // The bookmark marks the last row and the cursor is then moved away, so that going back to
        // it is a real move.
        ds->last();
        bookmark = ds->getBookmark();
        ds->first();
        break;
    default: break;
    }
    if (op == Op::PostEdit)
        ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Abe"));

    // Attached only now, so that events from the preparation stay out of the trace.
    EventRecorder rec(*ds, &source);
    switch (op) {
    case Op::Open:
    case Op::OpenEmpty: ds->open(); break;
    case Op::Close:
    case Op::CloseInEdit: ds->close(); break;
    case Op::Insert:
    case Op::InsertWhileModified: ds->insert(); break;
    case Op::Append: ds->append(); break;
    case Op::Edit:
    case Op::EditEmpty: ds->edit(); break;
    case Op::PostEdit:
    case Op::PostInBrowse: ds->post(); break;
    case Op::CancelEdit:
    case Op::CancelInsert: ds->cancel(); break;
    case Op::DeleteBrowse:
    case Op::DeleteInEdit:
    case Op::DeleteInInsert: ds->deleteRecord(); break;
    case Op::First: ds->first(); break;
    case Op::Last: ds->last(); break;
    case Op::NextMoves:
    case Op::NextAtEnd:
    case Op::NextWhileEditingUnmodified: ds->next(); break;
    case Op::PriorAtStart: ds->prior(); break;
    case Op::LocateFound: QVERIFY(ds->locate(QStringLiteral("NAME"), QStringLiteral("Cid"))); break;
    case Op::LocateMissing: QVERIFY(!ds->locate(QStringLiteral("NAME"), QStringLiteral("Zed"))); break;
    case Op::GotoBookmark: ds->gotoBookmark(bookmark); break;
    case Op::PostRefused:
        // The exception is caught by the macro, so the trace and the state can still be compared
        // below.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->post());
        break;
    }
    // Taking the trace also empties it, which lets other tests compare one step after another.
    QCOMPARE(rec.take(), events);
    QCOMPARE(int(ds->state()), state);
}

void TestEvents::checkBrowseMode()
{
    auto ds = people();
    ds->edit();
    ds->checkBrowseMode();   // nothing changed: cancelled
    QCOMPARE(ds->state(), dsBrowse);
    // The cancelled edit must leave no entry in the change log.
    QCOMPARE(ds->changeCount(), 0);

    ds->edit();
    ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Ada"));
    ds->checkBrowseMode();   // modified: posted
    QCOMPARE(ds->changeCount(), 1);
    QCOMPARE(ds->fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("Ada"));

    // Values set by OnNewRecord do not count as a modification: scrolling
    // away from such a new row drops it.
    ds->onNewRecord = [](ClientDataSet &d) { d.fieldByName(QStringLiteral("ID"))->setAsInteger(99); };
    ds->append();
    // Although the handler has filled in ID, the row counts as unmodified, so first() cancels it
    // instead of posting it.
    QVERIFY(!ds->isModified());
    ds->first();
    QCOMPARE(ds->recordCount(), 3);
    QVERIFY(!ds->locate(QStringLiteral("ID"), 99));
}

void TestEvents::masterScrollReachesDetail()
{
    auto master = testsupport::literalTable(QStringLiteral("MID:I"), {QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("M"));
    auto detail = testsupport::literalTable(QStringLiteral("MID:I;LINE:I;TEXT:S10"),
                                            {QStringLiteral("1|1|a"), QStringLiteral("1|2|b"), QStringLiteral("2|1|c")},
                                            QStringLiteral("D"));
    DataSource masterSource(master.get());
    DataSource detailSource(detail.get());
    // MID leads the detail's index and is also its link to the master. With the master on MID 1,
    // two of the three detail rows remain.
    detail->setIndexFieldNames(QStringLiteral("MID;LINE"));
    detail->setMasterFields(QStringLiteral("MID"));
    detail->setMasterSource(&masterSource);
    QCOMPARE(detail->recordCount(), 2);

    // Both data sets write into one trace, with prefixes M: and D:, because two separate recorders
    // could not show how their events interleave.
    testsupport::SharedRecorder rec;
    rec.attach(*master, &masterSource, QStringLiteral("M:"));
    rec.attach(*detail, &detailSource, QStringLiteral("D:"));
    master->next();
    // The detail follows while the master is still scrolling: its two events lie between the
    // master's own.
    QCOMPARE(rec.take(), QStringLiteral("M:BeforeScroll D:BeforeScroll D:AfterScroll M:AfterScroll"));
    QCOMPARE(testsupport::columnText(*detail, QStringLiteral("TEXT")), QStringLiteral("c"));

    // A pending detail edit is posted before the detail follows the master.
    detail->edit();
    detail->fieldByName(QStringLiteral("TEXT"))->setAsString(QStringLiteral("C"));
    // Throws away the entries from starting the edit, leaving the trace empty for the scroll.
    rec.take();
    master->prior();
    // The detail's post comes after the master's BeforeScroll but before the detail's own scroll,
    // so the change goes to the row under the old master.
    QCOMPARE(rec.take(), QStringLiteral("M:BeforeScroll D:BeforePost D:State(1) D:AfterPost D:BeforeScroll D:AfterScroll M:AfterScroll"));
    // After following the master the detail stands on its first row in index order, not on its
    // earlier position.
    QCOMPARE(detail->recNo(), 1);
    QCOMPARE(detail->fieldByName(QStringLiteral("LINE"))->asInteger(), 1);
    QCOMPARE(testsupport::columnText(*detail, QStringLiteral("TEXT")), QStringLiteral("a,b"));
}

void TestEvents::closingFlagConsumesExactlyTheCloseNotification()
{
    // The module pattern: a flag set before close makes the next state
    // notification be skipped; everything after it is handled again.
    auto ds = people();
    DataSource source(ds.get());
    bool closing = false;
    QStringList handled;
    // The first notification after the flag is set clears it and is not handled. A close that also
    // reported browse on the way would use up the flag there, and the inactive state would then
    // land in the list.
    source.onStateChange = [&](DataSource &s) {
        if (closing) {
            closing = false;
            return;
        }
        handled << dataSetStateName(s.state());
    };
    ds->edit();
    // Forgets the notification from edit(), so the list must remain empty across the close.
    handled.clear();
    closing = true;
    ds->close();   // from edit straight to inactive: one notification
    QVERIFY(!closing);
    QVERIFY(handled.isEmpty());
    ds->open();
    ds->edit();
    QCOMPARE(handled, (QStringList{QStringLiteral("dsBrowse"), QStringLiteral("dsEdit")}));
}

void TestEvents::disableControlsWithholdsNotifications()
{
    auto ds = people();
    DataSource source(ds.get());
    // The last argument also records data changes, which appear as Data entries and are absent
    // from the traces of order().
    EventRecorder rec(*ds, &source, QString(), true);
    ds->disableControls();
    // Disabling nests: two calls need two enableControls() calls before notifications resume.
    ds->disableControls();
    QVERIFY(ds->controlsDisabled());
    ds->edit();
    ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Z"));
    ds->enableControls();
    QVERIFY(ds->controlsDisabled());
    // The handlers still run; the source hears nothing.
    QCOMPARE(rec.take(), QStringLiteral("BeforeEdit AfterEdit"));
    ds->enableControls();
    QVERIFY(!ds->controlsDisabled());
    // The last enable makes up for what was withheld: one State entry with the present state and
    // one Data entry, however many changes came before.
    QCOMPARE(rec.take(), QStringLiteral("State(2) Data"));

    // Same state at both ends: no state notification, one data change.
    ds->disableControls();
    ds->post();
    ds->edit();
    ds->enableControls();
    // The state was 2 when the controls were disabled and is 2 again after post and edit, so the
    // steps in between never reach the source.
    QCOMPARE(rec.take(), QStringLiteral("BeforePost AfterPost BeforeEdit AfterEdit Data"));
    ds->enableControls();   // unbalanced: ignored
    QVERIFY(!ds->controlsDisabled());
}

void TestEvents::pendingChangesAskedForFirst_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<bool>("disabled");    // the controls are disabled around the operation
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("first");    // the first row's name afterwards

    QTest::newRow("post") << "post" << false << "UpdateData BeforePost State(1) AfterPost" << "Pending";
    // The control's value is written before the decision to post or cancel. That makes the edit a
    // modified one, so scrolling posts it.
    QTest::newRow("scroll") << "next" << false << "UpdateData BeforePost State(1) AfterPost BeforeScroll AfterScroll"
                            << "Pending";
    QTest::newRow("scroll, controls disabled")
        << "next" << true << "UpdateData BeforePost AfterPost BeforeScroll AfterScroll" << "Pending";
    QTest::newRow("asked by code, controls disabled") << "updateRecord" << true << "UpdateData" << "Pending";
    // The control is asked, but closing does not post, so the value is lost and the first name is
    // still Ann.
    QTest::newRow("close") << "close" << false << "UpdateData BeforeClose State(0) AfterClose" << "Ann";
    QTest::newRow("scroll while browsing") << "browse next" << false << "BeforeScroll AfterScroll" << "Ann";
}

// Before a dataset posts, scrolls or closes, and when code asks, the
// controls are asked for a change they hold (also while they are
// disabled); a browsing dataset has none to ask for.
void TestEvents::pendingChangesAskedForFirst()
{
    QFETCH(QString, op);
    QFETCH(bool, disabled);
    QFETCH(QString, events);
    QFETCH(QString, first);
    auto ds = people();
    DataSource source(ds.get());
    // Every case except "browse next" starts in edit; that one must show that a browsing data set
    // does not ask.
    if (op != QLatin1String("browse next"))
        ds->edit();
    EventRecorder rec(*ds, &source);
    // A control holding one change: written when first asked for.
    bool pending = true;
    source.onUpdateData = [&](DataSource &) {
        // Reads the flag and clears it in one step, so later requests return at once and the trace
        // holds a single UpdateData.
        if (!std::exchange(pending, false))
            return;
        rec.add(QStringLiteral("UpdateData"));
        ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Pending"));
    };
    if (disabled)
        ds->disableControls();
    if (op == QLatin1String("post"))
        ds->post();
    else if (op.endsWith(QLatin1String("next")))
        ds->next();
    else if (op == QLatin1String("close"))
        ds->close();
    else
        ds->updateRecord();
    // Taken before the controls are enabled again, since enabling sends notifications that would
    // end up in the trace.
    QCOMPARE(rec.take(), events);
    if (disabled)
        ds->enableControls();
    if (!ds->isActive())
        ds->open();
    // In the updateRecord case the edit is still open and modified here; moving to the first row
    // posts it, so the name can be read in browse.
    ds->first();
    QCOMPARE(ds->fieldByName(QStringLiteral("NAME"))->asString(), first);
}

void TestEvents::postErrorActions_data()
{
    // Action and state travel as int and the handler casts the action back, so no further type has
    // to be declared for the table.
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("state");
    QTest::newRow("fail with the handler's message") << int(DataAction::Fail) << "A Name of Ann already exists" << 3;
    QTest::newRow("abort") << int(DataAction::Abort) << "" << 3;
    // The handler changes the name to Dee, the repeated post goes through and the data set ends in
    // browse.
    QTest::newRow("retry after a fix") << int(DataAction::Retry) << "" << 1;
}

void TestEvents::postErrorActions()
{
    QFETCH(int, action);
    QFETCH(QString, message);
    QFETCH(int, state);
    auto ds = people();
    // The unique index makes a second Ann a key violation, which is what brings the handler into
    // play.
    ds->addIndex(QStringLiteral("X1NAME"), QStringLiteral("NAME"), ixUnique);
    int calls = 0;
    ds->onPostError = [&](ClientDataSet &d, core::Exception &e, DataAction &a) {
        ++calls;
        QVERIFY(e.message().toUpper().contains(QLatin1String("KEY VIOLATION")));
        a = DataAction(action);
        if (a == DataAction::Fail)
            e.setMessage(QStringLiteral("A Name of %1 already exists").arg(d.fieldByName(QStringLiteral("NAME"))->asString()));
        if (a == DataAction::Retry)
            d.fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Dee"));
    };
    ds->insert();
    ds->fieldByName(QStringLiteral("ID"))->setAsInteger(4);
    ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Ann"));
    QString caught;
    bool aborted = false;
    try {
        ds->post();
    } catch (const core::EAbort &) {
        aborted = true;
    } catch (const core::Exception &e) {
        caught = e.message();
    }
    // One call also for Retry: the second attempt succeeds and does not come back to the handler.
    QCOMPARE(calls, 1);
    QCOMPARE(caught, message);
    QCOMPARE(aborted, action == int(DataAction::Abort));
    QCOMPARE(int(ds->state()), state);
    // A refused row is not counted while it waits in insert; a posted one makes four.
    QCOMPARE(ds->recordCount(), state == 1 ? 4 : 3);
}

void TestEvents::abortInBeforeHandlersKeepsState()
{
    auto ds = people();
    // An abort from a before handler stops the operation before anything has changed, so both the
    // edit and the typed value survive.
    ds->beforeCancel = [](ClientDataSet &) { core::Abort(); };
    ds->beforeDelete = [](ClientDataSet &) { core::Abort(); };
    ds->edit();
    ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Q"));
    QVERIFY_THROWS_EXCEPTION(core::EAbort, ds->cancel());
    QCOMPARE(ds->state(), dsEdit);
    QCOMPARE(ds->fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("Q"));
    // Cancelling is blocked by the handler, so the edit is ended by posting before the delete is
    // tried.
    ds->post();
    QVERIFY_THROWS_EXCEPTION(core::EAbort, ds->deleteRecord());
    QCOMPARE(ds->recordCount(), 3);
}

void TestEvents::fieldChangeNotifiesWithTheField()
{
    auto ds = people();
    DataSource source(ds.get());
    EventRecorder rec(*ds, &source, QString(), true);
    // A field can be assigned only while the data set is being edited or inserted into; in browse
    // it throws.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ds->fieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("x")));
    ds->edit();
    rec.take();
    ds->fieldByName(QStringLiteral("name"))->setAsString(QStringLiteral("x"));
    // The trace shows the field's own spelling although the lookup used lower case.
    QCOMPARE(rec.take(), QStringLiteral("Data(NAME)"));
    // AutoEdit: a control asking to edit puts the dataset into edit.
    ds->cancel();
    QVERIFY(source.edit());
    QCOMPARE(ds->state(), dsEdit);
    ds->cancel();
    source.setAutoEdit(false);
    // Without AutoEdit the request is turned down and reported by the return value, not by an
    // exception.
    QVERIFY(!source.edit());
}

QTEST_GUILESS_MAIN(TestEvents)
#include "tst_events.moc"
