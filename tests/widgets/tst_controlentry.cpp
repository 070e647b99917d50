/*
 * Runs every kind of data-aware control through every entry, way in and way out, as one
 * data-driven test. The data function crosses the tables below into rows. For each row the test
 * builds a new window, enters the control, types, notes what the control shows, leaves it and
 * posts. It then checks either that the entry was refused with the exact message, or that the
 * stored value, the noted text and the text shown afterwards agree. Two helpers bring stored and
 * shown text to one form, because the same value can be written in several ways.
 */
#include "examplewindow.h"
#include "widgetstests.h"

#include "platform/core/exception.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/dbcheckbox.h"
#include "platform/widgets/dbdateedit.h"
#include "platform/widgets/dbedit.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbgridlookupdelegate.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/dbrichedit.h"
#include "support/reportederrors.h"
#include "support/userhand.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>
#include <functional>

using namespace widgets;

// Every kind of data-aware control, entered every way a user enters it and
// left every way a user leaves it: what the control shows when the user
// leaves it is what is stored, and what is stored is shown afterwards; a
// value the field cannot take is refused with its message, stays as typed
// and nothing is stored. Dates and pick-list entries are typed whole, so
// for them what is typed is exactly what is stored.

namespace {

// The test finds its KindInfo with kinds[kind], so these values must stay in the same order as the
// entries of kinds, without gaps.
enum class Kind { Text, MaskedInteger, MaskedDecimal, FormDate, GridDate, PickList, Lookup, CheckBox, RichText };
enum class WayIn { Click, Tab, Enter, CtrlA, Home, DoubleClick };
// Post has no step of its own on the way out: the navigator click that follows for the other ways,
// Close excepted, does the work.
enum class WayOut { Enter, Tab, ClickElsewhere, Post, Close };

struct KindInfo {
    Kind kind;
    const char *name;
    // The dataset's field name. Messages use another name for the field: STARTED is reported as
    // 'Planted'.
    const char *field;
    bool inGrid;
};

const KindInfo kinds[] = {
    {Kind::Text, "text", "NAME", false},
    {Kind::MaskedInteger, "masked integer", "CODE", true},
    {Kind::MaskedDecimal, "masked decimal", "PRICE", true},
    {Kind::FormDate, "date on a form", "STARTED", false},
    {Kind::GridDate, "date in a grid", "STARTED", true},
    {Kind::PickList, "pick list", "CATEGORY", true},
    {Kind::Lookup, "lookup", "SIZE", true},
    {Kind::CheckBox, "check box", "ACTIVE", false},
    {Kind::RichText, "rich text", "NOTE", false},
};

const std::pair<WayIn, const char *> waysIn[] = {{WayIn::Click, "click"},   {WayIn::Tab, "Tab"},
                                                 {WayIn::Enter, "Enter"},   {WayIn::CtrlA, "Ctrl+A"},
                                                 {WayIn::Home, "Home"},     {WayIn::DoubleClick, "double-click"}};
const std::pair<WayOut, const char *> waysOut[] = {{WayOut::Enter, "Enter"},
                                                   {WayOut::Tab, "Tab"},
                                                   {WayOut::ClickElsewhere, "click elsewhere"},
                                                   {WayOut::Post, "Post"},
                                                   {WayOut::Close, "close and save"}};

// A zero-based position in the current order, so it means this record only while the X1NAME index
// is set.
const int row = 2;   // the record edited: Aspen, code 1

// What a user types into each kind: a valid entry, and where the kind has
// one, an entry the field refuses (with its message) or an emptied value.
struct Entry {
    // Left empty when clear is set, since the test then types nothing.
    QString typed;
    bool clear = false;     // select everything and delete instead of typing
    QString message;        // the refusal; empty when taken
};

// Each entry returned here becomes 30 test rows, six ways in times five ways out. An entry with a
// message takes the refusal branch of the test; one without must end up stored.
QList<std::pair<const char *, Entry>> entriesOf(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return {{"typed", {QStringLiteral("Quince")}}};
    case Kind::MaskedInteger:
        return {{"typed", {QStringLiteral("64")}},
                {"cleared", {QString(), true, QStringLiteral("Field 'Code' must have a value")}}};
    // Unlike the integer, this field may be empty: the cleared entry carries no message and must
    // be stored as null.
    case Kind::MaskedDecimal:
        return {{"typed", {QStringLiteral("3")}}, {"cleared", {QString(), true}}};
    case Kind::FormDate:
    case Kind::GridDate:
        // Both accepted spellings must mean 15 March 2026, the date the test compares the field
        // with. The impossible one is refused because April has 30 days.
        return {{"with separators", {QStringLiteral("15/03/2026")}},
                {"digits only", {QStringLiteral("15032026")}},
                {"partial",
                 {QStringLiteral("15/03"), false,
                  QStringLiteral("'15/03' is not a valid date for field 'Planted'. Type the whole date as dd/MM/yyyy.")}},
                {"impossible",
                 {QStringLiteral("31/04/2026"), false,
                  QStringLiteral(
                      "'31/04/2026' is not a valid date for field 'Planted'. Type the whole date as dd/MM/yyyy.")}}};
    case Kind::PickList:
        return {{"typed", {QStringLiteral("Shrub")}},
                {"not in the list",
                 {QStringLiteral("Tree"), false, QStringLiteral("'Tree' is not in the list for field 'Category'")}}};
    case Kind::Lookup:
        return {{"typed", {QStringLiteral("Large")}}};
    case Kind::CheckBox:
        return {{"space", {QStringLiteral(" ")}}};
    case Kind::RichText:
        return {{"typed", {QStringLiteral("Quince")}}};
    }
    return {};
}

