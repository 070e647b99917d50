// Notes and calendar: notes kept in both data stores (also when the
// briefcase has no notes file yet), the identification rules, pasted rich
// text with pictures and tables, and the windows opened from an entity
// window's pop-up menu with mouse clicks.
#include "plantsfixture.h"
#include "prefstests.h"

#include "app/datamodule_applicationnotes.h"
#include "global/applicationglobal.h"
#include "app/windows/form_applicationcalendar.h"
#include "app/windows/form_applicationnotes.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/dbrichedit.h"
#include "plants/windows/form_plant.h"
#include "support/activewindow.h"
#include "support/gridinput.h"
#include "support/modalwindow.h"
#include "support/scriptedprompt.h"
#include "ui/windows/commonpopupdisplay.h"

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using namespace plantstests;
using testsupport::ScriptedPrompt;
using widgets::DBNavigator;

namespace {

// Inserted with "Potting mix" first, but the tests expect key order, so "Frost dates" is the first
// row in the grid. deletingANoteAsksFirst() depends on that when it deletes without choosing a
// row.
const QStringList TwoNotes = {"insert into application_notes values ('Potting mix', '<p>two parts bark</p>')",
                              "insert into application_notes values ('Frost dates', 'last frost in May')"};

// HTML as another program puts it on the clipboard: a table, a picture in
// a temporary file of that program, one on the web and one already inline.
QString PastedHtml(const QString &pictureFile)
{
    // The inline picture is encoded to PNG in memory, so that the HTML carries it as base64 and
    // needs no file for it.
    QImage inline_(2, 2, QImage::Format_RGB32);
    inline_.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    inline_.save(&buffer, "PNG");
    // Both values go into one arg() call, which replaces the markers in a single pass. With
    // chained calls, a percent sequence such as %20 in the file URL could be taken for a marker.
    return QStringLiteral("<html><body><p>Order <b>list</b></p>"
                          "<table border=\"1\"><tr><td>Acer</td><td>12</td></tr><tr><td>Betula</td><td>3</td></tr>"
                          "</table><p><img src=\"%1\" width=\"8\"> <img src=\"https://example.invalid/logo.png\">"
                          " <img src=\"data:image/png;base64,%2\"></p></body></html>")
        .arg(QUrl::fromLocalFile(pictureFile).toString(), QString::fromLatin1(bytes.toBase64()));
}

// Returns the full path of a small PNG. The format follows from the file suffix. The caller
// deletes the file after pasting, to show that the note no longer needs it.
QString WritePicture(const QString &folder)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = folder + QStringLiteral("/clip.png");
    picture.save(file);
    return file;
}

int Count(const QString &text, const QString &what)
{
    return int(text.count(what));
}

dataset::ClientDataSet &Notes()
{
    return DataModule_APPLICATIONNOTES->ClientDataSet_ApplicationNotes;
}

// Returns a marker text rather than an empty string when the key is absent, so a missing note can
// be told from an empty one. A successful call also moves the dataset to that row, and
// notesKeptInBothStores() edits the row right after it.
QString NoteOf(const QString &key)
{
    dataset::ClientDataSet &ds = Notes();
    if (!ds.locate(QStringLiteral("note_key"), key, {}))
        return QStringLiteral("<missing>");
    return ds.fieldByName(QStringLiteral("note_blob"))->asString();
}

// A window's pop-up menu shown as a right click shows it.
void OpenPopup(QMenu *menu)
{
    // popup() returns at once, where exec() would block, so the test can go on to click an item.
    // The wait is needed because the click is aimed at the menu's laid-out geometry. A failed
    // QVERIFY here leaves this helper, not the calling test.
    menu->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
}

// Clicks the item of the pop-up menu shown.
void ClickPopupItem(QMenu *menu, QAction *item)
{
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

} // namespace

