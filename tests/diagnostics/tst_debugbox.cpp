/*
 * Drives the debug box and compares what it keeps with what it hands to its view: colour markers,
 * long names, time stamps, placement and sizes that overflow. Before each test init installs a
 * factory that gives a new box a RecordingView and notes its address in m_view, so m_view can be
 * used only after a box has been made and while that box lives. One test goes through
 * DataModule_Debug instead, whose box gets its view from the same factory.
 */
#include "diagnosticstests.h"
#include "recordingview.h"

#include "diagnostics/callstack.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"

#include <QRegularExpression>
#include <QtTest>

#include <climits>

class DebugBoxTest : public QObject {
    Q_OBJECT

    RecordingView *m_view = nullptr;

    // A visible box on a recording view.
    std::unique_ptr<TqdxDebugBox> shownBox()
    {
        auto box = std::make_unique<TqdxDebugBox>();
        box->SetVisible(true);
        // Drops what construction and showing recorded, so that a test sees only the calls it
        // causes itself.
        m_view->calls.clear();
        return box;
    }

private slots:
    void init()
    {
        // The call stack is shared by the whole process; names left by an earlier test must not
        // reach this one.
        CallStack().Clear();
        m_view = nullptr;
        TqdxDebugBox::setViewFactory([this](TqdxDebugBox &) {
            auto view = std::make_unique<RecordingView>();
            // A borrowed pointer, taken before ownership moves out with the return value. It
            // refers to the newest view and dangles once that view is destroyed.
            m_view = view.get();
            return view;
        });
    }
    void cleanup()
    {
        // The factory has captured this test object, so it must not outlast it.
        TqdxDebugBox::setViewFactory({});
        // Deleting null does nothing, so tests that made no module need no check. The pointer has
        // to be null again afterwards, because the next cleanup deletes it too.
        delete DataModule_Debug;
    }

    void colourMarkers_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("startKey");   // empty: nothing registered
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("style");