// Built anew for each row, so no edit carries over into the next. sizes must be declared before
// sizeSource, whose initialiser takes its pointer.
struct Fixture {
    ExampleWindow w;
    std::unique_ptr<dataset::ClientDataSet> sizes = std::make_unique<dataset::ClientDataSet>(QStringLiteral("Sizes"));
    dataset::DataSource sizeSource{sizes.get()};
    bool asked = false;

    Fixture()
    {
        sizes->fieldDefs().add(QStringLiteral("SIZE"), dataset::FieldType::String, 10);
        sizes->createDataSet();
        for (const char *size : {"Small", "Medium", "Large"}) {
            sizes->append();
            sizes->fieldByName(QStringLiteral("SIZE"))->setAsString(QString::fromLatin1(size));
            sizes->post();
        }
        sizes->first();
        // In name order, so a code typed does not move the row.
        w.dataSet().setIndexName(QStringLiteral("X1NAME"));
        w.grid->setColumnFields({QStringLiteral("NAME"), QStringLiteral("CODE"), QStringLiteral("CATEGORY"),
                                 QStringLiteral("PRICE"), QStringLiteral("STARTED"), QStringLiteral("SIZE")});
        w.grid->setColumnPictureMask(QStringLiteral("CODE"), QStringLiteral("#[#][#][#][#][#][#][#][#]"));
        w.grid->setColumnDelegate(QStringLiteral("SIZE"),
                                  new DBGridLookupDelegate(&sizeSource, QStringLiteral("SIZE"), {QStringLiteral("SIZE")},
                                                           w.grid));
        w.grid->setEditInPlace(true);
        for (auto *edit : {w.codeEdit, w.nameEdit, w.priceEdit})
            edit->setEditInPlace(true);
        w.plantedEdit->setEditInPlace(true);
        w.activeCheck->setEditInPlace(true);
        w.noteEdit->setEditInPlace(true);
        // Stands in for the question asked on closing and answers yes, so closing saves. The
        // lambda holds this, so the fixture must stay where it was constructed.
        w.askSave = [this] {
            asked = true;
            return true;
        };
        w.resize(1000, 700);
        w.show();
        w.activateWindow();
        // Has to come after setIndexName, because the row number counts in name order.
        w.dataSet().moveToViewRow(row);
    }
    dataset::Field *field(const char *name) { return w.dataSet().fieldByName(QString::fromLatin1(name)); }
    // Holds as long as the record stays at this row. That is so for the grid kinds, none of which
    // edits NAME, the field the order depends on.
    QModelIndex cell(const char *name) const
    {
        return w.grid->model()->index(row, w.grid->columnOfField(QString::fromLatin1(name)));
    }
    // Returns null for the kinds edited in the grid. For rich text it is the inner editor, the
    // widget that takes the clicks and keys.
    QWidget *formControl(Kind kind) const
    {
        switch (kind) {
        case Kind::Text: return w.nameEdit;
        case Kind::FormDate: return w.plantedEdit;
        case Kind::CheckBox: return w.activeCheck;
        case Kind::RichText: return w.noteEdit->editor();
        default: return nullptr;
        }
    }
    // Follows the current cell, so it is null when that cell has no open editor, and after a move
    // it speaks of the new cell.
    QWidget *gridEditor() const { return w.grid->indexWidget(w.grid->currentIndex()); }
    // Mouse events go to the viewport, since visualRect gives viewport coordinates.
    void clickCell(const QModelIndex &index, bool twice = false)
    {
        const QPoint at = w.grid->visualRect(index).center();
        if (twice)
            QTest::mouseDClick(w.grid->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, at);
    }
};