// Qt Test runs the private slots as tests, and cleanup() after each test function and each data
// row, so every run begins with its own prepare(). A slot ending in _data supplies the rows for
// the slot of the same name.
class NotesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void notesKeptInBothStores_data();
    void notesKeptInBothStores();
    void identificationRules_data();
    void identificationRules();
    void writingANoteFromThePlantWindowsPopupMenu();
    void deletingANoteAsksFirst();

private:
    PlantsFixture m_fixture;
};

void NotesTest::initTestCase()
{
    QString reason;
    if (!m_fixture.ready(&reason))
        QSKIP(qPrintable(reason));
    // The pop-up menu reaches the two windows through these registered functions. They are set
    // once for the class, before a test clicks a notes or calendar item.
    CommonPopupDisplay::RegisterNotesOpener(&TForm_ApplicationNotes::Execute);
    CommonPopupDisplay::RegisterCalendarOpener(&TForm_ApplicationCalendar::Execute);
}

void NotesTest::cleanup()
{
    m_fixture.finish();
}

void NotesTest::notesKeptInBothStores_data()
{
    QTest::addColumn<bool>("briefcase");
    QTest::addColumn<bool>("withoutFile");
    // The second column decides what to expect: with a server the two seeded notes are there,
    // while in the briefcase case the dataset starts with 0 rows although the same statements are
    // passed to prepare().
    QTest::newRow("server") << false << false;
    // The briefcase files are made without the notes: they start empty.
    QTest::newRow("briefcase without a notes file") << true << true;
}

void NotesTest::notesKeptInBothStores()
{
    QFETCH(bool, briefcase);
    QFETCH(bool, withoutFile);
    m_fixture.prepare(briefcase, TwoNotes);
    const QString file = m_fixture.dataFolder() + QStringLiteral("cdsAPPLICATION_NOTES.xml");
    if (withoutFile)
        QVERIFY(!QFile::exists(file));

    // No window is opened in this test to set the screen code, so it is set by hand before the
    // dataset is opened.
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeNotes;
    QVERIFY(DataModule_APPLICATIONNOTES->DataSetOpen());
    dataset::ClientDataSet &ds = Notes();
    QCOMPARE(ds.recordCount(), withoutFile ? 0 : 2);
    QCOMPARE(ds.fieldByName("note_key")->displayLabel(), QString("Note Identification"));
    QVERIFY(!ds.fieldByName("note_blob")->isVisible());

    // Escaped characters, a table and an embedded picture must come back character for character
    // from both stores, so the text is compared whole and not by parts.
    const QString html = "<table border=\"1\"><tr><td>Acer &amp; Co</td><td>&lt;12&gt;</td></tr></table>"
                         "<p><img src=\"data:image/png;base64,iVBORw0KGgo=\"></p>";
    ds.insert();
    // The blanks around the key are dropped on the way to the store: "  Sowing plan " is expected
    // later as "Sowing plan".
    ds.fieldByName("note_key")->setAsString("  Sowing plan ");
    ds.fieldByName("note_blob")->setAsString(html);
    ds.post();
    if (!withoutFile) {
        QVERIFY(ds.locate("note_key", "Frost dates", {}));
        ds.edit();
        ds.fieldByName("note_blob")->setAsString("last frost in April");
        ds.post();
        QVERIFY(ds.locate("note_key", "Potting mix", {}));
        // The answer has to be queued before deleteRecord(), which asks while it runs. True stands
        // for OK, and the recorded text shows that the question was put once.
        ScriptedPrompt prompt;
        prompt.answer(true);
        ds.deleteRecord();
        QCOMPARE(prompt.texts(), QStringList{"Delete Note?"});
    }
    DataModule_APPLICATIONNOTES->DataSetClose();

    // With the seeded notes, one is edited, one deleted and one added, which gives 2 + 1 - 1 = 2
    // rows. Without them just the added note remains. The rows are listed in key order.
    const QStringList expected = withoutFile
        ? QStringList{"Sowing plan|" + html}
        : QStringList{"Frost dates|last frost in April", "Sowing plan|" + html};
    QCOMPARE(m_fixture.rows("APPLICATION_NOTES", {"note_key", "note_blob"}), expected);
    if (withoutFile)
        QVERIFY(QFile::exists(file));

    // The program started again finds them as they were written, and they
    // change and go as in the server.
    m_fixture.reopen();
    QVERIFY(DataModule_APPLICATIONNOTES->DataSetOpen());
    QCOMPARE(NoteOf("Sowing plan"), html);
    dataset::ClientDataSet &again = Notes();   // of the modules created anew
    // There is no locate() here because NoteOf() above has already moved to "Sowing plan". Putting
    // another lookup in between would change which note is edited.
    again.edit();
    again.fieldByName("note_blob")->setAsString("sow in March");
    again.post();
    // A note added and deleted within one session must leave no trace. The lookup after the next
    // reopen() expects the missing marker for it.
    again.insert();
    again.fieldByName("note_key")->setAsString("Gone");
    again.post();
    {
        ScriptedPrompt prompt;
        prompt.answer(true);
        again.deleteRecord();
    }
    DataModule_APPLICATIONNOTES->DataSetClose();
    m_fixture.reopen();
    QVERIFY(DataModule_APPLICATIONNOTES->DataSetOpen());
    QCOMPARE(NoteOf("Sowing plan"), QString("sow in March"));
    QCOMPARE(NoteOf("Gone"), QString("<missing>"));
    DataModule_APPLICATIONNOTES->DataSetClose();
}

