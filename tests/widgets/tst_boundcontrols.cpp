/*
 * Drives the data-bound controls as a user would, with keys, clicks, menus and focus changes, and
 * checks what reaches the dataset and when. A Form supplies a dataset with one posted record, a
 * source and a window; a test adds controls bound to fields, then compares the control's text, the
 * field's value and the dataset's state. Two questions run through the tests: whether a browsed
 * record may be changed, and at which moment a pending change is written, be it Enter, loss of
 * focus or a post. Form::show comes before simulated keys and focus changes, which need an active
 * window.
 */
#include "widgetstests.h"

#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/widgets/dbcheckbox.h"
#include "platform/widgets/dbcombobox.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/dbdateedit.h"
#include "platform/widgets/dbedit.h"
#include "platform/widgets/dbmemo.h"
#include "platform/widgets/dbradiogroup.h"
#include "platform/widgets/dbrichedit.h"
#include "support/reportederrors.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QToolButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <memory>

using dataset::ClientDataSet;
using dataset::DataSource;
using dataset::FieldType;
using namespace widgets;

namespace {

// One record to bind controls to, in a shown and active window.
struct Form {
    // The order of these members matters: they are destroyed from the last to the first, so the
    // window and the controls it owns go before the source and the dataset they are bound to. The
    // line edit goes before its parent window, which therefore does not delete it a second time.
    ClientDataSet ds{QStringLiteral("Record")};
    DataSource source{&ds};
    QWidget window;
    QLineEdit other{&window};   // somewhere for the focus to go

    // Leaves the dataset open and browsing on its single record, since post ends the append. Tests
    // that need an edit start it themselves.
    Form()
    {
        ds.fieldDefs().add(QStringLiteral("NAME"), FieldType::String, 8);
        ds.fieldDefs().add(QStringLiteral("PRICE"), FieldType::Float);
        ds.fieldDefs().add(QStringLiteral("FLAG"), FieldType::String, 1);
        ds.fieldDefs().add(QStringLiteral("KIND"), FieldType::String, 10);
        ds.fieldDefs().add(QStringLiteral("WHEN"), FieldType::Date);
        ds.fieldDefs().add(QStringLiteral("NOTE"), FieldType::Memo);
        ds.createDataSet();
        ds.append();
        field("NAME")->setAsString(QStringLiteral("Sage"));
        field("PRICE")->setAsFloat(3.5);
        field("FLAG")->setAsString(QStringLiteral("1"));
        field("KIND")->setAsString(QStringLiteral("Medium"));
        field("WHEN")->setValue(QDate(2024, 3, 9));
        field("NOTE")->setAsString(QStringLiteral("plain note"));
        ds.post();
        // Makes the shown and the stored form of PRICE differ: 3.5 is displayed as 3.50, which
        // lets a test tell display text from edit text.
        field("PRICE")->setDisplayFormat(QStringLiteral("0.00"));
        new QVBoxLayout(&window);
        window.layout()->addWidget(&other);
    }
    dataset::Field *field(const char *name) const { return ds.fieldByName(QString::fromLatin1(name)); }
    template <typename Control>
    Control *add(const char *fieldName)
    {
        // The window owns the control, so tests hold plain pointers and delete nothing. Binding
        // already fills the control from the current record; the window need not be shown for
        // that.
        auto *control = new Control(&window);
        window.layout()->addWidget(control);
        control->bind(&source, QString::fromLatin1(fieldName));
        return control;
    }
    // A check box or radio button takes a click on its mark, not on the
    // empty part of its row.
    static void clickMark(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(7, button->height() / 2)); }
    // Focus only takes effect in an active window, so tests wrap this in QVERIFY and stop here if
    // the window system does not activate it, rather than fail later on keys that went nowhere.
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

// Each test builds its own controls, so no edit or setting carries over to the next. Qt calls a
// slot ending in _data first and then runs the slot of the same name once for each row.
class BoundControlTest : public QObject {
    Q_OBJECT
private slots:
    void disabledWhileClosed();
    void typingNeedsAnEditableRecord_data();
    void typingNeedsAnEditableRecord();
    void typingStartsTheEditWhereTheCaretIs_data();
    void typingStartsTheEditWhereTheCaretIs();
    void editShowsDisplayTextAndWritesOnEnterOrFocusOut();
    void pendingTypingIsPostedAndEscapeRestores();
    void pictureMaskDecidesWhatCanBeWritten();
    void checkBoxWritesItsValues();
    void radioGroupStoresItemText();
    void comboBoxListOnlyAndEditable();
    void aChoiceFromTheListStartsTheEdit_data();
    void aChoiceFromTheListStartsTheEdit();
    void aPasteFromTheMenuStartsTheEdit_data();
    void aPasteFromTheMenuStartsTheEdit();
    void dateEditAllowsEmpty();
    void dateTypedWithSeparators_data();
    void dateTypedWithSeparators();
    void richEditStoresHtml();
    void richEditListAndFormatKeys();
    void memoWritesOnFocusOut();
    void pendingChangeWritesOnlyIntoItsRecord_data();
    void pendingChangeWritesOnlyIntoItsRecord();
};

// The controls must follow the dataset's closing and opening by themselves: nothing is bound again
// between close and open, and the posted record is still there afterwards.
void BoundControlTest::disabledWhileClosed()
{
    Form f;
    auto *edit = f.add<DBEdit>("NAME");
    auto *check = f.add<DBCheckBox>("FLAG");
    QVERIFY(edit->isEnabled());
    QCOMPARE(edit->text(), QStringLiteral("Sage"));
    // The limit comes from the size given to NAME in its field definition, not from a setting on
    // the control.
    QCOMPARE(edit->maxLength(), 8);
    f.ds.close();
    QVERIFY(!edit->isEnabled());
    QVERIFY(!check->isEnabled());
    QCOMPARE(edit->text(), QString());
    f.ds.open();
    QVERIFY(edit->isEnabled());
    QCOMPARE(edit->text(), QStringLiteral("Sage"));
    // A field the dataset does not have leaves the control disabled.
    edit->bind(&f.source, QStringLiteral("MISSING"));
    QVERIFY(!edit->isEnabled());
}

// The rows spell out one rule: a change is accepted if the field is not read-only and the dataset
// is either in edit already, or the control edits in place and the source has AutoEdit. Editing in
// place without AutoEdit is therefore refused, and a read-only field is refused even during an
// edit.
void BoundControlTest::typingNeedsAnEditableRecord_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<bool>("autoEdit");
    QTest::addColumn<bool>("fieldReadOnly");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("browse") << false << false << true << false << false;
    QTest::newRow("browse, editing in place") << false << true << true << false << true;
    QTest::newRow("browse, in place, no AutoEdit") << false << true << false << false << false;
    QTest::newRow("edit") << true << false << true << false << true;
    QTest::newRow("edit, read-only field") << true << false << true << true << false;
}