using testsupport::ClickOn;
using testsupport::Press;
using testsupport::ShownBy;
using testsupport::TypeText;

// The stored value as the control shows it.
QString storedAsShown(Kind kind, const dataset::Field &field)
{
    switch (kind) {
    case Kind::FormDate:
    case Kind::GridDate:
        return field.isNull() ? QString() : field.asDate().toString(QStringLiteral("dd/MM/yyyy"));
    case Kind::MaskedDecimal:
        return field.isNull() ? QString() : QString::number(field.asFloat());
    case Kind::RichText: {
        // The field holds HTML while the control is compared as plain text, so the markup is read
        // through a document first.
        QTextDocument document;
        document.setHtml(field.asString());
        return document.toPlainText().trimmed();
    }
    default:
        return field.asString();
    }
}

// Applied to both sides of a comparison, so that only a difference in value counts, not one in
// spelling.
QString normalised(Kind kind, const QString &shown)
{
    if (kind == Kind::MaskedDecimal && !shown.isEmpty())
        return QString::number(shown.toDouble());
    if (kind == Kind::RichText)   // Enter and Tab are typed there
        return QString(shown).remove(QRegularExpression(QStringLiteral("\\s")));
    // "15032026" becomes "15/03/2026", the form in which the stored date is written.
    if ((kind == Kind::FormDate || kind == Kind::GridDate) && !shown.isEmpty())
        return DateEdit::parseTyped(shown, QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("dd/MM/yyyy"));
    return shown;
}

} // namespace

// Qt Test pairs the two slots by name: the one ending in _data fills the table, then the other
// runs once for each row.
class ControlEntryTest : public QObject {
    Q_OBJECT
private slots:
    void enteredAndLeftEveryWay_data();
    void enteredAndLeftEveryWay();
};

void ControlEntryTest::enteredAndLeftEveryWay_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("wayIn");
    QTest::addColumn<int>("wayOut");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QString>("message");
    // The kinds have 18 entries between them, which makes 18 x 6 x 5 = 540 rows. The values must
    // be streamed in the order the columns were added.
    for (const KindInfo &k : kinds) {
        for (const auto &[entryName, entry] : entriesOf(k.kind)) {
            for (const auto &[in, inName] : waysIn) {
                for (const auto &[out, outName] : waysOut) {
                    QTest::addRow("%s, %s: in by %s, out by %s", k.name, entryName, inName, outName)
                        << int(k.kind) << int(in) << int(out) << entry.typed << entry.clear << entry.message;
                }
            }
        }
    }
}

