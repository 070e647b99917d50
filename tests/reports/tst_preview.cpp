// The report engine holder and its preview window: the report-run sequence
// with its clean-up on every path, the project file's name and problems, and
// the preview's actions, keys, mouse clicks, zoom, Save As, Print and Open.
#include "diagnostics/datamodule_debug.h"
#include "platform/report/dataview.h"
#include "platform/report/previewview.h"
#include "reports/reportmodule_application.h"
#include "reports/reportsstrings.h"
#include "reports/windows/ravepreviewformmodified.h"
#include "support/pdftext.h"
#include "support/scriptedprompt.h"
#include "support/tempappfolder.h"
#include "ui/formplacement.h"

#include "../dataset/support_literaltable.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Five pages is the number the tests build on, and it comes from this layout together with the row
// count: 90 rows at 0.5 each fill five pages only while 18 to 22 of them fit on one. Changing a
// band height or the number of rows can therefore break every "of 5" check. The data band finds
// its rows by the view name Items, and {Param.ReportName} is filled from the parameter set before
// the build.
const char *listLayout = R"(<?xml version="1.0"?>
<reportproject version="1">
 <report name="Report_List">
  <pageheader height="0.4"><text x="0" y="0" w="7.5" h="0.3" align="center">{Param.ReportName}</text></pageheader>
  <data view="Items"><detail height="0.5"><field x="0" y="0" w="3" h="0.3" source="Items.name"/></detail></data>
  <pagefooter height="0.3"><text x="0" y="0" w="7.5" h="0.25" align="right">Page {PageNumber} of {PageCount}</text></pagefooter>
 </report>
</reportproject>
)";

// Creates the folder first, because QFile does not make missing directories. The file is closed
// when f goes out of scope, so the text can be read as soon as the call returns.
void writeFile(const QString &name, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Finds the button through the tool bars, since a QAction has no widget of its own. A bar that
// does not hold the action yields null, which the cast passes on, so the search moves to the next
// bar. The button stays owned by its bar; a null result means no bar shows the action.
QToolButton *buttonFor(QWidget &window, QAction *action)
{
    for (auto *bar : window.findChildren<QToolBar *>())
        if (auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(action)))
            return b;
    return nullptr;
}

// Acts on the preview window once a report run has opened it modally.
void onPreview(const std::function<void(TRavePreviewFormModified &)> &act)
{
    // The timer lives on the heap because this function returns before the preview exists.
    // RunReport then blocks in the modal window, and the timer fires from that window's own event
    // loop. What act captures by reference must stay alive until then.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // Null until a modal preview is up, so the timer simply tries again 10 ms later.
        auto *w = qobject_cast<TRavePreviewFormModified *>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        // Stopped before act runs, because key events or nested loops inside act could otherwise
        // let the timer fire a second time. The deletion is only deferred, so the captured act is
        // still valid below.
        timer->stop();
        timer->deleteLater();
        act(*w);
        // Closes the window if act left it open; without this the modal run would never return to
        // the test.
        if (w->isVisible())
            w->close();
    });
    timer->start();
}

} // namespace

// All tests share one temporary folder, one table of 90 items and one project file, set up once
// and only read afterwards. The preview opener is static state of the holder class, so a test that
// sets it puts it back to empty before it ends.
class TestReportPreview : public QObject {
    Q_OBJECT

    testsupport::TempAppFolder *m_folder = nullptr;
    // Declared before the view built on it: members are destroyed in reverse order, so the view
    // goes first.
    std::unique_ptr<dataset::ClientDataSet> m_items;
    std::unique_ptr<report::DataSetView> m_view;
    QString m_project;

    // Builds the document without running a report, so no window opens and no message appears.
    // Project, report and parameter have to be set before build(). The result is returned by value
    // and is used after the holder is gone.
    report::Document fivePages()
    {
        TReportModule_Application holder;
        holder.RvProject_Application.setProjectFile(m_project);
        holder.RvProject_Application.selectReport(QStringLiteral("Report_List"));
        holder.RvProject_Application.setParameter(QStringLiteral("ReportName"), QStringLiteral("ITEMS"));
        return holder.RvProject_Application.build();
    }

private slots:
    void initTestCase()
    {
        m_folder = new testsupport::TempAppFolder;
        m_project = m_folder->path() + QStringLiteral("REPORT/TEST.rav");
        writeFile(m_project, listLayout);
        QStringList rows;
        for (int i = 1; i <= 90; ++i)
            rows << QStringLiteral("item %1").arg(i);
        // One text column, one row for each entry. The table's name and the view's name both match
        // the view="Items" in the layout.
        m_items = testsupport::literalTable(QStringLiteral("name:S20"), rows, QStringLiteral("Items"));
        m_view = std::make_unique<report::DataSetView>(QStringLiteral("Items"), *m_items);
        // The registry is given a plain pointer while the test object keeps ownership, so
        // cleanupTestCase must take the view out before it is destroyed.
        report::ViewRegistry::add(m_view.get());
    }
    void cleanupTestCase()
    {
        report::ViewRegistry::remove(m_view.get());
        delete m_folder;
    }