void BoundControlTest::typingNeedsAnEditableRecord()
{
    QFETCH(bool, editing);
    QFETCH(bool, inPlace);
    QFETCH(bool, autoEdit);
    QFETCH(bool, fieldReadOnly);
    QFETCH(bool, accepted);

    Form f;
    auto *edit = f.add<DBEdit>("NAME");
    auto *check = f.add<DBCheckBox>("FLAG");
    check->setValueChecked(QStringLiteral("1"));
    check->setValueUnchecked(QStringLiteral("0"));
    QVERIFY(f.show());
    f.source.setAutoEdit(autoEdit);
    edit->setEditInPlace(inPlace);
    check->setEditInPlace(inPlace);
    f.field("NAME")->setReadOnly(fieldReadOnly);
    f.field("FLAG")->setReadOnly(fieldReadOnly);
    if (editing)
        f.ds.edit();
    edit->setFocus();
    // Clears any selection and puts the caret last, so an accepted x gives Sagex instead of
    // replacing the name.
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("x"));
    QCOMPARE(edit->text(), accepted ? QStringLiteral("Sagex") : QStringLiteral("Sage"));
    // A refused key must not start an edit either. The read-only row still expects dsEdit, because
    // there the test itself had called edit.
    QCOMPARE(f.ds.state(), accepted || editing ? dataset::dsEdit : dataset::dsBrowse);
    Form::clickMark(check);
    // The check box keeps to the same rule: accepted, the click turns 1 into 0. In the row that
    // edits in place the key typed above has already started the edit, so this click tests the
    // write and not the start.
    QCOMPARE(f.field("FLAG")->asString(), accepted ? QStringLiteral("0") : QStringLiteral("1"));
}

// The names pick the branch in the test that builds the control. The paste test uses the same
// rows, so a kind added here needs a branch there as well.
void BoundControlTest::typingStartsTheEditWhereTheCaretIs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("edit") << QStringLiteral("edit");
    QTest::newRow("memo") << QStringLiteral("memo");
    QTest::newRow("rich edit") << QStringLiteral("rich edit");
}