void ControlEntryTest::enteredAndLeftEveryWay()
{
    QFETCH(int, kind);
    QFETCH(int, wayIn);
    QFETCH(int, wayOut);
    QFETCH(QString, typed);
    QFETCH(bool, clear);
    QFETCH(QString, message);
    const KindInfo &info = kinds[kind];
    const Kind k = info.kind;
    const auto in = WayIn(wayIn);
    const auto out = WayOut(wayOut);
    // An editor the grid let go of must not be written from any more.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("called with an editor that does not belong to this view")));
    Fixture f;
    // Keys and focus changes reach the controls dependably only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&f.w));
    dataset::Field *field = f.field(info.field);
    const QVariant before = field->value();

    // ---- in
    const QModelIndex cell = info.inGrid ? f.cell(info.field) : QModelIndex();
    QWidget *control = f.formControl(k);
    if (info.inGrid) {
        // NAME is the grid's first column and is not a grid kind here, so there is a cell to the
        // left to start the Tab from.
        const QModelIndex left = f.w.grid->model()->index(row, cell.column() - 1);
        switch (in) {
        case WayIn::Click:
            f.clickCell(cell);
            break;
        case WayIn::Tab:
            f.w.grid->setCurrentIndex(left);
            f.w.grid->setFocus();
            Press(Qt::Key_Tab);
            break;
        case WayIn::Enter:
            f.w.grid->setCurrentIndex(cell);
            f.w.grid->setFocus();
            Press(Qt::Key_Return);
            break;
        case WayIn::CtrlA:
        case WayIn::Home:
            f.w.grid->setCurrentIndex(cell);
            f.w.grid->setFocus();
            // F2 opens the editor first, so that Home or Ctrl+A acts on the text in it and not on
            // the grid.
            Press(Qt::Key_F2);
            QVERIFY(f.gridEditor());
            Press(in == WayIn::Home ? Qt::Key_Home : Qt::Key_A, in == WayIn::Home ? Qt::NoModifier : Qt::ControlModifier);
            break;
        case WayIn::DoubleClick:
            f.clickCell(cell);
            // Waits out the double-click interval, so the first click only makes the cell current
            // and is not counted as part of the double-click.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            f.clickCell(cell, true);
            QTRY_VERIFY(f.gridEditor());
            break;
        }
        QCOMPARE(f.w.grid->currentIndex(), cell);
    } else {
        switch (in) {
        case WayIn::Click:
            ClickOn(control);
            break;
        case WayIn::Tab:
            control->setFocus(Qt::TabFocusReason);
            break;
        case WayIn::Enter:
            control->setFocus(Qt::TabFocusReason);
            if (k != Kind::RichText)   // a new line there, typing
                Press(Qt::Key_Return);
            break;
        case WayIn::CtrlA:
        case WayIn::Home:
            ClickOn(control);
            Press(in == WayIn::Home ? Qt::Key_Home : Qt::Key_A, in == WayIn::Home ? Qt::NoModifier : Qt::ControlModifier);
            break;
        case WayIn::DoubleClick:
            ClickOn(control, true);
            break;
        }
    }

    // ---- typing, at once however the control was entered
    if (clear) {
        // After a click or Tab the cell may have no editor yet; without one, Ctrl+A and Delete
        // would go to the grid.
        if (info.inGrid && !f.gridEditor())
            Press(Qt::Key_F2);
        Press(Qt::Key_A, Qt::ControlModifier);
        Press(Qt::Key_Delete);
    } else {
        TypeText(typed);
    }
    // Looked up only after typing, because the first key may be what opens the editor.
    QWidget *editor = info.inGrid ? f.gridEditor() : control;
    QVERIFY(editor);
    // Must be noted before leaving, which can close the editor.
    const QString shown = ShownBy(editor);
    // Dates and list entries are typed whole, whatever was there.
    if (k == Kind::FormDate || k == Kind::GridDate || k == Kind::PickList)
        QCOMPARE(shown, typed);
    if (clear)
        QCOMPARE(shown, QString());
    if (k == Kind::CheckBox)
        QCOMPARE(f.w.dataSet().state(), dataset::dsEdit);

    // ---- out
    testsupport::ReportedErrors reported;
    switch (out) {
    case WayOut::Enter:
        Press(Qt::Key_Return);
        break;
    case WayOut::Tab:
        Press(Qt::Key_Tab);
        break;
    case WayOut::ClickElsewhere:
        // The NAME cell of the same row: the click leaves the cell without leaving the record.
        if (info.inGrid)
            f.clickCell(f.cell("NAME"));
        else
            ClickOn(k == Kind::Text ? static_cast<QWidget *>(f.w.codeEdit) : f.w.nameEdit);
        break;
    case WayOut::Post:
        break;
    case WayOut::Close:
        f.w.close();
        break;
    }
    QTest::qWait(1);   // a write the view queued
    const int state = f.w.dataSet().state();
    // Posts only when leaving reported nothing and the record is still being edited. An entry can
    // therefore be refused on leaving the control or, like the emptied code, by the post.
    if (reported.messages().isEmpty() && out != WayOut::Close
        && (state == dataset::dsEdit || state == dataset::dsInsert))
        QTest::mouseClick(f.w.navigator->button(DBNavigator::Post), Qt::LeftButton);
    // Joining the messages also catches a refusal reported twice, as the text would then differ
    // from the one expected.
    const QString refused = reported.messages().join(QLatin1Char('\n'));

    QCOMPARE(refused, message);
    if (!message.isEmpty()) {
        // Nothing stored, the entry still there for the user to correct.
        QCOMPARE(f.w.dataSet().state(), dataset::dsEdit);
        // An emptied value may already have been written to the record being edited before the
        // post refuses it, so the field is compared only for typed entries.
        if (!clear)
            QCOMPARE(field->value(), before);
        // If the editor has closed or the current cell has moved, the entry must show in the cell;
        // otherwise it must still stand in the open editor.
        if (info.inGrid && (!f.gridEditor() || f.w.grid->currentIndex() != cell))   // written, refused by the post
            QCOMPARE(f.cell(info.field).data().toString(), shown);
        else
            QCOMPARE(info.inGrid ? ShownBy(f.gridEditor()) : ShownBy(control), shown);
        return;
    }
    QCOMPARE(f.w.dataSet().state(), dataset::dsBrowse);
    // The question must come when closing and in no other case.
    QCOMPARE(f.asked, out == WayOut::Close);
    QCOMPARE(normalised(k, storedAsShown(k, *field)), normalised(k, shown));
    if (k == Kind::FormDate || k == Kind::GridDate)
        QCOMPARE(field->asDate(), QDate(2026, 3, 15));
    // Contains, not equals: depending on the way in, the typed text may join what was already
    // there.
    if (k == Kind::Text || k == Kind::RichText)
        QVERIFY2(shown.contains(typed), qPrintable(shown));
    if (k == Kind::PickList || k == Kind::Lookup)
        QCOMPARE(field->asString(), typed);
    // Of the cleared entries only the decimal gets this far, the integer having returned above as
    // refused.
    if (clear)
        QVERIFY(field->isNull());
    // What is stored is what the window shows afterwards.
    if (out != WayOut::Close) {
        if (info.inGrid)
            QCOMPARE(normalised(k, f.cell(info.field).data().toString()), normalised(k, shown));
        else
            QCOMPARE(normalised(k, ShownBy(control)), normalised(k, shown));
    }
}

// Needs an application object to exist already. The result is zero when no test failed.
int runControlEntryTests(int argc, char **argv)
{
    ControlEntryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_controlentry.moc"