    void projectFileIsTheProgramNameInCapitals();
    void runSequenceCleansUpOnEveryPath_data();
    void runSequenceCleansUpOnEveryPath();
    void runShowsThePreviewAndTheAltTabMessage();
    void previewKeysClicksAndZoom();
    void previewSaveAs_data();
    void previewSaveAs();
    void previewPrintWithoutPrinter();
    void previewPrintsEveryPageWithItsStatus();
    void previewOpensASnapshot();
};

void TestReportPreview::projectFileIsTheProgramNameInCapitals()
{
    // Only the base name is put in capitals, the extension stays small: a program called
    // tst_preview gives REPORT/TST_PREVIEW.rav. completeBaseName drops just the last extension, so
    // other dots in the name are kept.
    const QString expected = QStringLiteral("REPORT/") + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper()
                             + QStringLiteral(".rav");
    QVERIFY2(TReportModule_Application::ProjectFileName().endsWith(expected), qPrintable(TReportModule_Application::ProjectFileName()));
    QVERIFY(TReportModule_Application::ProjectFileName().startsWith(m_folder->path()));
}

// Each row gives the exact order of events expected. Clean-up runs in reverse: what was filled or
// created last is emptied or freed first.
void TestReportPreview::runSequenceCleansUpOnEveryPath_data()
{
    QTest::addColumn<QString>("project");     // "missing", "damaged", "good"
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("failingFill");     // 0: none, else the fill that raises half way
    QTest::addColumn<QString>("error");       // part of the error's text; empty: no error
    QTest::addColumn<QStringList>("log");

    const QStringList full{QStringLiteral("fill A"), QStringLiteral("fill B"), QStringLiteral("create M1"),
                           QStringLiteral("create M2"), QStringLiteral("free M2"), QStringLiteral("free M1"),
                           QStringLiteral("empty B"), QStringLiteral("empty A")};
    QTest::newRow("found") << "good" << "Report_List" << 0 << QString() << full;
    // A report missing from a good project is not an error: nothing is raised, no preview opens
    // and the whole clean-up still runs.
    QTest::newRow("not found") << "good" << "Report_Other" << 0 << QString() << full;
    QTest::newRow("project missing") << "missing" << "Report_List" << 0
                                     << QStringLiteral("The following reporting project does not exist:\n\r\"") << full;
    QTest::newRow("project damaged") << "damaged" << "Report_List" << 0 << QStringLiteral("is damaged (line") << full;
    // Fill B writes its log entry and then raises, and "empty B" is still expected, so a step's
    // clean-up must run even when the step itself fails. M1 and M2 were never created, so no
    // "free" entry may appear.
    QTest::newRow("second fill fails half way")
        << "good" << "Report_List" << 2 << QStringLiteral("B could not be filled")
        << QStringList{QStringLiteral("fill A"), QStringLiteral("fill B"), QStringLiteral("empty B"), QStringLiteral("empty A")};
}

