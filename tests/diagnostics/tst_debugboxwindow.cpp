/*
 * Checks the real debug window: its flags, font and placement, and the look its lines get from
 * coloured routines. Install makes the window the view of boxes built afterwards, so init calls it
 * before a test creates DataModule_Debug. The tests then trace through the module or add lines to
 * its box, and shownLines turns the window's text document back into strings that can be compared
 * in one step.
 */
#include "diagnosticstests.h"

#include "diagnostics/callstack.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "diagnostics/windows/debugboxwindow.h"

#include <QFontInfo>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QtTest>

namespace {

// One line of the window as "text|look": the look is the text colour's
// name, "bold" for the block style, "plain" otherwise.
QStringList shownLines(const TqdxDebugBoxWindow *window)
{
    QStringList result;
    const QTextDocument *document = window->Memo()->document();
    // Each line is a text block. An empty document still has one block, which would give the
    // single entry "|".
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QStringList looks;
        // A block is split into fragments wherever its format changes, so one line can have
        // several looks.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // This is the format stored in the document itself; colours laid over it by a syntax
            // highlighter would not be seen here.
            const QTextCharFormat format = it.fragment().charFormat();
            QString look;
            // Tests for a colour that was set explicitly, because foreground() also returns a
            // brush when none was set.
            if (format.hasProperty(QTextFormat::ForegroundBrush))
                look += format.foreground().color().name();
            // The block look needs both bold weight and a background; either one alone does not
            // count.
            if (format.fontWeight() == QFont::Bold && format.hasProperty(QTextFormat::BackgroundBrush))
                look += QStringLiteral("bold");
            looks.append(look.isEmpty() ? QStringLiteral("plain") : look);
        }
        // Equal fragments collapse into one look. A line that is only partly coloured keeps both,
        // such as "plain+#ff0000", and so fails the comparison.
        looks.removeDuplicates();
        result.append(block.text() + QLatin1Char('|') + looks.join(QLatin1Char('+')));
    }
    return result;
}

} // namespace

class DebugBoxWindowTest : public QObject {
    Q_OBJECT

    TqdxDebugBoxWindow *window() const
    {
        // Needs an existing DataModule_Debug. The result is null when the box has a view of
        // another kind.
        return dynamic_cast<TqdxDebugBoxWindow *>(DataModule_Debug->qdxDebugBox1->View());
    }

private slots:
    void init()
    {
        CallStack().Clear();
        // Must come before the module is made, since its box takes its view from the installed
        // factory.
        TqdxDebugBoxWindow::Install();
    }
    void cleanup()
    {
        // The module goes first, and its box with it; the factory is reset so that later test
        // classes do not open real windows.
        delete DataModule_Debug;
        TqdxDebugBox::setViewFactory({});
    }