// The first key typed into a browsed record starts the edit; it lands
// where the caret is, and the caret stays there for the keys after it.
void BoundControlTest::typingStartsTheEditWhereTheCaretIs()
{
    QFETCH(QString, kind);
    Form f;
    // These three hide the differences between the controls: the widget that takes the keys, a way
    // to read its text and a way to place its caret. For the rich edit all three go to its inner
    // editor, not to the bound control.
    QWidget *typed = nullptr;
    std::function<QString()> shown;
    std::function<void(int)> placeCaret;
    if (kind == QLatin1String("edit")) {
        auto *edit = f.add<DBEdit>("NAME");
        edit->setEditInPlace(true);
        typed = edit;
        shown = [edit] { return edit->text(); };
        placeCaret = [edit](int at) { edit->setCursorPosition(at); };
    } else if (kind == QLatin1String("memo")) {
        auto *memo = f.add<DBMemo>("NOTE");
        memo->setEditInPlace(true);
        typed = memo;
        shown = [memo] { return memo->toPlainText(); };
        placeCaret = [memo](int at) {
            QTextCursor c = memo->textCursor();
            c.setPosition(at);
            memo->setTextCursor(c);
        };
    } else {
        auto *rich = f.add<DBRichEdit>("NOTE");
        rich->setEditInPlace(true);
        typed = rich->editor();
        shown = [rich] { return rich->editor()->toPlainText(); };
        placeCaret = [rich](int at) {
            QTextCursor c = rich->editor()->textCursor();
            c.setPosition(at);
            rich->editor()->setTextCursor(c);
        };
    }
    QVERIFY(f.show());
    typed->setFocus();
    const QString before = shown();
    placeCaret(2);
    // Two keys are needed: the first starts the edit, and the second shows whether the control's
    // reaction to the new state moved the caret.
    QTest::keyClicks(typed, QStringLiteral("xy"));
    QCOMPARE(f.ds.state(), dataset::dsEdit);
    // With the caret at 2, Sage becomes Saxyge and "plain note" becomes "plxyain note". A caret
    // reset to the start or the end after the first key would put the y elsewhere.
    QCOMPARE(shown(), before.left(2) + QStringLiteral("xy") + before.mid(2));
}

void BoundControlTest::editShowsDisplayTextAndWritesOnEnterOrFocusOut()
{
    Form f;
    auto *price = f.add<DBEdit>("PRICE");
    auto *name = f.add<DBEdit>("NAME");
    QVERIFY(f.show());
    QCOMPARE(price->text(), QStringLiteral("3.50"));
    price->setFocus();
    QCOMPARE(price->text(), QStringLiteral("3.50"));   // browse: nothing to edit
    f.ds.edit();   // the navigator's Edit, the focus staying where it is
    // The focused control reacts to the change of state alone: the formatted 3.50 gives way to the
    // plain value 3.5 without the focus leaving and coming back.
    QCOMPARE(price->text(), QStringLiteral("3.5"));
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("4.25"));
    QCOMPARE(f.field("PRICE")->asFloat(), 3.5);   // not written yet
    QTest::keyClick(price, Qt::Key_Return);
    QCOMPARE(f.field("PRICE")->asFloat(), 4.25);

    // Taking the focus away puts the display text back, now made from the value that Enter wrote.
    name->setFocus();
    QCOMPARE(price->text(), QStringLiteral("4.25"));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Thyme"));
    // No Enter this time: the loss of focus alone has to write the name.
    f.other.setFocus();
    QCOMPARE(f.field("NAME")->asString(), QStringLiteral("Thyme"));
}

void BoundControlTest::pendingTypingIsPostedAndEscapeRestores()
{
    Form f;
    auto *name = f.add<DBEdit>("NAME");
    QVERIFY(f.show());
    f.ds.edit();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Mint"));
    // Escape drops the typed Mint and shows the field's value again. The caret must end up behind
    // it with nothing selected, since the s typed next has to give Sages.
    QTest::keyClick(name, Qt::Key_Escape);
    QCOMPARE(name->text(), QStringLiteral("Sage"));
    QTest::keyClicks(name, QStringLiteral("s"));
    // Neither Enter nor a focus change precedes this post, so the dataset has to fetch the pending
    // text from the control before it stores the record.
    f.ds.post();   // the edit writes before the post
    QCOMPARE(f.field("NAME")->asString(), QStringLiteral("Sages"));
    QCOMPARE(f.ds.state(), dataset::dsBrowse);
}

// The mask works at two moments: on each key, where a character that cannot fit is dropped, and on
// writing, where the whole text must be complete.
void BoundControlTest::pictureMaskDecidesWhatCanBeWritten()
{
    Form f;
    auto *name = f.add<DBEdit>("NAME");
    name->setPictureMask(QStringLiteral("##;-##"));
    QVERIFY(f.show());
    f.ds.edit();
    name->setFocus();
    name->selectAll();
    // The a has no place in the mask and is swallowed, while the 2 after it is still taken, which
    // leaves 12.
    QTest::keyClicks(name, QStringLiteral("1a2"));
    QCOMPARE(name->text(), QStringLiteral("12"));
    // 12 is a valid beginning but not a complete entry, so the post throws. The record stays in
    // edit, the field keeps Sage and the control keeps its text for the user to finish.
    QVERIFY_THROWS_EXCEPTION(core::Exception, f.ds.post());
    QCOMPARE(f.ds.state(), dataset::dsEdit);
    QCOMPARE(f.field("NAME")->asString(), QStringLiteral("Sage"));
    // Continues the text the refused post left in the control: 12 plus -34 completes the mask, and
    // the same post now succeeds.
    QTest::keyClicks(name, QStringLiteral("-34"));
    f.ds.post();
    QCOMPARE(f.field("NAME")->asString(), QStringLiteral("12-34"));

    f.ds.edit();
    // With this set an incomplete entry may be written: 7 alone does not fill the mask, yet the
    // post stores it.
    name->setAllowInvalidExit(true);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("7"));
    f.ds.post();
    QCOMPARE(f.field("NAME")->asString(), QStringLiteral("7"));
}