void TestReportPreview::runSequenceCleansUpOnEveryPath()
{
    QFETCH(QString, project);
    QFETCH(QString, report);
    QFETCH(int, failingFill);
    QFETCH(QString, error);
    QFETCH(QStringList, log);

    TReportModule_Application holder;
    QString file = m_project;
    if (project == QLatin1String("missing"))
        file = m_folder->path() + QStringLiteral("REPORT/NONE.rav");
    if (project == QLatin1String("damaged")) {
        file = m_folder->path() + QStringLiteral("REPORT/DAMAGED.rav");
        // The elements are left unclosed, so the parser fails and the error can give a line.
        writeFile(file, "<reportproject><report name=\"Report_List\"><data>");
    }
    holder.RvProject_Application.setProjectFile(file);
    int previews = 0;
    // Counts the previews instead of opening a window, which would block the test. The lambda
    // refers to a local variable, so the opener must be reset before this function can return.
    TReportModule_Application::SetPreviewOpener([&](const report::Document &, TReportModule_Application &) { ++previews; });

    QStringList seen;
    QString raised;
    try {
        // Lives inside the try block, so when something raises, its clean-up runs during
        // unwinding, before the catch body. By the time the log is compared, the entries are
        // complete on both paths.
        ReportRunCleanup run;
        run.Step([&] { seen << QStringLiteral("fill A"); }, [&] { seen << QStringLiteral("empty A"); });
        run.Step(
            [&] {
                seen << QStringLiteral("fill B");
                if (failingFill == 2)
                    throw core::Exception(QStringLiteral("B could not be filled"));
            },
            [&] { seen << QStringLiteral("empty B"); });
        run.Step([&] { seen << QStringLiteral("create M1"); }, [&] { seen << QStringLiteral("free M1"); });
        run.Step([&] { seen << QStringLiteral("create M2"); }, [&] { seen << QStringLiteral("free M2"); });
        // Runs after all four steps, so a project error raised here must still undo every one of
        // them. That is why those rows expect the full log.
        holder.RunReport(report, QStringLiteral("ITEMS"), true);
        run.Finish();
    } catch (const core::Exception &e) {
        raised = e.message();
    }
    // Comes before the first check because a failing QCOMPARE returns at once and would leave the
    // opener pointing at a dead local.
    TReportModule_Application::SetPreviewOpener({});
    QCOMPARE(seen, log);
    // A project error must also name the file it concerns. The failing fill has nothing to do with
    // a file, so only its own text is looked for.
    if (error.isEmpty())
        QVERIFY2(raised.isEmpty(), qPrintable(raised));
    else
        QVERIFY2(raised.contains(error) && (failingFill || raised.contains(file)), qPrintable(raised));
    // The conditional binds more loosely than &&, so the expected count is 1 only when all three
    // conditions hold, which is the "found" row, and 0 for the rest.
    QCOMPARE(previews, project == QLatin1String("good") && report == QLatin1String("Report_List") && !failingFill ? 1 : 0);
}

void TestReportPreview::runShowsThePreviewAndTheAltTabMessage()
{
    DataModule_Debug = new TDataModule_Debug({QStringLiteral("test"), QStringLiteral("/DEBUG")});
    testsupport::ScriptedPrompt prompt;
    TReportModule_Application holder;
    holder.RvProject_Application.setProjectFile(m_project);
    // Has to come before RunReport, since the test above leaves the opener empty.
    TRavePreviewFormModified::Install();
    QStringList pageOne;
    QString zoomAtOpen;
    QString title;
    // Runs inside RunReport, while the window is open. Everything to be checked is copied into
    // locals here, because the window cannot be relied on once the run has returned.
    onPreview([&](TRavePreviewFormModified &w) {
        title = w.windowTitle();
        pageOne = w.Document().pageTexts(0);
        zoomAtOpen = w.EditZoom->text();
        // Leaves an unusual zoom behind on purpose, so that the second run can show it is not
        // carried over. The X key then closes the window, and the helper finds nothing left to
        // close.
        w.ScrollBox()->setZoom(300);
        QTest::keyClick(w.ScrollBox(), Qt::Key_X);
    });
    QVERIFY(holder.RunReport(QStringLiteral("Report_List"), QStringLiteral("ITEMS"), true));
    QCOMPARE(title, QStringLiteral("Report Preview"));
    QVERIFY(pageOne.contains(QStringLiteral("ITEMS")));
    QVERIFY(pageOne.contains(QStringLiteral("Page 1 of 5")));
    QCOMPARE(prompt.texts(), QStringList{ReportsStrings::AltTabMessage()});
    // The next preview opens fitted to the page width again, not at the zoom
    // the last one ended with; the message also follows a report not found.
    QString zoomAgain;
    onPreview([&](TRavePreviewFormModified &w) { zoomAgain = w.EditZoom->text(); });
    // The last argument decides whether the message follows. This run passes false and adds none,
    // so the count goes 1 after the first run, still 1 here, and 2 after the report that is not
    // found.
    QVERIFY(holder.RunReport(QStringLiteral("Report_List"), QStringLiteral("ITEMS"), false));
    QCOMPARE(zoomAgain, zoomAtOpen);
    QVERIFY(!holder.RunReport(QStringLiteral("Report_None"), QStringLiteral("ITEMS"), true));
    QCOMPARE(prompt.texts().size(), 2);
    TReportModule_Application::SetPreviewOpener({});
    delete DataModule_Debug;
    DataModule_Debug = nullptr;
}