    void windowShape()
    {
        // Without "/DEBUG" the window exists but stays hidden until SetVisible is called.
        DataModule_Debug = new TDataModule_Debug({"verdanta"});
        TqdxDebugBoxWindow *view = window();
        QVERIFY(view);
        QVERIFY(view->isWindow());
        QVERIFY(!view->isVisible());
        QVERIFY(view->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(view->windowFlags().testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!view->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!view->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(view->windowTitle(), QStringLiteral("Debug Box"));
        QVERIFY(view->Memo()->isReadOnly());
        QCOMPARE(view->Memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
        // QFontInfo describes the font really in use, not the one asked for, so this fails on a
        // machine where Liberation Mono is not installed.
        const QFontInfo memoFont(view->Memo()->font());
        QCOMPARE(memoFont.family(), QStringLiteral("Liberation Mono"));
        QVERIFY(memoFont.fixedPitch());
        QCOMPARE(view->Memo()->font().pointSize(), 7);

        DataModule_Debug->qdxDebugBox1->SetVisible(true);
        QVERIFY(view->isVisible());
        const QSize screen = view->ScreenSize();
        // The default place is the top right corner at 500 by 1000. The expectation is computed
        // from the actual screen, so it does not depend on the test machine's resolution.
        QCOMPARE(view->pos(), QPoint(screen.width() - 500, 0));
        QCOMPARE(view->size(), QSize(500, 1000));
        DataModule_Debug->qdxDebugBox1->SetPosition(poBottomLeft);
        // Top may be negative on a low screen: a height of 800 gives 800 - 1000 = -200, and the
        // window is not moved back into view.
        QCOMPARE(view->pos(), QPoint(0, screen.height() - 1000));
    }

    void colourRange_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("look");
        QTest::newRow("GREEN") << "GREEN" << "#008000";
        QTest::newRow("BLUE") << "BLUE" << "#0000ff";
        QTest::newRow("RED") << "RED" << "#ff0000";
        // The block style sets no text colour, so its look is "bold" without a colour name.
        QTest::newRow("BLOCK") << "BLOCK" << "bold";
    }
    void colourRange()
    {
        QFETCH(QString, word);
        QFETCH(QString, look);
        DataModule_Debug = new TDataModule_Debug({"verdanta", "/DEBUG"});
        TqdxDebugBox *box = DataModule_Debug->qdxDebugBox1;
        // Stands before the first start line and must stay plain, also after the registration
        // refreshes the window.
        box->AddLine("------ before");
        // The second run registers no new pair, so its colour has to come from the pair kept since
        // the first.
        for (int run = 0; run < 2; ++run) {
            DataModule_Debug->TraceEnter(word + "TDataModule_PLANTCOUNTREMAIN.PopulatePlantCountRemainMaster");
            box->AddLine("------ 1");
            // An uncoloured routine inside the coloured one takes the outer look, and its END line
            // must not close the outer range.
            DataModule_Debug->TraceEnter("TDataModule_Database.OpenClientDataSet");
            DataModule_Debug->TraceLeave();
            DataModule_Debug->TraceLeave();
            box->AddLine("------ after");
        }
        // The range includes its own BEG and END lines; the line after it is plain again.
        const QStringList run = {
            "BEG    TDataModule_PLANTCOUNTREMAIN.PopulatePlantCountRemainMaster|" + look,
            "------ 1|" + look,
            "BEG    TDataModule_Database.OpenClientDataSet|" + look,
            "END    TDataModule_Database.OpenClientDataSet|" + look,
            "END    TDataModule_PLANTCOUNTREMAIN.PopulatePlantCountRemainMaster|" + look,
            "------ after|plain",
        };
        QCOMPARE(shownLines(window()), QStringList{"------ before|plain"} + run + run);

        box->Clear();
        QVERIFY(window()->Memo()->document()->isEmpty());
    }

    // An inner coloured routine shows its own colour; the outer one resumes
    // after it.
    void nestedRanges()
    {
        DataModule_Debug = new TDataModule_Debug({"verdanta", "/DEBUG"});
        // Opens the green range, which stays open while the red one runs inside it.
        DataModule_Debug->TraceEnter("GREENTDataModule_ORDERLINE.BuildMatrix");
        DataModule_Debug->TraceEnter("REDTDataModule_PRICE.FindPrice");
        DataModule_Debug->TraceLeave();
        // Added after the inner routine has ended, so it shows whether the outer colour was
        // resumed.
        DataModule_Debug->qdxDebugBox1->AddLine("------ 2");
        DataModule_Debug->TraceLeave();
        // The inner END line still belongs to the red range; green returns with the line after it.
        QCOMPARE(shownLines(window()), QStringList({
                                           "BEG    TDataModule_ORDERLINE.BuildMatrix|#008000",
                                           "BEG    TDataModule_PRICE.FindPrice|#ff0000",
                                           "END    TDataModule_PRICE.FindPrice|#ff0000",
                                           "------ 2|#008000",
                                           "END    TDataModule_ORDERLINE.BuildMatrix|#008000",
                                       }));
    }

    // Lines shown before their pair was registered take its look when the
    // registration refreshes the window.
    void refreshRecoloursShownLines()
    {
        DataModule_Debug = new TDataModule_Debug({"verdanta", "/DEBUG"});
        TqdxDebugBox *box = DataModule_Debug->qdxDebugBox1;
        // Traced without a colour word, so no pair is registered and the lines start out plain.
        DataModule_Debug->TraceEnter("TForm_Order.Recalculate");
        box->AddLine("------ 1");
        DataModule_Debug->TraceLeave();
        QCOMPARE(shownLines(window()).constFirst(), QStringLiteral("BEG    TForm_Order.Recalculate|plain"));
        // Without its colour word this marker gives the same start key as the line traced above,
        // so the pair also fits lines already in the window.
        box->AddLine("BEG    BLUETForm_Order.Recalculate");
        // The three old lines turn blue up to their END. The new BEG line opens a second range,
        // which has no END yet and is blue as well.
        QCOMPARE(shownLines(window()), QStringList({
                                           "BEG    TForm_Order.Recalculate|#0000ff",
                                           "------ 1|#0000ff",
                                           "END    TForm_Order.Recalculate|#0000ff",
                                           "BEG    TForm_Order.Recalculate|#0000ff",
                                       }));
    }
};

int runDebugBoxWindowTests(int argc, char **argv)
{
    DebugBoxWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_debugboxwindow.moc"