        const QString name = QStringLiteral("TDataModule_PLANTCOUNTREMAIN.PopulatePlantCountRemainMaster");
        QTest::newRow("green start") << "BEG    GREEN" + name << "BEG    " + name << "BEG    " + name
                                     << QColor(0, 128, 0) << int(TqdxHighlight::NoStyle);
        QTest::newRow("blue start") << "BEG    BLUE" + name << "BEG    " + name << "BEG    " + name
                                    << QColor(0, 0, 255) << int(TqdxHighlight::NoStyle);
        QTest::newRow("red start") << "BEG    RED" + name << "BEG    " + name << "BEG    " + name
                                   << QColor(255, 0, 0) << int(TqdxHighlight::NoStyle);
        // A block start has a style instead of a colour, hence the invalid QColor.
        QTest::newRow("block start") << "BEG    BLOCK" + name << "BEG    " + name << "BEG    " + name << QColor()
                                     << int(TqdxHighlight::BlockStyle);
        // A stop marker loses its colour word as well, but registers nothing; the pair comes from
        // the start line alone.
        QTest::newRow("green stop") << "END    GREEN" + name << "END    " + name << QString() << QColor()
                                    << 0;
        QTest::newRow("red stop") << "END    RED" + name << "END    " + name << QString() << QColor() << 0;
        QTest::newRow("plain start") << "BEG    " + name << "BEG    " + name << QString() << QColor() << 0;
        QTest::newRow("detail line") << QStringLiteral("------ 1") << QStringLiteral("------ 1") << QString()
                                     << QColor() << 0;
        // GREEN wins although RED stands earlier in the text, and everything before the winning
        // marker is dropped: "BEG    REDfirst " disappears and only "BEG    second" is left.
        QTest::newRow("green tried before red") << "BEG    REDfirst BEG    GREENsecond" << "BEG    second"
                                                << "BEG    second" << QColor(0, 128, 0)
                                                << int(TqdxHighlight::NoStyle);
        // Both markers take effect here. The start marker registers the rest of the line as its
        // name, "x END    BLUEy", while the text that is shown comes from the stop marker and is
        // just "END    y".
        QTest::newRow("stop marker decides the line") << "BEG    BLUEx END    BLUEy" << "END    y"
                                                      << "BEG    x END    BLUEy" << QColor(0, 0, 255)
                                                      << int(TqdxHighlight::NoStyle);
    }
    void colourMarkers()
    {
        QFETCH(QString, line);
        QFETCH(QString, shown);
        QFETCH(QString, startKey);
        QFETCH(QColor, colour);
        QFETCH(int, style);

        auto box = shownBox();
        box->AddLine(line);
        QCOMPARE(box->Lines(), QStringList{shown});
        QCOMPARE(m_view->lines, QStringList{shown});
        // Rows without a start key end here, after checking that no highlight was made.
        if (startKey.isEmpty()) {
            QVERIFY(box->Highlights().isEmpty());
            return;
        }
        QCOMPARE(box->Highlights().size(), 1);
        const TqdxHighlight pair = box->Highlights().constFirst();
        QCOMPARE(pair.StartKey, startKey);
        // The start prefix is seven characters, "BEG" and four spaces, so mid(7) leaves the bare
        // name. The stop key must carry that same name for the pair to match.
        QCOMPARE(pair.StopKey, "END    " + startKey.mid(7));
        QCOMPARE(pair.TextColour, colour);
        QCOMPARE(pair.Style, style);
        // A new pair is passed to the view first and the refresh follows, so that the refresh can
        // already use it. The line itself is checked through lines above.
        QCOMPARE(m_view->calls, QStringList({"highlight " + startKey, "refresh"}));
    }

    // The second run of a coloured routine registers nothing new.
    void colourKeyRegisteredOnce()
    {
        DataModule_Debug = new TDataModule_Debug({"verdanta", "/DEBUG"});
        // Making the module has already set up its box and view; those calls are not part of this
        // test.
        m_view->calls.clear();
        for (int run = 0; run < 2; ++run) {
            DataModule_Debug->TraceEnter("GREENTDataModule_PLANTCOUNTREMAIN.PopulatePlantCountRemainMaster");
            DataModule_Debug->qdxDebugBox1->AddLine("------ 1");
            // No name is passed here, yet the END line is expected to carry the routine's name
            // without the colour word.
            DataModule_Debug->TraceLeave();
        }
        const QStringList run = {"BEG    TDataModule_PLANTCOUNTREMAIN.PopulatePlantCountRemainMaster", "------ 1",
                                 "END    TDataModule_PLANTCOUNTREMAIN.PopulatePlantCountRemainMaster"};
        // The lines appear twice, once for each run, whereas the highlight and its refresh are
        // recorded once.
        QCOMPARE(DataModule_Debug->qdxDebugBox1->Lines(), run + run);
        QCOMPARE(m_view->calls,
                 QStringList({"highlight BEG    TDataModule_PLANTCOUNTREMAIN.PopulatePlantCountRemainMaster",
                              "refresh"}));
        QCOMPARE(DataModule_Debug->qdxDebugBox1->Highlights().size(), 1);
    }

    void nameCut_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("kept");
        // A name is kept up to 255 characters, not counting the marker: 300 and 256 are cut to
        // 255, while 255 and 254 stay whole. Start and stop names must be cut alike, or their keys
        // would no longer match.
        QTest::newRow("start, 300") << "BEG    GREEN" << 300 << 255;
        QTest::newRow("start, 256") << "BEG    BLOCK" << 256 << 255;
        QTest::newRow("start, 255") << "BEG    RED" << 255 << 255;
        QTest::newRow("stop, 300") << "END    BLUE" << 300 << 255;
        QTest::newRow("stop, 254") << "END    GREEN" << 254 << 254;
    }
    void nameCut()
    {
        QFETCH(QString, marker);
        QFETCH(int, length);
        QFETCH(int, kept);
        QString name;
        // The letters run through the alphabet, so a cut in the wrong place changes the text and
        // not just its length. Index 254, the last one kept, is 254 % 26 = 20, a "u".
        for (int i = 0; i < length; ++i)
            name += QChar(u'a' + i % 26);
        auto box = shownBox();
        box->AddLine(marker + name);
        // left(7) keeps the "BEG    " or "END    " part of the marker and leaves out the colour
        // word.
        QCOMPARE(box->Lines(), QStringList{marker.left(7) + name.left(kept)});
        // Only start markers register a key, and the key must hold the shortened name, not the
        // full one.
        if (marker.startsWith("BEG"))
            QVERIFY(box->IsRegistered("BEG    " + name.left(kept)));
    }

    // With the time stamp on, the line is kept whole behind the stamp: the colour word stays in
    // the text and no highlight is registered.
    void timeStamp()
    {
        auto box = shownBox();
        box->SetTimeStamp(true);
        box->AddLine("BEG    GREENTForm_Main.FormCreate");
        QCOMPARE(box->Lines().size(), 1);
        // Hours, minutes, seconds and three digits of milliseconds, all padded with zeros, as in
        // "09:05:07:042 - BEG    GREENTForm_Main.FormCreate". The hour is limited to 00 to 23.
        static const QRegularExpression shape(
            QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d:\\d{3} - BEG    GREENTForm_Main\\.FormCreate$"));
        // Prints the actual line on failure, since the stamp differs from run to run.
        QVERIFY2(shape.match(box->Lines().constFirst()).hasMatch(), qPrintable(box->Lines().constFirst()));
        QVERIFY(box->Highlights().isEmpty());
    }

    // While populating is off a line is dropped entirely: it is not stored, not sent to the view,
    // and its marker registers nothing.
    void notPopulating()
    {
        auto box = shownBox();
        box->SetPopulating(false);
        box->AddLine("BEG    GREENTForm_Main.FormCreate");
        QVERIFY(box->Lines().isEmpty());
        QVERIFY(m_view->lines.isEmpty());
        QVERIFY(box->Highlights().isEmpty());
    }

    void clear()
    {
        auto box = shownBox();
        box->AddLine("BEG    GREENTForm_Main.FormCreate");
        // Has to empty both the box's own list and the view's, which are separate copies of the
        // lines.
        box->Clear();
        QVERIFY(box->Lines().isEmpty());
        QVERIFY(m_view->lines.isEmpty());
        // The registered keys survive; the same routine does not register again.
        box->AddLine("BEG    GREENTForm_Main.FormCreate");
        // Still one highlight after the second identical start line, so the key was remembered
        // across Clear.
        QCOMPARE(box->Highlights().size(), 1);
    }

    void positions_data()
    {
        // The enum travels as an int, which needs no metatype declaration, and is cast back in the
        // test.
        QTest::addColumn<int>("position");
        QTest::addColumn<QPoint>("onFirstScreen");
        QTest::addColumn<QPoint>("onSecondScreen");
        QTest::newRow("top left") << int(poTopLeft) << QPoint(0, 0) << QPoint(0, 0);
        // The box is 500 by 1000, so the bottom edge gives top = 1080 - 1000 = 80 on the first
        // screen and 1024 - 1000 = 24 on the second.
        QTest::newRow("bottom left") << int(poBottomLeft) << QPoint(0, 80) << QPoint(0, 24);
        // The right edge gives left = 1920 - 500 = 1420 on the first screen and 1280 - 500 = 780
        // on the second.
        QTest::newRow("top right") << int(poTopRight) << QPoint(1420, 0) << QPoint(780, 0);
        QTest::newRow("bottom right") << int(poBottomRight) << QPoint(1420, 80) << QPoint(780, 24);
    }
    void positions()
    {
        QFETCH(int, position);
        QFETCH(QPoint, onFirstScreen);
        QFETCH(QPoint, onSecondScreen);
        // Made directly and never shown so far, which proves that bounds reach the view even while
        // the window is hidden.
        TqdxDebugBox box;
        box.SetWidth(500);
        box.SetHeight(1000);
        box.SetPosition(TPositions(position));
        QCOMPARE(QPoint(box.Left(), box.Top()), onFirstScreen);
        QCOMPARE(m_view->bounds, QStringLiteral("%1,%2 500x1000").arg(onFirstScreen.x()).arg(onFirstScreen.y()));

        // Every show places the window again, on the screen it has now.
        m_view->screen = QSize(1280, 1024);
        // The box is not told about the new screen size; it has to ask the view again when it is
        // shown.
        m_view->calls.clear();
        box.SetVisible(true);
        // Showing hides first, then places, then shows, so the window does not appear at its old
        // place.
        QCOMPARE(m_view->calls,
                 QStringList({"hide", QStringLiteral("bounds %1,%2 500x1000").arg(onSecondScreen.x()).arg(onSecondScreen.y()),
                              "show"}));
        m_view->calls.clear();
        // Hiding places nothing, so the single call is "hide".
        box.SetVisible(false);
        QCOMPARE(m_view->calls, QStringList{"hide"});
    }

    void positionOverflow_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // Left would be 1920 - INT_MIN = 2149403..., beyond the range of int, so the sum must be
        // refused and not wrap round.
        QTest::newRow("right, width") << int(poTopRight) << INT_MIN << 100;
        QTest::newRow("bottom, height") << int(poBottomLeft) << 100 << INT_MIN;
        // A value just past the limit: 1080 - (INT_MIN + 1000) = 2147483728, which is 81 more than
        // INT_MAX.
        QTest::newRow("bottom right, height") << int(poBottomRight) << 100 << INT_MIN + 1000;
    }
    void positionOverflow()
    {
        QFETCH(int, position);
        QFETCH(int, width);
        QFETCH(int, height);
        TqdxDebugBox box;
        box.SetWidth(100);
        box.SetHeight(100);
        box.SetPosition(TPositions(position));
        const QString before = m_view->bounds;
        // Whichever setter overflows throws. In the height rows SetWidth(100) changes nothing and
        // passes, and SetHeight is the one refused.
        QVERIFY_THROWS_EXCEPTION(diagnostics::EIntOverflow, {
            box.SetWidth(width);
            box.SetHeight(height);
        });
        // A refused size leaves no trace: the view keeps its old bounds and the box its old width
        // and height.
        QCOMPARE(m_view->bounds, before);
        QCOMPARE(box.Width(), 100);
        QCOMPARE(box.Height(), 100);

        // Placed at the top left no sum is made; moving it then is refused.
        box.SetPosition(poTopLeft);
        box.SetWidth(width);
        box.SetHeight(height);
        // The top left corner is 0,0 whatever the size, so even these sizes are accepted and
        // passed on unchanged.
        QCOMPARE(m_view->bounds, QStringLiteral("0,0 %1x%2").arg(width).arg(height));
        QVERIFY_THROWS_EXCEPTION(diagnostics::EIntOverflow, box.SetPosition(TPositions(position)));
        // The refused move must not be remembered either.
        QCOMPARE(box.Position(), poTopLeft);
    }

    void captionReachesView()
    {
        TqdxDebugBox box;
        // The default caption is the first thing the view receives, before any test code has
        // touched the box.
        QCOMPARE(m_view->calls.constFirst(), QStringLiteral("caption Debug Box"));
        box.SetCaption("Trace");
        QCOMPARE(m_view->calls.constLast(), QStringLiteral("caption Trace"));
        QVERIFY(!m_view->shown);
    }
};

int runDebugBoxTests(int argc, char **argv)
{
    DebugBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_debugbox.moc"