void TestReportPreview::previewKeysClicksAndZoom()
{
    TReportModule_Application holder;
    TRavePreviewFormModified w(holder);
    w.SetDocument(fivePages());
    w.show();
    // The fitted zoom depends on the real size of the view, so it is read only once the window is
    // on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Shortcuts reach only the active window, so the key sequences below depend on this.
    QApplication::setActiveWindow(&w);
    report::PreviewView *view = w.ScrollBox();

    // Opened fitted to the page width.
    QCOMPARE(w.EditZoom->text(), QString::number(view->pageWidthZoom(), 'f', 1));
    QVERIFY(view->zoom() != 100.0);
    QCOMPARE(w.StatusBar->currentMessage(), QStringLiteral("Page 1 of 5"));
    QCOMPARE(w.LabelPageCount->text(), QStringLiteral(" of 5"));
    // The label is sized to its text plus 8 pixels, so it follows the number of pages and the
    // font.
    QCOMPARE(w.LabelPageCount->width(), w.LabelPageCount->fontMetrics().horizontalAdvance(QStringLiteral(" of 5")) + 8);
    QVERIFY(!w.ActionFirst->isEnabled() && !w.ActionPrevious->isEnabled());
    QVERIFY(w.ActionNext->isEnabled() && w.ActionLast->isEnabled());

    struct Step {
        QKeySequence key;
        int page;
    };
    // The steps form a chain, each starting on the page the one before reached: 1 to 2, 5, 4 and 1
    // with the letters, then the same path with the Ctrl keys. Inserting or reordering a step
    // changes the pages expected after it.
    const QList<Step> steps{{QKeySequence(Qt::Key_N), 2},
                            {QKeySequence(Qt::Key_E), 5},
                            {QKeySequence(Qt::Key_P), 4},
                            {QKeySequence(Qt::Key_B), 1},
                            {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 2},
                            {QKeySequence(Qt::CTRL | Qt::Key_End), 5},
                            {QKeySequence(Qt::CTRL | Qt::Key_PageUp), 4},
                            {QKeySequence(Qt::CTRL | Qt::Key_Home), 1}};
    for (const Step &s : steps) {
        QTest::keySequence(&w, s.key);
        QCOMPARE(view->page(), s.page);
        QCOMPARE(w.EditPage->text(), QString::number(s.page));
        QCOMPARE(w.StatusBar->currentMessage(), QStringLiteral("Page %1 of 5").arg(s.page));
        QCOMPARE(w.ActionNext->isEnabled(), s.page < 5);
        QCOMPARE(w.ActionPrevious->isEnabled(), s.page > 1);
    }

    // Zoom keys and the zoom box (one decimal).
    const double width = view->zoom();
    QTest::keyClick(view, Qt::Key_Plus);
    QCOMPARE(view->zoom(), width + 10);
    // The box rounds to one decimal while the view keeps the full value, so the next key goes back
    // to exactly the width zoom.
    QCOMPARE(w.EditZoom->text(), QString::number(width + 10, 'f', 1));
    QTest::keyClick(view, Qt::Key_Minus);
    QCOMPARE(view->zoom(), width);
    QTest::keyClick(view, Qt::Key_F);
    // F fits the whole page, so the height limits it as well and the zoom comes out below the page
    // width's.
    QVERIFY(view->zoom() < width);
    QTest::keyClick(view, Qt::Key_W);
    QCOMPARE(view->zoom(), width);
    w.EditZoom->setFocus();
    // Selected first so that the typed digits replace the old text instead of being added to it.
    // Return applies the value and selects it again, ready for the next entry.
    w.EditZoom->selectAll();
    QTest::keyClicks(w.EditZoom, QStringLiteral("75.5"));
    QTest::keyClick(w.EditZoom, Qt::Key_Return);
    QCOMPARE(view->zoom(), 75.5);
    QCOMPARE(w.EditZoom->selectedText(), QStringLiteral("75.5"));

    // The page box takes digits and Enter; letters stay the window's keys.
    w.EditPage->setFocus();
    w.EditPage->selectAll();
    QTest::keyClick(w.EditPage, Qt::Key_3);
    QTest::keyClick(w.EditPage, Qt::Key_Return);
    QCOMPARE(view->page(), 3);
    QCOMPARE(w.EditPage->selectedText(), QStringLiteral("3"));
    // The box has the focus, yet the letter turns the page from 3 to 4 and the text stays a
    // number.
    QTest::keyClick(w.EditPage, Qt::Key_N);
    QCOMPARE(view->page(), 4);
    QCOMPARE(w.EditPage->text(), QStringLiteral("4"));

    // Go to Page asks for the page, the current one offered.
    int offered = -1;
    // Stands in for the dialog. The chosen page goes back through the pointer and true means
    // accepted. Since offered starts at -1, which is no page, a 4 proves that the hook was called
    // with the current page.
    w.AskPage = [&](int current, int *page) {
        offered = current;
        *page = 2;
        return true;
    };
    QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_G));
    QCOMPARE(offered, 4);
    QCOMPARE(view->page(), 2);

    // Mouse clicks on the tool bar.
    QToolButton *next = buttonFor(w, w.ActionNext);
    QToolButton *last = buttonFor(w, w.ActionLast);
    QVERIFY(next && last);
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(view->page(), 3);
    QTest::mouseClick(last, Qt::LeftButton);
    QCOMPARE(view->page(), 5);
    QVERIFY(!last->isEnabled());

    // Scrolling past the top edge goes to the previous page's bottom, past
    // the bottom edge to the next page's top.
    view->setZoom(200);
    view->setFocus();
    QScrollBar *bar = view->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(0);
    // With the bar at 0 there is nothing above on page 5, so the key lands on page 4 with the bar
    // at its maximum. PageDown from there goes back to page 5 with the bar at 0.
    QTest::keyClick(view, Qt::Key_PageUp);
    QCOMPARE(view->page(), 4);
    QCOMPARE(bar->value(), bar->maximum());
    QTest::keyClick(view, Qt::Key_PageDown);
    QCOMPARE(view->page(), 5);
    QCOMPARE(bar->value(), 0);

    view->fitPageWidth();
    w.grab().save(QStringLiteral("/work/shots/report_preview.png"));

    // x closes it, and its placement is kept in the INI file.
    w.move(120, 80);
    QTest::keyClick(view, Qt::Key_X);
    QVERIFY(!w.isVisible());
    // Read only after the window has closed. The check looks for the window's section and not for
    // the coordinates.
    QFile ini(ProgramIniFileName());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(ini.readAll()).contains(QStringLiteral("[RavePreviewFormModified]")));
}