// A click or the space bar writes at once; no Enter or focus change is awaited. The field goes
// from 1 to 0 and back to 1, then to null and to 1 again, before the cancel.
void BoundControlTest::checkBoxWritesItsValues()
{
    Form f;
    auto *check = f.add<DBCheckBox>("FLAG");
    check->setValueChecked(QStringLiteral("1"));
    check->setValueUnchecked(QStringLiteral("0"));
    QVERIFY(f.show());
    QCOMPARE(check->checkState(), Qt::Checked);
    f.ds.edit();
    Form::clickMark(check);
    QCOMPARE(f.field("FLAG")->asString(), QStringLiteral("0"));
    QTest::keyClick(check, Qt::Key_Space);
    QCOMPARE(f.field("FLAG")->asString(), QStringLiteral("1"));
    // Null matches neither of the two values and shows as partially checked. The click that
    // follows leads from there to checked, so the field gets 1 and not 0.
    f.field("FLAG")->clear();
    QCOMPARE(check->checkState(), Qt::PartiallyChecked);
    Form::clickMark(check);
    QCOMPARE(f.field("FLAG")->asString(), QStringLiteral("1"));
    // The cancel restores the record's posted 1, and the box has to follow the dataset back
    // without being touched.
    f.ds.cancel();
    QCOMPARE(check->checkState(), Qt::Checked);
}

