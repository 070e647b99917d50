// The reconcile-error window: what it shows of a refused change and the
// action each button answers.
#include "data/windows/reconcileerrorform.h"
#include "platform/dataset/databaseerror.h"
#include "support/scriptedprompt.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

using dataset::FieldDef;
using dataset::FieldType;
using dataset::ReconcileAction;
using dataset::UpdateKind;

// QtTest carries the data table's values as QVariant, so the enum has to be known to the meta-type
// system: buttons_data() adds a ReconcileAction column and buttons() fetches it.
Q_DECLARE_METATYPE(ReconcileAction)

namespace {

// The value lists in modifyError() and deleteError() are matched to these fields by position, and
// the tests address grid rows the same way: row 0 is the integer key, row 1 the business name, row
// 2 the last name. Reordering the fields means changing all of those.
const QVector<FieldDef> Fields{
    {QStringLiteral("vndr_key"), FieldType::Integer, 0, 0, true, false},
    {QStringLiteral("vndr_business_name"), FieldType::String, 60, 0, false, false},
    {QStringLiteral("vndr_last_name"), FieldType::String, 40, 0, false, false},
};

// A modified vendor: the user renamed the business while someone else
// changed the last name on the server.
dataset::ReconcileError modifyError()
{
    dataset::Change change;
    change.kind = UpdateKind::Modify;
    change.oldValues = {5, QStringLiteral("Alder"), QStringLiteral("Smith")};
    change.newValues = {5, QStringLiteral("Alder Farm"), QStringLiteral("Smith")};
    // One flag per field, in the order of Fields. Only the business name is marked, which is why
    // the grid shows "<Unchanged>" for the key and the last name although newValues holds 5 and
    // "Smith" for them.
    change.changed = {false, true, false};
    // The row as the server now has it. Compared with oldValues it differs in the last name alone,
    // so the user's edit and the server's edit fall on different fields and can be told apart.
    const QVector<QVariant> server{5, QStringLiteral("Alder"), QStringLiteral("Jones")};
    return dataset::ReconcileError(dataset::DatabaseError(QStringLiteral("Record changed by another user")), change,
                                   Fields, server);
}

// A deletion whose record is gone from the server: std::nullopt takes the place of the server row,
// and the change carries old values only. The null last name gives the grid an empty value to show
// beside the missing record.
dataset::ReconcileError deleteError()
{
    dataset::Change change;
    change.kind = UpdateKind::Delete;
    change.oldValues = {6, QStringLiteral("Birch"), QVariant()};
    return dataset::ReconcileError(dataset::DatabaseError(QStringLiteral("Record not found")), change, Fields,
                                   std::nullopt);
}

// Reads one grid column from top to bottom, so that a whole column can be compared in one go. The
// grid must have an item in each cell of that column, since item() returns null for a cell without
// one.
QStringList column(const QTableWidget *grid, int c)
{
    QStringList out;
    for (int row = 0; row < grid->rowCount(); ++row)
        out << grid->item(row, c)->text();
    return out;
}

} // namespace

// QtTest runs the private slots as tests, except buttons_data(), which supplies the rows for
// buttons(). No state is shared: each test builds its own error and its own window.
class ReconcileErrorFormTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheChange();
    void deletedRowCannotBeCorrected();
    void conflictingFieldsOnly();
    void buttons_data();
    void buttons();
    void correctTakesTheEditedValues();
    void correctRefusesAValueOfTheWrongType();
    void notesShowAsText();
    void longNotesShowWhole();
};