// "type" is an index into the list of save filters: 0 snapshot, 1 PDF, 2 HTML. "written" is the
// file name expected on disk and "start" its first bytes, so a file with the right name but the
// wrong format fails too.
void TestReportPreview::previewSaveAs_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("snapshot") << 0 << "out" << "out.ndr" << QByteArray("VERDANTA-REPORT-SNAPSHOT");
    QTest::newRow("pdf") << 1 << "out.pdf" << "out.pdf" << QByteArray("%PDF");
    QTest::newRow("html") << 2 << "out" << "out.html" << QByteArray("<!DOCTYPE html>");
    QTest::newRow("htm") << 2 << "page.htm" << "page.htm" << QByteArray("<!DOCTYPE html>");
    // A name typed with another offered type's extension is saved as that
    // type, whatever type the list shows.
    QTest::newRow("pdf typed, snapshot shown") << 0 << "order.pdf" << "order.pdf" << QByteArray("%PDF");
    // The extension is matched without regard to case and the name is kept as typed.
    QTest::newRow("HTM typed, pdf shown") << 1 << "page.HTM" << "page.HTM" << QByteArray("<!DOCTYPE html>");
    // ".v2" belongs to none of the offered types, so it counts as part of the name and the shown
    // type's extension is added after it.
    QTest::newRow("unknown extension") << 1 << "order.v2" << "order.v2.pdf" << QByteArray("%PDF");
}