void NotesTest::identificationRules_data()
{
    AddDataStoreRows();
}

void NotesTest::identificationRules()
{
    QFETCH(bool, briefcase);
    m_fixture.prepare(briefcase, {});
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeNotes;
    QVERIFY(DataModule_APPLICATIONNOTES->DataSetOpen());
    dataset::ClientDataSet &ds = Notes();
    // The store starts empty and the two notes are entered through the dataset, so the duplicate
    // checks below work on rows posted in the same session, for either data store.
    for (const char *key : {"Frost dates", "Potting mix"}) {
        ds.insert();
        ds.fieldByName("note_key")->setAsString(QString::fromLatin1(key));
        ds.post();
    }

    // The first two cases cover spaces alone and no text at all. The last shows that blanks are
    // removed before the comparison: " Potting mix  " collides with "Potting mix".
    const struct {
        const char *key;
        const char *message;
    } cases[] = {{"   ", "Note Identification cannot be blank."},
                 {"", "Note Identification cannot be blank."},
                 {"Frost dates", "This Note Identification already exists"},
                 {" Potting mix  ", "This Note Identification already exists"}};
    for (const auto &c : cases) {
        ds.insert();
        ds.fieldByName("note_key")->setAsString(QString::fromLatin1(c.key));
        QCOMPARE(ErrorOf([&] { ds.post(); }), QString::fromLatin1(c.message));
        // Nothing is written; the row stays for the user to mend.
        QCOMPARE(ds.state(), dataset::dsInsert);
        // Gives up the refused row, so the next case inserts into a dataset that is browsing
        // again.
        ds.cancel();
    }
    // Renaming onto another note is refused the same way.
    QVERIFY(ds.locate("note_key", "Frost dates", {}));
    ds.edit();
    ds.fieldByName("note_key")->setAsString("Potting mix");
    // The check has to cover edits as well as inserts. After the cancel both original keys must
    // still be stored, as the final comparison shows.
    QCOMPARE(ErrorOf([&] { ds.post(); }), QString("This Note Identification already exists"));
    ds.cancel();
    DataModule_APPLICATIONNOTES->DataSetClose();
    QCOMPARE(m_fixture.rows("APPLICATION_NOTES", {"note_key"}), (QStringList{"Frost dates", "Potting mix"}));
}

