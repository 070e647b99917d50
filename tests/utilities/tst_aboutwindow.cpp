/*
 * Drives two dialogs with synthetic input events and checks what their widgets show. Every test
 * starts from the folder and store mode that init() sets, while the debug data module is made once
 * and shared by the whole run. The hidden word is tested at two levels: first the matching
 * function alone, with the position held by the caller, then key events sent to a real window,
 * where the visibility of the debug box tells how often the word was taken.
 */
#include "global/applicationglobal.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "utilities/utilitiesstrings.h"
#include "utilities/windows/form_about.h"
#include "utilities/windows/form_demonstration.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace ApplicationGlobal;

// The About window and the demonstration notice on the installation's own
// settings and enciphered resources.
class AboutWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void showsTheProgramAndItsVersion_data();
    void showsTheProgramAndItsVersion();
    void unreadablePictureLeavesItEmpty();
    void matchHiddenWord_data();
    void matchHiddenWord();
    void altTypedWordTogglesTheDebugWindow_data();
    void altTypedWordTogglesTheDebugWindow();
    void demonstrationNoticeShowsTheText();

private:
    // Key events as the keyboard makes them with Alt held down throughout
    // (`modifiers` on every letter), then Alt released when asked.
    void type(QWidget *window, const QString &keys, Qt::KeyboardModifiers modifiers, bool releaseAlt);
};

void AboutWindowTest::initTestCase()
{
    // Made once for the run; the toggle test later relies on its debug box being there.
    DataModule_Debug = new TDataModule_Debug({QStringLiteral("test"), QStringLiteral("/DEBUG")});
}

void AboutWindowTest::cleanupTestCase()
{
    delete DataModule_Debug;
    DataModule_Debug = nullptr;
}

void AboutWindowTest::init()
{
    // Set again before every test and data row, because some tests change these globals and would
    // otherwise affect the next one.
    ApplicationFolder = QStringLiteral(VERDANTA_INSTALLATION_FOLDER "/");
    DataStoreMode = DataStoreServer;
}

void AboutWindowTest::showsTheProgramAndItsVersion_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("demo");
    QTest::newRow("server") << int(DataStoreServer) << "";
    QTest::newRow("briefcase") << int(DataStoreBriefcase) << "Demo";
}

void AboutWindowTest::showsTheProgramAndItsVersion()
{
    QFETCH(int, mode);
    QFETCH(QString, demo);
    // Set before the window is built, since the text of its demo label depends on the mode.
    DataStoreMode = mode;
    TForm_About window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("About"));
    QCOMPARE(window.DemoLabel->text(), demo);
    QCOMPARE(window.oxLabel_FullAppName->text(), ApplicationTitle);
    QCOMPARE(window.Version->text(), QStringLiteral("Version 1.0.0.0"));
    QVERIFY(!window.Copyright->text().isEmpty());
    QCOMPARE(window.Label_BuildDate->text(), QStringLiteral("build date  3/5/2009"));
    QCOMPARE(window.Label_BuildTime->text(), QStringLiteral("build time  8:47:55 AM"));
    QVERIFY(!window.ProgramPicture->pixmap().isNull());
    window.grab().save(QStringLiteral("/work/shots/about-%1.png").arg(QTest::currentDataTag()));
    QTest::mouseClick(window.OKButton, Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

void AboutWindowTest::unreadablePictureLeavesItEmpty()
{
    // No installation settings: the pass phrase is missing.
    QTemporaryDir elsewhere;
    // The temporary folder is empty, so the picture cannot be read. The window must still be
    // built, and its version text must not depend on that folder.
    ApplicationFolder = elsewhere.path() + QLatin1Char('/');
    TForm_About window;
    QVERIFY(window.ProgramPicture->pixmap().isNull());
    QCOMPARE(window.Version->text(), QStringLiteral("Version 1.0.0.0"));
}

void AboutWindowTest::matchHiddenWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("completions");
    QTest::addColumn<int>("counter");
    QTest::newRow("debug word") << "KWERP" << "KWERP" << 1 << 1;
    QTest::newRow("twice") << "KWERP" << "KWERPKWERP" << 2 << 1;
    // K and W move the position to 3, the second K is wrong and sets it back to 1 without counting
    // as a new first letter, and the remaining W, E, R and P each fail against K.
    QTest::newRow("wrong letter restarts, not retried as first") << "KWERP" << "KWKWERP" << 0 << 1;
    // Three letters matched, so the fourth is expected next.
    QTest::newRow("partly typed") << "KWERP" << "KWE" << 0 << 4;
    QTest::newRow("test word with its digit") << "JOLK7" << "JOLK7" << 1 << 1;
    QTest::newRow("test word not completed by the debug word") << "JOLK7" << "KWERP" << 0 << 1;
}