void TestReportPreview::previewSaveAs()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    TReportModule_Application holder;
    TRavePreviewFormModified w(holder);
    w.SetDocument(fivePages());
    // The order matters as much as the texts, because the chosen type is passed back as a position
    // in this list.
    QCOMPARE(w.SaveFilters(), (QStringList{QStringLiteral("Rave Snapshot Files (*.ndr)"),
                                           QStringLiteral("Adobe Acrobat (PDF) (*.pdf)"),
                                           QStringLiteral("Web Page (HTML) (*.html *.htm)")}));
    w.ChooseSaveFile = [&](const QStringList &, int *index) {
        *index = type;
        return dir.filePath(name);
    };
    w.ActionSave->trigger();
    QFile f(dir.filePath(written));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(start.size()) == start);

    // A destination that cannot be written: the message names it.
    testsupport::ScriptedPrompt prompt;
    // The prompt is created only after the successful save, so the single text counted below
    // belongs to this attempt.
    w.ChooseSaveFile = [&](const QStringList &, int *index) {
        *index = type;
        return QStringLiteral("/no-such-folder/") + name;
    };
    w.ActionSave->trigger();
    QCOMPARE(prompt.texts().size(), 1);
    // The message must carry the final name, after any extension was added: "out" with type 0 is
    // reported as out.ndr.
    QVERIFY2(prompt.texts().first().contains(QStringLiteral("/no-such-folder/") + written + QStringLiteral("\" cannot be written")),
             qPrintable(prompt.texts().first()));
}

void TestReportPreview::previewPrintWithoutPrinter()
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is installed on this machine");
    testsupport::ScriptedPrompt prompt;
    TReportModule_Application holder;
    TRavePreviewFormModified w(holder);
    w.SetDocument(fivePages());
    // Print stays enabled without a printer; the message comes only when the action is triggered.
    QVERIFY(w.ActionPrint->isEnabled());
    w.ActionPrint->trigger();
    QCOMPARE(prompt.texts(), QStringList{ReportsStrings::NoPrinter()});
}

void TestReportPreview::previewPrintsEveryPageWithItsStatus()
{
    QTemporaryDir dir;
    TReportModule_Application holder;
    TRavePreviewFormModified w(holder);
    w.SetDocument(fivePages());
    QString jobTitle;
    // The printer chosen prints to a file, so the pages can be read back.
    w.ChoosePrinter = [&](QPrinter &printer) {
        // Read inside the hook, so the job must have its title before the printer is chosen.
        jobTitle = printer.docName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
        return true;
    };
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_P));
    QCOMPARE(jobTitle, QStringLiteral("ReportPrinter Report"));
    // Reads the pages back from the PDF. Index 4 is the last of five, and its footer shows that
    // the page count was printed as well.
    const QStringList pages = testsupport::PdfPages(dir.filePath(QStringLiteral("printed.pdf")));
    QCOMPARE(pages.size(), 5);
    QVERIFY(pages[4].contains(QStringLiteral("Page 5 of 5")));
    // A refused job: the message names the printer, the preview stays.
    testsupport::ScriptedPrompt prompt;
    w.ChoosePrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QStringLiteral("/no-such-folder/printed.pdf"));
        return true;
    };
    w.ActionPrint->trigger();
    // With output going to a file, the file name takes the printer's place in the message.
    QCOMPARE(prompt.texts(), QStringList{QStringLiteral("The printer \"/no-such-folder/printed.pdf\" refused the job.")});
}

void TestReportPreview::previewOpensASnapshot()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("saved.ndr"));
    // Written from a built document and read back by a window that was given no document, so the
    // five pages can only come from the file.
    fivePages().writeSnapshot(file);
    TReportModule_Application holder;
    TRavePreviewFormModified w(holder);
    w.ChooseOpenFile = [&] { return file; };
    w.ActionOpen->trigger();
    QCOMPARE(w.ScrollBox()->pageCount(), 5);
    QCOMPARE(w.windowTitle(), QStringLiteral("Verdanta - [ ") + file + QStringLiteral(" ]"));
    QCOMPARE(w.StatusBar->currentMessage(), QStringLiteral("Page 1 of 5"));
    // A damaged file: the message names it, the pages shown stay.
    testsupport::ScriptedPrompt prompt;
    const QString bad = dir.filePath(QStringLiteral("bad.ndr"));
    QFile out(bad);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("nothing");
    // Closed before the window opens it, so the bytes are on disk and not still in the buffer.
    out.close();
    w.ChooseOpenFile = [&] { return bad; };
    w.ActionOpen->trigger();
    QCOMPARE(prompt.texts().size(), 1);
    QVERIFY(prompt.texts().first().contains(bad));
    // Five pages are still there after the failure, so the shown document may be replaced only
    // once the new file has been read successfully.
    QCOMPARE(w.ScrollBox()->pageCount(), 5);
}

// Supplies main() with a QApplication, which the windows need. The generated moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestReportPreview)
#include "tst_preview.moc"