void NotesTest::writingANoteFromThePlantWindowsPopupMenu()
{
    m_fixture.prepare(false, TwoNotes);
    // Stands for the folder of the program the text is copied from. It is apart from the fixture's
    // data, and its path must not turn up in the stored note.
    QTemporaryDir otherProgram;
    const QString picture = WritePicture(otherProgram.path());

    ScriptedPrompt prompt;
    prompt.answer(true);   // only when a step failed and the note was left pending
    auto plant = testsupport::OpenActiveWindow<TForm_Plant>();
    const int plantCode = ApplicationGlobal::ActiveScreenCode;
    // A failed check inside a callback leaves just that callback, and a callback that never starts
    // reports nothing. These flags let the test notice afterwards that a window did not appear.
    bool notesShown = false;
    bool calendarShown = false;
    OpenPopup(plant->PopupMenu1);
    // The first callable opens the window, the second works on it while it is shown. The notes
    // window has its own screen code, and the plant window's code must be back once it has closed.
    const bool shown = testsupport::WithModalWindow<TForm_ApplicationNotes>(
        [&] { ClickPopupItem(plant->PopupMenu1, plant->NotePad1); },
        [&](TForm_ApplicationNotes &w) {
            notesShown = true;
            QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodeNotes);
            QCOMPARE(testsupport::GridTexts(w.wwDBGrid, "note_key"), (QStringList{"Frost dates", "Potting mix"}));

            testsupport::ClickNavigatorButton(w.DBNavigator1, DBNavigator::Insert);
            // The identification's cell has the focus: typing opens its editor.
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.wwDBGrid));
            QTest::keyClick(w.wwDBGrid, 'O');
            // The first key went to the grid and opened the cell editor, which now has the focus.
            // The remaining keys therefore go to the focused widget; sent to the grid they would
            // miss the editor.
            QTest::keyClicks(QApplication::focusWidget(), "rder for spring");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Lets events queued by leaving the cell run before the mouse moves on to the note's
            // text.
            QCoreApplication::processEvents();
            QTest::mouseClick(w.wwDBRichEdit_Note->editor()->viewport(), Qt::LeftButton);
            QTest::keyClicks(w.wwDBRichEdit_Note->editor(), "Pasted: ");
            // The clipboard takes ownership of the QMimeData, so it is not deleted here.
            auto *mime = new QMimeData;
            mime->setHtml(PastedHtml(picture));
            QApplication::clipboard()->setMimeData(mime);
            QTest::keyClick(w.wwDBRichEdit_Note->editor(), Qt::Key_V, Qt::ControlModifier);
            // The other program removes its temporary file.
            QFile::remove(picture);
            // Keeps a picture of the window for a person to look at. The result of save() is not
            // checked, so a missing folder does not fail the test.
            w.grab().save(QDir(qEnvironmentVariable("VERDANTA_SHOTS", "/work/shots")).filePath("notes.png"));
            testsupport::ClickNavigatorButton(w.DBNavigator1, DBNavigator::Post);
            QCOMPARE(Notes().state(), dataset::dsBrowse);

            // The calendar from the notes window's own pop-up menu.
            OpenPopup(w.PopupMenu1);
            // Queued before the click that opens the calendar, because that click does not return
            // while the modal window is up. The timer fires in the window's own event loop. If
            // another window is active it returns early and calendarShown stays false.
            QTimer::singleShot(0, [&] {
                auto *c = qobject_cast<TForm_ApplicationCalendar *>(QApplication::activeModalWidget());
                if (!c)
                    return;
                calendarShown = true;
                QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodeCalendar);
                const QDate today = QDate::currentDate();
                QCOMPARE(c->PlannerMonthView1->selectedDate(), today);
                QTest::mouseClick(c->NextYearBtn, Qt::LeftButton);
                QTest::mouseClick(c->PreviousMonthBtn, Qt::LeftButton);
                // One year forward and one month back: from 31 March 2024 this gives 31 March
                // 2025, then 28 February 2025, shown as "02/2025". addMonths() shortens the day
                // where needed, so the month stays right at a month's end.
                const QDate shownMonth = today.addYears(1).addMonths(-1);
                QCOMPARE(c->ShownMonth(), shownMonth.toString("MM/yyyy"));
                QTest::mouseClick(c->PrintBtn, Qt::LeftButton);
                c->grab().save(QDir(qEnvironmentVariable("VERDANTA_SHOTS", "/work/shots")).filePath("calendar.png"));
                QTest::mouseClick(c->CloseBtn, Qt::LeftButton);
            });
            ClickPopupItem(w.PopupMenu1, w.Calendar1);
            QCOMPARE(ApplicationGlobal::ActiveScreenCode, ApplicationGlobal::ScreenCodeNotes);
        });
    QVERIFY(shown && notesShown && calendarShown);
    // No question may have been asked. The answer queued at the start is there to keep a failed
    // run from waiting, and must remain unused.
    QCOMPARE(prompt.texts(), QStringList());
    QCOMPARE(ApplicationGlobal::ActiveScreenCode, plantCode);
    plant->close();
    plant.reset();

    // The window is closed and destroyed by now, so the note is read through a dataset opened
    // afresh and not from what the editor held.
    QVERIFY(DataModule_APPLICATIONNOTES->DataSetOpen());
    const QString note = NoteOf("Order for spring");
    DataModule_APPLICATIONNOTES->DataSetClose();
    QVERIFY2(note.contains("Pasted: "), qPrintable(note));
    QVERIFY(note.contains("<table"));
    QVERIFY(note.contains("Betula"));
    // Both readable pictures are in the note itself; the web one is left out.
    QCOMPARE(Count(note, "<img"), 2);
    QCOMPARE(Count(note, "data:image/png;base64,"), 2);
    QVERIFY(!note.contains("example.invalid"));
    QVERIFY(!note.contains("clip.png"));
}