void AboutWindowTest::matchHiddenWord()
{
    QFETCH(QString, word);
    QFETCH(QString, keys);
    QFETCH(int, completions);
    QFETCH(int, counter);
    // The position counts from 1 and is updated by each call; a completed word puts it back to 1,
    // which is why typing the word twice counts twice.
    int position = 1;
    int completed = 0;
    for (const QChar key : keys)
        completed += TForm_About::MatchHiddenWord(key.unicode(), word, position) ? 1 : 0;
    QCOMPARE(completed, completions);
    QCOMPARE(position, counter);
}

void AboutWindowTest::type(QWidget *window, const QString &keys, Qt::KeyboardModifiers modifiers, bool releaseAlt)
{
    // Keys go to the widget with the focus, as real ones would, or to the window itself when none
    // has it.
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(target, &altDown);
    for (const QChar key : keys) {
        // The key code is the capital letter, which equals Qt's code for that key, while the text
        // is the small letter that typing without Shift gives.
        QKeyEvent press(QEvent::KeyPress, key.unicode(), modifiers, QString(key.toLower()));
        // Sent rather than posted, so the window has handled the event when the call returns and
        // the local event object may go out of scope.
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key.unicode(), modifiers, QString(key.toLower()));
        QApplication::sendEvent(target, &release);
    }
    if (releaseAlt) {
        QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QApplication::sendEvent(target, &altUp);
    }
}

void AboutWindowTest::altTypedWordTogglesTheDebugWindow_data()
{
    QTest::addColumn<QStringList>("parts");   // Alt released between parts
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("toggles");
    QTest::newRow("once") << QStringList{"KWERP"} << int(Qt::AltModifier) << 1;
    QTest::newRow("twice in one go") << QStringList{"KWERPKWERP"} << int(Qt::AltModifier) << 2;
    QTest::newRow("with Shift as well") << QStringList{"KWERP"} << int(Qt::AltModifier | Qt::ShiftModifier) << 0;
    QTest::newRow("with Ctrl as well") << QStringList{"KWERP"} << int(Qt::AltModifier | Qt::ControlModifier) << 0;
    // Letting go of Alt drops the three letters already matched, so "RP" does not complete the
    // word.
    QTest::newRow("Alt released in the middle") << QStringList{"KWE", "RP"} << int(Qt::AltModifier) << 0;
    QTest::newRow("wrong letter") << QStringList{"KWKWERP"} << int(Qt::AltModifier) << 0;
}

void AboutWindowTest::altTypedWordTogglesTheDebugWindow()
{
    QFETCH(QStringList, parts);
    QFETCH(int, modifiers);
    QFETCH(int, toggles);
    TqdxDebugBox *box = DataModule_Debug->qdxDebugBox1;
    QVERIFY(box);
    // A known starting point, as the result is read from the final visibility.
    box->SetVisible(true);
    TForm_About window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const QString &part : parts)
        type(&window, part, Qt::KeyboardModifiers(modifiers), true);
    // An even number of toggles leaves the box visible as it began, an odd number hides it: one
    // gives hidden, none or two give visible.
    QCOMPARE(box->Visible(), toggles % 2 == 0);
    // The box outlives this window, so it is left visible for whatever uses it next.
    box->SetVisible(true);
}

void AboutWindowTest::demonstrationNoticeShowsTheText()
{
    TForm_Demonstration notice;
    notice.show();
    QVERIFY(QTest::qWaitForWindowExposed(&notice));
    QCOMPARE(notice.windowTitle(), QStringLiteral("Software Demonstration"));
    QCOMPARE(notice.oxLabel1->text(), QStringLiteral("Thank you for evaluating our software."));
    QVERIFY(notice.RichEdit_Text->toPlainText().size() > 100);
    QVERIFY(notice.RichEdit_Text->isReadOnly());
    // The marquee moves.
    const int start = notice.oxMarquee1->x();
    // Runs the event loop while it polls, so the marquee's own timing can move it; a fixed wait
    // would be slower or less sure.
    QTRY_VERIFY(notice.oxMarquee1->x() != start);
    notice.grab().save(QStringLiteral("/work/shots/demonstration-notice.png"));
    QTest::mouseClick(notice.BitBtn1, Qt::LeftButton);
    QVERIFY(!notice.isVisible());
    // The button must close the dialog as accepted, not merely hide it.
    QCOMPARE(notice.result(), int(QDialog::Accepted));
}

QTEST_MAIN(AboutWindowTest)
#include "tst_aboutwindow.moc"