void BoundControlTest::radioGroupStoresItemText()
{
    Form f;
    auto *group = f.add<DBRadioGroup>("KIND");
    group->setItems({QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")});
    QVERIFY(f.show());
    // The field holds the item's text and not its number: Medium is found at index 1 of the items.
    QCOMPARE(group->itemIndex(), 1);
    // The test counts on the buttons coming back in the order of the items, so that buttons[2] is
    // Large.
    const auto buttons = group->findChildren<QRadioButton *>();
    QCOMPARE(buttons.size(), 3);
    Form::clickMark(buttons[2]);
    QCOMPARE(group->itemIndex(), 1);   // browse: the click is refused
    f.ds.edit();
    Form::clickMark(buttons[2]);
    QCOMPARE(f.field("KIND")->asString(), QStringLiteral("Large"));
    // A stored text that is none of the items leaves no button chosen; keeping the earlier one
    // marked would show a value the record does not have.
    f.field("KIND")->setAsString(QStringLiteral("Huge"));
    QCOMPARE(group->itemIndex(), -1);
}

void BoundControlTest::comboBoxListOnlyAndEditable()
{
    Form f;
    auto *combo = f.add<DBComboBox>("KIND");
    combo->setItems({QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")});
    // Sorting reorders the list to Large, Medium, Small. That is why index 0 is Large here and why
    // Down from Medium arrives at Small.
    combo->setSorted(true);
    QVERIFY(f.show());
    QCOMPARE(combo->itemText(0), QStringLiteral("Large"));
    QCOMPARE(combo->currentText(), QStringLiteral("Medium"));
    f.ds.edit();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(f.field("KIND")->asString(), QStringLiteral("Small"));
    // A list-only box cannot select a text missing from its list. It goes to index -1 and shows
    // the text as its placeholder, so the user still sees what the record holds.
    f.field("KIND")->setAsString(QStringLiteral("Huge"));
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->placeholderText(), QStringLiteral("Huge"));

    // Making the box editable moves the unlisted text from the placeholder into the edit line; it
    // must not be lost in the switch.
    combo->setListOnly(false);
    QCOMPARE(combo->currentText(), QStringLiteral("Huge"));
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, QStringLiteral("Tiny"));
    // Typed text waits for Enter, unlike the choice with Down above, which was stored at once.
    QCOMPARE(f.field("KIND")->asString(), QStringLiteral("Huge"));
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(f.field("KIND")->asString(), QStringLiteral("Tiny"));
}

void BoundControlTest::aChoiceFromTheListStartsTheEdit_data()
{
    QTest::addColumn<QString>("open");   // how the list is opened
    QTest::addColumn<bool>("inPlace");
    // Three ways to open the list, each with and without editing in place, make six rows.
    for (const char *open : {"click", "F4", "Alt+Down"}) {
        QTest::addRow("%s, edits in place", open) << QString::fromLatin1(open) << true;
        QTest::addRow("%s, Edit first", open) << QString::fromLatin1(open) << false;
    }
}

// A list-only box of a browsed record: an entry chosen from its list, however
// the list was opened, starts the edit where the control edits in place and
// is stored; where Edit comes first nothing changes. Never the engine's own
// complaint about a record not in edit.
void BoundControlTest::aChoiceFromTheListStartsTheEdit()
{
    QFETCH(QString, open);
    QFETCH(bool, inPlace);
    Form f;
    auto *combo = f.add<DBComboBox>("KIND");
    combo->setItems({QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")});
    combo->setEditInPlace(inPlace);
    QVERIFY(f.show());
    // Gathers the errors reported from here on, so that the test can insist there were none, even
    // where the choice is refused.
    testsupport::ReportedErrors reported;
    combo->setFocus();
    if (open == QLatin1String("click"))
        QTest::mouseClick(combo, Qt::LeftButton);
    else if (open == QLatin1String("F4"))
        QTest::keyClick(combo, Qt::Key_F4);
    else
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    // The wait is short only for a click where Edit comes first, as no list is expected then. The
    // two keys get the full wait in both modes; if a list opens for them, the choice is made and
    // must still leave the record alone.
    QAbstractItemView *list = combo->view();
    // Where Edit comes first, the click opens no list.
    if (QTest::qWaitFor([list] { return list->isVisible(); }, open == QLatin1String("click") && !inPlace ? 200 : 2000)) {
        // The list takes no choice from a click that follows the one that
        // opened it within a double-click's time.
        if (open == QLatin1String("click"))
            QTest::qWait(QApplication::doubleClickInterval() + 50);
        // This box is not sorted, so row 2 is Large, the third item as given.
        const QRect large = list->visualRect(list->model()->index(2, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, large.center());
    }
    QCOMPARE(reported.messages(), QStringList());
    QCOMPARE(f.field("KIND")->asString(), inPlace ? QStringLiteral("Large") : QStringLiteral("Medium"));
    // After a refused choice the box must show Medium again, not the entry that was clicked.
    QCOMPARE(combo->currentText(), f.field("KIND")->asString());
    QCOMPARE(f.ds.state(), inPlace ? dataset::dsEdit : dataset::dsBrowse);
}

void BoundControlTest::aPasteFromTheMenuStartsTheEdit_data()
{
    // Same column and same three kinds, so the paste test can fetch "kind" in the same way.
    typingStartsTheEditWhereTheCaretIs_data();
}

// Text pasted by the right mouse button's menu into a browsed record
// reaches no key filter: it starts the edit all the same and is stored.
void BoundControlTest::aPasteFromTheMenuStartsTheEdit()
{
    QFETCH(QString, kind);
    Form f;
    // The focus and the menu event may go to different widgets: the memo and the rich editor
    // scroll, and their context menu event is sent to the viewport, while a line edit takes it
    // directly.
    QWidget *target = nullptr;
    QWidget *menuOwner = nullptr;
    const char *field = "NOTE";
    if (kind == QLatin1String("edit")) {
        auto *edit = f.add<DBEdit>("NAME");
        edit->setEditInPlace(true);
        target = menuOwner = edit;
        field = "NAME";
    } else if (kind == QLatin1String("memo")) {
        auto *memo = f.add<DBMemo>("NOTE");
        memo->setEditInPlace(true);
        target = memo;
        menuOwner = memo->viewport();
    } else {
        auto *rich = f.add<DBRichEdit>("NOTE");
        rich->setEditInPlace(true);
        target = rich->editor();
        menuOwner = rich->editor()->viewport();
    }
    QVERIFY(f.show());
    // Dill added to Sage makes eight characters, exactly the size of NAME. A longer text would run
    // into the control's length limit and not be found whole below.
    QApplication::clipboard()->setText(QStringLiteral("Dill"));
    target->setFocus();
    testsupport::ReportedErrors reported;
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), menuOwner->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(menuOwner, &menuEvent);
    // The menu is looked up after sendEvent has returned, so the control has to open it without
    // blocking; a menu run in its own event loop would hold the test up at the line above.
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QAction *paste = nullptr;
    // Compares only the beginning, because Qt may add the shortcut to the action's text.
    for (QAction *action : menu->actions())
        if (action->text().startsWith(QLatin1String("&Paste")))
            paste = action;
    QVERIFY(paste && paste->isEnabled());
    paste->trigger();
    menu->close();
    // The focus change gives the control its chance to write. The checks after it make sure that
    // this raised no error and that the paste had put the record into edit.
    f.other.setFocus();
    QCOMPARE(reported.messages(), QStringList());
    QCOMPARE(f.ds.state(), dataset::dsEdit);
    f.ds.post();
    // Contains rather than equals: the paste joins the text already there, and the rich edit
    // stores HTML around it.
    QVERIFY2(f.field(field)->asString().contains(QStringLiteral("Dill")), qPrintable(f.field(field)->asString()));
}

void BoundControlTest::dateEditAllowsEmpty()
{
    Form f;
    auto *date = f.add<DBDateEdit>("WHEN");
    QVERIFY(f.show());
    QCOMPARE(date->date(), QDate(2024, 3, 9));
    f.ds.edit();
    date->setFocus();
    // Ctrl+Delete empties the control. The empty state has to reach the field as null and not as
    // some default date.
    QTest::keyClick(date, Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(date->isEmpty());
    f.other.setFocus();
    QVERIFY(f.field("WHEN")->isNull());
    f.ds.post();
    // Posting makes the control read the record again, and a null must come back as empty.
    QVERIFY(date->isEmpty());

    f.ds.edit();
    // A date set by code counts as a pending change too: the focus is elsewhere and no key is
    // pressed, yet the post writes it.
    date->setDate(QDate(2025, 1, 31));
    f.ds.post();
    QCOMPARE(f.field("WHEN")->asDate(), QDate(2025, 1, 31));
}

// With separators, day and month may have one digit; without them all eight digits are needed, so
// 15032026 is read as 15, 03 and 2026 while 150326 is refused. The year takes four digits in both
// forms, and the last two rows have the right shape but name no real day.
void BoundControlTest::dateTypedWithSeparators_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored");   // null: refused
    QTest::newRow("two-digit parts") << QStringLiteral("15/03/2026") << QDate(2026, 3, 15);
    QTest::newRow("one-digit parts") << QStringLiteral("5/3/2026") << QDate(2026, 3, 5);
    QTest::newRow("no separators") << QStringLiteral("15032026") << QDate(2026, 3, 15);
    QTest::newRow("other separators") << QStringLiteral("15-03.2026") << QDate(2026, 3, 15);
    QTest::newRow("day and month only") << QStringLiteral("15/03") << QDate();
    QTest::newRow("digits missing") << QStringLiteral("150326") << QDate();
    QTest::newRow("two-digit year") << QStringLiteral("15/03/26") << QDate();
    QTest::newRow("no 30th of February") << QStringLiteral("30/02/2026") << QDate();
    QTest::newRow("no 13th month") << QStringLiteral("01132026") << QDate();
}

// The whole date is typed over the one shown, wherever the cursor was, and
// taken when the entry ends; a partial or impossible one is refused and
// stays as typed, never turned into another date.
void BoundControlTest::dateTypedWithSeparators()
{
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    // A plain DateEdit without a dataset: only the reading of typed text is tested here, not the
    // storing.
    DateEdit edit;
    edit.setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit.setDate(QDate(2024, 3, 9));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    // Puts the cursor on the year. The typed text must replace the whole date, where a usual date
    // edit would send the digits to the selected section.
    edit.setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(&edit, typed);
    // While typing goes on the text stays exactly as entered and date() still gives the old value;
    // nothing is interpreted key by key.
    QCOMPARE(edit.text(), typed);
    QCOMPARE(edit.date(), QDate(2024, 3, 9));
    testsupport::ReportedErrors reported;
    QTest::keyClick(&edit, Qt::Key_Return);
    // Joining the messages makes a second report fail the comparison as well as a wrong one.
    const QString message = reported.messages().join(QLatin1Char('\n'));
    if (stored.isValid()) {
        QCOMPARE(message, QString());
        QCOMPARE(edit.date(), stored);
        // An accepted entry is rewritten in the display format: 5/3/2026 shows as 05/03/2026.
        QCOMPARE(edit.text(), stored.toString(QStringLiteral("dd/MM/yyyy")));
    } else {
        QCOMPARE(message, QStringLiteral("'%1' is not a valid date. Type the whole date as dd/MM/yyyy.").arg(typed));
        QCOMPARE(edit.date(), QDate(2024, 3, 9));
        QCOMPARE(edit.text(), typed);
        // The entry is still open after the refusal, so the user can correct the text instead of
        // starting again.
        QVERIFY(edit.isTyping());
    }
}

void BoundControlTest::richEditStoresHtml()
{
    Form f;
    auto *rich = f.add<DBRichEdit>("NOTE");
    QVERIFY(f.show());
    QCOMPARE(rich->editor()->toPlainText(), QStringLiteral("plain note"));
    rich->setBold(true);   // browse: refused
    QCOMPARE(f.ds.state(), dataset::dsBrowse);
    f.ds.edit();
    // The format applies to the selection, so the whole note has to be selected for its stored
    // form to turn bold.
    rich->editor()->selectAll();
    rich->setBold(true);
    f.ds.post();
    const QString stored = f.field("NOTE")->asString();
    QVERIFY(stored.contains(QStringLiteral("font-weight")));
    QVERIFY(stored.contains(QStringLiteral("plain note")));
    // Read back, the text is bold.
    f.ds.refresh();
    QTextCursor cursor(rich->editor()->document());
    // charFormat describes the character before the cursor, so the cursor steps over the first
    // letter before it is asked.
    cursor.movePosition(QTextCursor::Right);
    QVERIFY(cursor.charFormat().fontWeight() >= QFont::Bold);
}

// A note written as a user does: Ctrl+B for a bold heading, the list
// button for the lines under it; clicking the button again on a line takes
// it out of the list. The first click starts the edit of a browsed record.
void BoundControlTest::richEditListAndFormatKeys()
{
    Form f;
    auto *rich = f.add<DBRichEdit>("NOTE");
    rich->setEditInPlace(true);
    QToolButton *list = nullptr;
    // The button has no accessor here and is found by its tooltip; a changed tooltip makes the
    // QVERIFY below fail.
    for (QToolButton *button : rich->findChildren<QToolButton *>())
        if (button->toolTip() == QStringLiteral("Bulleted list"))
            list = button;
    QVERIFY(list);
    QVERIFY(f.show());
    QTextEdit *editor = rich->editor();
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    // This Return is the first change to the browsed record. It starts the edit and also opens the
    // line for the heading, as the caret stands at the end of the note.
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(f.ds.state(), dataset::dsEdit);
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Roses"));
    // Bold is switched off before the Return, otherwise the list lines would carry on in bold.
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    // Turns the still empty line into a list item. Each Return after it continues the list, so
    // "light" and "after" begin as items too.
    QTest::mouseClick(list, Qt::LeftButton);
    QVERIFY(list->isChecked());
    QTest::keyClicks(editor, QStringLiteral("hard"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("light"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("after"));
    // Only the line with the caret leaves the list; the two items above it stay, as the stored
    // lines below prove.
    QTest::mouseClick(list, Qt::LeftButton);
    QVERIFY(!list->isChecked());
    f.ds.post();

    // Reads the stored HTML into a fresh document, so the check covers what was saved and not what
    // the editor still has in memory.
    QTextDocument stored;
    stored.setHtml(f.field("NOTE")->asString());
    QStringList lines;
    for (QTextBlock block = stored.begin(); block.isValid(); block = block.next()) {
        QTextCursor c(block);
        c.movePosition(QTextCursor::NextCharacter);
        // Each line is reduced to its text with marks in front: "* " for a list item and "b:" for
        // bold, so the heading becomes b:Roses and the first item "* hard".
        lines << QStringLiteral("%1%2%3").arg(block.textList() ? QStringLiteral("* ") : QString(),
                                              c.charFormat().fontWeight() >= QFont::Bold ? QStringLiteral("b:") : QString(),
                                              block.text());
    }
    QCOMPARE(lines, (QStringList{"plain note", "b:Roses", "* hard", "* light", "after"}));
}

void BoundControlTest::memoWritesOnFocusOut()
{
    Form f;
    auto *memo = f.add<DBMemo>("NOTE");
    QVERIFY(f.show());
    f.ds.edit();
    memo->setFocus();
    memo->selectAll();
    QTest::keyClicks(memo, QStringLiteral("one"));
    // In a memo Return is a line break and writes nothing, unlike in the single-line edit. The
    // field still holds the old note until the focus leaves.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("two"));
    QCOMPARE(f.field("NOTE")->asString(), QStringLiteral("plain note"));
    f.other.setFocus();
    QCOMPARE(f.field("NOTE")->asString(), QStringLiteral("one\ntwo"));
}

void BoundControlTest::pendingChangeWritesOnlyIntoItsRecord_data()
{
    QTest::addColumn<QString>("kind");
    // false: code reads the rows with the controls disabled, as a
    // write-back does, while the change is pending; true: code moved the
    // dataset to another record, controls disabled, before the change was
    // made and written.
    QTest::addColumn<bool>("moved");
    // Seven kinds of control in two situations make fourteen rows.
    for (const char *kind : {"edit", "memo", "rich edit", "date edit", "combo box", "check box", "radio group"}) {
        QTest::addRow("%s, rows read", kind) << QString::fromLatin1(kind) << false;
        QTest::addRow("%s, dataset moved", kind) << QString::fromLatin1(kind) << true;
    }
}

// A change the user made in a control reaches the record the control
// showed before code reads the dataset's rows, and never another record.
void BoundControlTest::pendingChangeWritesOnlyIntoItsRecord()
{
    QFETCH(QString, kind);
    QFETCH(bool, moved);
    Form f;
    // A second record gives a misdirected write somewhere to land. Its NAME, KIND and FLAG are
    // set, the other fields stay null, and first returns to Sage, the record the control will
    // show.
    f.ds.append();
    f.field("NAME")->setAsString(QStringLiteral("Basil"));
    f.field("KIND")->setAsString(QStringLiteral("Small"));
    f.field("FLAG")->setAsString(QStringLiteral("1"));
    f.ds.post();
    f.ds.first();

    // The control, its field, how the user changes it (returning what the
    // field should hold then) and how the change is written.
    QString field;
    // change makes the edit and returns the value expected in the field, while write ends the
    // entry. write does nothing by default, which suits the check box and the radio group, as a
    // click on them writes by itself.
    std::function<QString()> change;
    std::function<void()> write = [] {};
    QWidget *focus = nullptr;
    // The widget that takes the keys and the object that selects its text are passed separately,
    // because for the combo box the text belongs to its line edit.
    const auto typed = [](QWidget *widget, auto *text) {
        widget->setFocus();
        text->selectAll();
        QTest::keyClicks(widget, QStringLiteral("fresh"));
        return QStringLiteral("fresh");
    };
    if (kind == QLatin1String("edit")) {
        auto *edit = f.add<DBEdit>("NAME");
        field = QStringLiteral("NAME");
        change = [=] { return typed(edit, edit); };
        write = [=] { QTest::keyClick(edit, Qt::Key_Return); };
    } else if (kind == QLatin1String("memo")) {
        auto *memo = f.add<DBMemo>("NOTE");
        field = QStringLiteral("NOTE");
        change = [=] { return typed(memo, memo); };
        focus = memo;
    } else if (kind == QLatin1String("rich edit")) {
        auto *rich = f.add<DBRichEdit>("NOTE");
        field = QStringLiteral("NOTE");
        change = [=] { return typed(rich->editor(), rich->editor()); };
        focus = rich->editor();
    } else if (kind == QLatin1String("date edit")) {
        auto *date = f.add<DBDateEdit>("WHEN");
        field = QStringLiteral("WHEN");
        // Up steps a part of the date. The result is read from the control instead of being
        // assumed, in the ISO form that stored also gives.
        change = [=] {
            date->setFocus();
            QTest::keyClick(date, Qt::Key_Up);
            return date->date().toString(Qt::ISODate);
        };
        focus = date;
    } else if (kind == QLatin1String("combo box")) {
        auto *combo = f.add<DBComboBox>("KIND");
        combo->setItems({QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")});
        combo->setListOnly(false);
        field = QStringLiteral("KIND");
        change = [=] { return typed(combo, combo->lineEdit()); };
        write = [=] { QTest::keyClick(combo, Qt::Key_Return); };
    } else if (kind == QLatin1String("check box")) {
        auto *check = f.add<DBCheckBox>("FLAG");
        check->setValueChecked(QStringLiteral("1"));
        check->setValueUnchecked(QStringLiteral("0"));
        field = QStringLiteral("FLAG");
        change = [=] {
            Form::clickMark(check);
            return QStringLiteral("0");
        };
    } else {
        auto *group = f.add<DBRadioGroup>("KIND");
        group->setItems({QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")});
        field = QStringLiteral("KIND");
        change = [=] {
            Form::clickMark(group->findChildren<QRadioButton *>().at(2));
            return QStringLiteral("Large");
        };
    }
    // Here focus serves only as a mark for the controls that write when the focus leaves them; the
    // edit and the combo box have set a write by Enter.
    if (focus)
        write = [&f] { f.other.setFocus(); };
    QVERIFY(f.show());
    // Reads the value by the record's name, in the same form as change returns: HTML as plain text
    // and dates as ISO text. It uses the field chosen in the branch above, so it can only be
    // called after that.
    const auto stored = [&](const QString &name) {
        const QVariant value = f.ds.lookup(QStringLiteral("NAME"), {name}, field);
        if (kind == QLatin1String("rich edit")) {
            QTextDocument document;
            document.setHtml(value.toString());
            return document.toPlainText();
        }
        return value.userType() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate) : value.toString();
    };
    // Both values are taken before the edit starts, so they are the posted ones to compare with.
    const QString sage = stored(QStringLiteral("Sage"));
    const QString basil = stored(QStringLiteral("Basil"));
    f.ds.edit();

    if (moved) {
        // With the controls disabled, the control is not told of the move: it still shows Sage
        // while the dataset is already editing Basil. Changing the order, for example by disabling
        // after next, would let the control follow and leave nothing to test.
        f.ds.disableControls();
        f.ds.cancel();
        f.ds.next();
        f.ds.edit();
        change();
        write();
        // Turning the write away must not end the edit that code opened on Basil. The post after
        // it is a second occasion on which the stale change could slip in.
        QCOMPARE(f.ds.state(), dataset::dsEdit);
        f.ds.post();
        f.ds.enableControls();
        // The change is dropped, not redirected: neither the record shown nor the current one may
        // differ.
        QCOMPARE(stored(QStringLiteral("Sage")), sage);
        QCOMPARE(stored(QStringLiteral("Basil")), basil);
        return;
    }
    const QString changed = change();
    // If the change equalled the old value, the last check would pass with nothing written.
    QVERIFY(changed != sage);
    // write is deliberately not called: the control still holds its change when the dataset moves
    // on with the controls disabled. Leaving the record has to collect that change, store it in
    // Sage and end the edit.
    f.ds.disableControls();
    f.ds.next();
    f.ds.enableControls();
    QCOMPARE(f.ds.state(), dataset::dsBrowse);
    // The plain edit is bound to NAME, so its change renames the record: it has to be looked up as
    // "fresh", the other kinds still as Sage.
    const QString name = kind == QLatin1String("edit") ? changed : QStringLiteral("Sage");
    QCOMPARE(stored(name), changed);
}

int runBoundControlTests(int argc, char **argv)
{
    BoundControlTest test;
    // qExec returns the number of failed tests, which main adds to those of the other suites.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_boundcontrols.moc"