void NotesTest::deletingANoteAsksFirst()
{
    m_fixture.prepare(false, TwoNotes);
    ScriptedPrompt prompt;
    // Answers are used in the order they are queued: the first Delete is cancelled, the second
    // confirmed.
    prompt.answer(false);
    prompt.answer(true);
    auto plant = testsupport::OpenActiveWindow<TForm_Plant>();
    OpenPopup(plant->PopupMenu1);
    // Filled inside the callback and compared after the window has closed, so a difference cannot
    // cut the callback short before its remaining clicks.
    QStringList afterCancel, afterOk;
    const bool shown = testsupport::WithModalWindow<TForm_ApplicationNotes>(
        [&] { ClickPopupItem(plant->PopupMenu1, plant->NotePad1); },
        [&](TForm_ApplicationNotes &w) {
            // "Frost dates" is the first note; Cancel keeps it, OK deletes it.
            testsupport::ClickNavigatorButton(w.DBNavigator1, DBNavigator::Delete);
            afterCancel = testsupport::GridTexts(w.wwDBGrid, "note_key");
            testsupport::ClickNavigatorButton(w.DBNavigator1, DBNavigator::Delete);
            afterOk = testsupport::GridTexts(w.wwDBGrid, "note_key");
            QTest::mouseClick(w.BitBtn_Close, Qt::LeftButton);
        });
    QVERIFY(shown);
    QCOMPARE(prompt.texts(), (QStringList{"Delete Note?", "Delete Note?"}));
    QCOMPARE(afterCancel, (QStringList{"Frost dates", "Potting mix"}));
    QCOMPARE(afterOk, QStringList{"Potting mix"});
    plant->close();
    plant.reset();
    QCOMPARE(m_fixture.rows("APPLICATION_NOTES", {"note_key"}), QStringList{"Potting mix"});
}

// The result is not 0 when a test failed. main() adds it to those of the other classes to form the
// exit code.
int runNotesTests(int argc, char **argv)
{
    NotesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_notes.moc"