void ReconcileErrorFormTest::showsTheChange()
{
    // The error is declared before the window and so outlives it. That order matters because the
    // window keeps working on this same object: the Correct button stores its values there, as
    // correctTakesTheEditedValues() checks.
    dataset::ReconcileError error = modifyError();
    TReconcileErrorForm form(error, UpdateKind::Modify);
    QCOMPARE(form.windowTitle(), QStringLiteral("Update Error"));
    QCOMPARE(form.Label_UpdateType->text(), QStringLiteral("Modified"));
    QCOMPARE(form.Memo_ErrorMessage->toPlainText(), QStringLiteral("Record changed by another user"));
    const QTableWidget *grid = form.Grid_Values;
    QCOMPARE(column(grid, TReconcileErrorForm::ColumnField),
             (QStringList{"vndr_key", "vndr_business_name", "vndr_last_name"}));
    QCOMPARE(column(grid, TReconcileErrorForm::ColumnModified),
             (QStringList{"<Unchanged>", "Alder Farm", "<Unchanged>"}));
    // The server's values are shown for all fields, also where they agree with the original ones.
    // Only "Jones" against "Smith" in the next column reveals the other user's edit.
    QCOMPARE(column(grid, TReconcileErrorForm::ColumnConflicting), (QStringList{"5", "Alder", "Jones"}));
    QCOMPARE(column(grid, TReconcileErrorForm::ColumnOriginal), (QStringList{"5", "Alder", "Smith"}));
    QVERIFY(form.Button_Correct->isEnabled());
}

void ReconcileErrorFormTest::deletedRowCannotBeCorrected()
{
    dataset::ReconcileError error = deleteError();
    TReconcileErrorForm form(error, UpdateKind::Delete);
    QCOMPARE(form.Label_UpdateType->text(), QStringLiteral("Deleted"));
    // With no server record left there is nothing a corrected value could be applied to, so this
    // button is off for the deletion while showsTheChange() finds it on.
    QVERIFY(!form.Button_Correct->isEnabled());
    QCOMPARE(column(form.Grid_Values, TReconcileErrorForm::ColumnConflicting),
             (QStringList{"<No Record>", "<No Record>", "<No Record>"}));
    // "<Null>" stands for a field without a value, "<No Record>" above for a row that does not
    // exist. The two texts must stay distinct.
    QCOMPARE(column(form.Grid_Values, TReconcileErrorForm::ColumnOriginal), (QStringList{"6", "Birch", "<Null>"}));
}

void ReconcileErrorFormTest::conflictingFieldsOnly()
{
    dataset::ReconcileError error = modifyError();
    TReconcileErrorForm form(error, UpdateKind::Modify);
    // Ticking the box refills the grid at once, without a button press. The key is 5 in all three
    // versions and drops out; the business name stays for "Alder Farm" against "Alder", the last
    // name for "Jones" against "Smith".
    form.CheckBox_ConflictsOnly->setChecked(true);
    // The user's change and the server's change; the untouched key is left out.
    QCOMPARE(column(form.Grid_Values, TReconcileErrorForm::ColumnField),
             (QStringList{"vndr_business_name", "vndr_last_name"}));
    form.CheckBox_ConflictsOnly->setChecked(false);
    QCOMPARE(form.Grid_Values->rowCount(), 3);
}

void ReconcileErrorFormTest::buttons_data()
{
    // The first column holds object names, not captions: buttons() looks the button up by this
    // string, so renaming a button in the window breaks its row here.
    QTest::addColumn<QString>("button");
    QTest::addColumn<ReconcileAction>("action");
    QTest::newRow("Skip") << "Button_Skip" << ReconcileAction::Skip;
    QTest::newRow("Cancel") << "Button_Cancel" << ReconcileAction::Cancel;
    QTest::newRow("Correct") << "Button_Correct" << ReconcileAction::Correct;
    QTest::newRow("Refresh") << "Button_Refresh" << ReconcileAction::Refresh;
    QTest::newRow("Merge") << "Button_Merge" << ReconcileAction::Merge;
    QTest::newRow("Abort") << "Button_Abort" << ReconcileAction::Abort;
}

void ReconcileErrorFormTest::buttons()
{
    QFETCH(QString, button);
    QFETCH(ReconcileAction, action);
    dataset::ReconcileError error = modifyError();
    TReconcileErrorForm form(error, UpdateKind::Modify);
    // Abort is the answer until a button is pressed. In the "Abort" row the action is therefore
    // the same before and after the click, and it is the Accepted result below that shows the
    // button worked.
    QCOMPARE(form.Action(), ReconcileAction::Abort);
    auto *b = form.findChild<QPushButton *>(button);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
    // All six buttons close the window as accepted. A caller can't tell them apart by the dialog
    // result and has to ask Action().
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(form.Action(), action);
    // No cell was edited, so even the Correct button leaves the error without corrected values.
    QVERIFY(!error.corrected());
}

void ReconcileErrorFormTest::correctTakesTheEditedValues()
{
    dataset::ReconcileError error = modifyError();
    TReconcileErrorForm form(error, UpdateKind::Modify);
    // Row 1 is the business name. The last name's cell still reads "<Unchanged>", and the final
    // check shows that this placeholder isn't taken over as a value: the field keeps "Smith".
    form.Grid_Values->item(1, TReconcileErrorForm::ColumnModified)->setText(QStringLiteral("Alder Growers"));
    QTest::mouseClick(form.Button_Correct, Qt::LeftButton);
    QCOMPARE(form.Action(), ReconcileAction::Correct);
    QVERIFY(error.corrected());
    QCOMPARE(error.newValue(QStringLiteral("vndr_business_name")).toString(), QStringLiteral("Alder Growers"));
    QCOMPARE(error.newValue(QStringLiteral("vndr_last_name")).toString(), QStringLiteral("Smith"));
}

void ReconcileErrorFormTest::correctRefusesAValueOfTheWrongType()
{
    // Created first, so that it is in place when the click below raises the warning, and it
    // outlives the window.
    testsupport::ScriptedPrompt prompt;
    dataset::ReconcileError error = modifyError();
    TReconcileErrorForm form(error, UpdateKind::Modify);
    // Row 0 is vndr_key, an Integer field, and "five" can't be converted to a number. The same
    // word in one of the String rows would be a legal value.
    form.Grid_Values->item(0, TReconcileErrorForm::ColumnModified)->setText(QStringLiteral("five"));
    QTest::mouseClick(form.Button_Correct, Qt::LeftButton);
    // The window stays open on the bad value, with the reason shown.
    QCOMPARE(form.result(), 0);
    QCOMPARE(prompt.texts(testsupport::ScriptedPrompt::Kind::Warning).size(), 1);
    // The refused value must not reach the error object either; a caller that finds corrected()
    // true would go on with it.
    QVERIFY(!error.corrected());
}

// Two desks changed a plant's note, which the rich-text editor stores as
// an HTML document: each value column shows the note's words, not its
// markup, the whole text also in the cell's tooltip.
void ReconcileErrorFormTest::notesShowAsText()
{
    // Wraps a text in markup that has text of its own, such as the style rule "p, li", which would
    // show up in a cell if only the tags were removed. The text goes in unescaped, so it must not
    // contain "<" or "&".
    const auto html = [](const QString &text) {
        return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
                              "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
                              "p, li { white-space: pre-wrap; }\n</style></head><body style=\" font-size:9pt;\">\n"
                              "<p style=\" margin-top:0px;\">%1</p></body></html>").arg(text);
    };
    const QString original = QStringLiteral("Half shade, out of cold wind. Water in dry summers; protect young plants from late frost.");
    // Both edits append to the same beginning, so the versions differ only in their last sentence
    // and a cell cut short would make them look equal.
    const QString mine = original + QStringLiteral(" Desk two: mulch in autumn.");
    const QString theirs = original + QStringLiteral(" Desk one: feed in spring.");
    const QVector<FieldDef> fields{{QStringLiteral("PLANT_KEY"), FieldType::Integer, 0, 0, true, false},
                                   {QStringLiteral("PLANT_BLOB"), FieldType::Memo, 0, 0, false, false}};
    dataset::Change change;
    change.kind = UpdateKind::Modify;
    change.oldValues = {1, html(original)};
    change.newValues = {1, html(mine)};
    change.changed = {false, true};
    dataset::ReconcileError error(dataset::DatabaseError(QStringLiteral("Record not found or changed by another user")),
                                  change, fields, QVector<QVariant>{1, html(theirs)});

    TReconcileErrorForm form(error, UpdateKind::Modify);
    const int note = 1;
    // Listed in the order in which the loop walks the columns: modified, conflicting, original.
    // The index is the distance from ColumnModified, so these three columns have to stay next to
    // each other in that order.
    const QStringList expected{mine, theirs, original};
    for (int c = TReconcileErrorForm::ColumnModified; c <= TReconcileErrorForm::ColumnOriginal; ++c) {
        const QTableWidgetItem *item = form.Grid_Values->item(note, c);
        QCOMPARE(item->text(), expected.at(c - TReconcileErrorForm::ColumnModified));
        QCOMPARE(item->toolTip(), item->text());
    }
}

// Notes longer than the window: where they differ may be their last words.
// Each value is wrapped whole into its row, and the grid scrolls down to the
// end of it.
void ReconcileErrorFormTest::longNotesShowWhole()
{
    QString original;
    // Sixty sentences make well over three thousand characters, enough for a row taller than the
    // grid. This text is plain, without the HTML wrapping of the previous test.
    for (int sentence = 1; sentence <= 60; ++sentence)
        original += QStringLiteral("Sentence %1 of the planting notes, with its care advice. ").arg(sentence);
    const QString mine = original + QStringLiteral("Desk two: mulch in autumn.");
    const QString theirs = original + QStringLiteral("Desk one: feed in spring.");
    const QVector<FieldDef> fields{{QStringLiteral("PLANT_KEY"), FieldType::Integer, 0, 0, true, false},
                                   {QStringLiteral("PLANT_BLOB"), FieldType::Memo, 0, 0, false, false}};
    dataset::Change change;
    change.kind = UpdateKind::Modify;
    change.oldValues = {1, original};
    change.newValues = {1, mine};
    change.changed = {false, true};
    dataset::ReconcileError error(dataset::DatabaseError(QStringLiteral("Record not found or changed by another user")),
                                  change, fields, QVector<QVariant>{1, theirs});

    TReconcileErrorForm form(error, UpdateKind::Modify);
    // Row heights and the viewport's size are settled only when the window is laid out on the
    // screen, so it must be shown and exposed before anything is measured.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTableWidget *grid = form.Grid_Values;
    const int note = 1;
    for (int c = TReconcileErrorForm::ColumnModified; c <= TReconcileErrorForm::ColumnOriginal; ++c) {
        const QString text = grid->item(note, c)->text();
        // Measures the height the wrapped text takes. The width is 8 pixels less than the
        // column's, and a narrower width can only add lines, so the demand is on the strict side.
        // The height of 1 << 20 (1048576) pixels merely keeps the rectangle from being a limit.
        const QRect needed = grid->fontMetrics().boundingRect(QRect(0, 0, grid->columnWidth(c) - 8, 1 << 20),
                                                              Qt::TextWordWrap, text);
        // The three columns share one row, so its height has to satisfy the longest of the three
        // texts.
        QVERIFY2(grid->rowHeight(note) >= needed.height(),
                 qPrintable(QStringLiteral("column %1: %2 of %3 pixels").arg(c).arg(grid->rowHeight(note)).arg(needed.height())));
    }
    // Taller than the grid: scrolled to its end, the note's last line is in sight.
    QVERIFY(grid->rowHeight(note) > grid->viewport()->height());
    // The note is the last row, so the end of the scroll range is also the end of the note.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    // visualRect() counts from the top of the viewport. Once scrolled, the cell begins above it,
    // and its bottom edge must lie no further down than the viewport's lower edge, with a pixel of
    // tolerance.
    const QRect cell = grid->visualRect(grid->model()->index(note, TReconcileErrorForm::ColumnModified));
    QVERIFY2(cell.bottom() <= grid->viewport()->height() + 1, qPrintable(QString::number(cell.bottom())));
}

// Supplies main() with the application object the widgets need. The .moc file is included after it
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(ReconcileErrorFormTest)
#include "tst_reconcileerrorform.moc"
