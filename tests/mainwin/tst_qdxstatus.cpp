/*
 * Checks the texts, widths, gauge colour and timer of the status panel, and the memory and
 * Insert-key readings behind it. A Rig feeds the panel a clock, memory figures and key states held
 * in plain fields: a test changes a field, lets UpdateStatus or the panel's timer pull the new
 * value, then reads the public child widgets. The short date format and the Insert flag are
 * process-wide, so they are set and reset around each test. runQdxStatusTests runs the whole set.
 */
#include "mainwintests.h"

#include "global/applicationglobal.h"
#include "diagnostics/lockkeys.h"
#include "diagnostics/memorystatus.h"
#include "diagnostics/windows/qdxstatus.h"

#include <QLabel>
#include <QProgressBar>
#include <QTemporaryFile>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace {

// The day is above 12, so a swapped day and month would show. "05" and ":09" occur only in the
// time 17:05:09, not in 25/12/2024, so finding them proves that the time is displayed.
const QDateTime Christmas(QDate(2024, 12, 25), QTime(17, 5, 9));

// Width a panel should have for a text: its advance in the status font plus the frame on both
// sides. The frame is taken from Panel_DateTime even when a key panel is measured, so the panels
// must share one frame width.
int panelTextWidth(const TqdxStatus &status, const QString &text)
{
    return QFontMetrics(status.font()).horizontalAdvance(text) + 2 * status.Panel_DateTime->frameWidth();
}

// A panel whose clock, memory and keys the test sets.
struct Rig {
    QDateTime now = Christmas;
    // Total first, then available: 50 KiB free of 100 KiB.
    std::optional<diagnostics::MemoryStatus> memory = diagnostics::MemoryStatus{100 * 1024, 50 * 1024};
    diagnostics::LockKeys keys;
    // Declared last so that it is destroyed first: its sources read the fields above through this.
    TqdxStatus status;

    Rig()
    {
        // The lambdas read the fields at each call, so a test can change them after construction
        // and the next refresh sees the change.
        status.SetSources({[this] { return now; }, [this] { return memory; }, [this] { return keys; }});
        status.resize(700, 19);
    }
};

} // namespace

// Qt Test runs the private slots in order and calls a test once for each row of its _data slot,
// with init and cleanup around every row.
class QdxStatusTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ApplicationGlobal::ShortDateFormat = QStringLiteral("dd/MM/yyyy"); }
    void cleanup()
    {
        ApplicationGlobal::ShortDateFormat.clear();
        // A test that fails half-way returns early, so the flag is reset here and not at the end
        // of the test that sets it.
        diagnostics::SetInsertToggled(false);
    }

    void dateAndTime_data();
    void dateAndTime();
    void showDateOffNarrowsAtTheNextTick();
    void widthsOnlyWhileTheLayoutIsDirty();
    void freePercent_data();
    void freePercent();
    void gaugeThreshold_data();
    void gaugeThreshold();
    void lockKeys_data();
    void lockKeys();
    void timerRefreshes();
    void caption();
    void readMemoryStatus_data();
    void readMemoryStatus();
    void insertKeyToggles();
};

void QdxStatusTest::dateAndTime_data()
{
    QTest::addColumn<bool>("showDate");
    QTest::addColumn<bool>("showTime");
    QTest::addColumn<QString>("date");   // expected part, or empty
    QTest::addColumn<bool>("time");      // the time with seconds shown
    QTest::newRow("date and time") << true << true << "25/12/2024" << true;
    QTest::newRow("date alone") << true << false << "25/12/2024" << false;
    QTest::newRow("time alone") << false << true << "" << true;
    QTest::newRow("neither") << false << false << "" << false;
}

void QdxStatusTest::dateAndTime()
{
    QFETCH(bool, showDate);
    QFETCH(bool, showTime);
    QFETCH(QString, date);
    QFETCH(bool, time);
    Rig rig;
    rig.status.SetShowDate(showDate);
    rig.status.SetShowTime(showTime);
    rig.status.UpdateStatus();
    const QString text = rig.status.Panel_DateTime->text();
    // Every string contains the empty string, so this says something only for rows with a date;
    // the next check rules the date out in the others.
    QCOMPARE(text.contains(date), true);
    QCOMPARE(text.startsWith("25/12/2024"), !date.isEmpty());
    QCOMPARE(text.contains(":09"), time);   // seconds
    QCOMPARE(text.contains("05"), time);
    if (text.isEmpty()) {
        QCOMPARE(rig.status.Panel_DateTime->width(), 0);
        // isHidden reports an explicit hide, which isVisible could not tell apart here because the
        // status itself is never shown.
        QVERIFY(rig.status.Panel_DateTime->isHidden());
    } else {
        QCOMPARE(rig.status.Panel_DateTime->width(), panelTextWidth(rig.status, "  " + text + "  "));
    }
}

void QdxStatusTest::showDateOffNarrowsAtTheNextTick()
{
    Rig rig;
    rig.status.UpdateStatus();
    const int both = rig.status.Panel_DateTime->width();
    rig.status.SetShowDate(false);
    QVERIFY(rig.status.LayoutDirty());
    // The setter only marks the layout dirty; text and width wait for the next UpdateStatus.
    QCOMPARE(rig.status.Panel_DateTime->width(), both);
    rig.status.UpdateStatus();
    const QString time = rig.status.Panel_DateTime->text();
    QVERIFY(!time.contains("2024"));
    QCOMPARE(rig.status.Panel_DateTime->width(), panelTextWidth(rig.status, "  " + time + "  "));
    QVERIFY(rig.status.Panel_DateTime->width() < both);
    QVERIFY(!rig.status.LayoutDirty());
}

void QdxStatusTest::widthsOnlyWhileTheLayoutIsDirty()
{
    Rig rig;
    QVERIFY(rig.status.LayoutDirty());   // from construction
    rig.status.UpdateStatus();
    const int width = rig.status.Panel_DateTime->width();
    const int keyWidth = rig.status.Panel_Num->width();
    // The width is measured with one space on each side, although the text shown for a key that is
    // on has two.
    QCOMPARE(keyWidth, panelTextWidth(rig.status, " Num "));
    // A longer text alone does not widen the panel ...
    rig.status.SetShowTime(false);
    rig.status.UpdateStatus();
    rig.status.SetShowTime(true);
    rig.status.SetShowDate(false);
    rig.status.UpdateStatus();
    const int timeOnly = rig.status.Panel_DateTime->width();
    QVERIFY(timeOnly < width);
    rig.now = Christmas.addSecs(3600 * 5);   // 22:05, maybe a wider text
    rig.status.UpdateStatus();
    // The refresh above found a clean layout, so it replaced the text but left the width alone.
    QCOMPARE(rig.status.Panel_DateTime->width(), timeOnly);
    // ... a font change does, at the next refresh.
    QFont larger = rig.status.font();
    larger.setPointSize(larger.pointSize() * 2);
    rig.status.setFont(larger);
    QVERIFY(rig.status.LayoutDirty());
    rig.status.UpdateStatus();
    // The Num panel is compared because its width comes from a fixed text, so only the font can
    // have widened it.
    QVERIFY(rig.status.Panel_Num->width() > keyWidth);
}

void QdxStatusTest::freePercent_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("available");
    QTest::addColumn<int>("percent");
    QTest::newRow("half") << qint64(1000) << qint64(500) << 50;
    // Both divisions whole: 1099 / 100 = 10, 199 / 10 = 19.
    QTest::newRow("whole-numbered") << qint64(1099) << qint64(199) << 19;
    // Sizes of 8 GiB do not fit in 32 bits, hence the 64-bit literals.
    QTest::newRow("nothing free") << qint64(8LL << 30) << qint64(0) << 0;
    QTest::newRow("all free") << qint64(8LL << 30) << qint64(8LL << 30) << 100;
    // 99 / 100 is 0, which cannot serve as the second divisor; the expected result is then 0.
    QTest::newRow("total below 100") << qint64(99) << qint64(50) << 0;
}

void QdxStatusTest::freePercent()
{
    QFETCH(qint64, total);
    QFETCH(qint64, available);
    QFETCH(int, percent);
    QCOMPARE(diagnostics::FreePhysicalPercent({total, available}), percent);
}

void QdxStatusTest::gaugeThreshold_data()
{
    QTest::addColumn<qint64>("available");   // of 100 MiB
    QTest::addColumn<QColor>("colour");
    QTest::newRow("19 % red") << qint64(19) << QColor(Qt::red);
    QTest::newRow("20 % lime") << qint64(20) << QColor(0, 255, 0);
    QTest::newRow("90 % lime") << qint64(90) << QColor(0, 255, 0);
}

void QdxStatusTest::gaugeThreshold()
{
    QFETCH(qint64, available);
    QFETCH(QColor, colour);
    Rig rig;
    // One percent of 100 MiB is exactly 1 MiB, so the available MiB are also the percentage: 19
    // gives 19.
    rig.memory = diagnostics::MemoryStatus{100LL << 20, available << 20};
    rig.status.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.status));
    rig.status.UpdateStatus();
    QCOMPARE(rig.status.Gauge_Resources->value(), int(available));
    const QImage gauge = rig.status.Gauge_Resources->grab().toImage();
    // One pixel in from the left edge, where even a bar of 19 % is filled.
    QCOMPARE(gauge.pixelColor(1, gauge.height() / 2), colour);
}

void QdxStatusTest::lockKeys_data()
{
    QTest::addColumn<bool>("caps");
    QTest::addColumn<bool>("num");
    QTest::addColumn<bool>("insert");
    QTest::addColumn<bool>("showKeys");
    QTest::newRow("all on") << true << true << true << true;
    QTest::newRow("caps only") << true << false << false << true;
    QTest::newRow("num and insert") << false << true << true << true;
    QTest::newRow("keys not shown") << true << true << true << false;
}

void QdxStatusTest::lockKeys()
{
    QFETCH(bool, caps);
    QFETCH(bool, num);
    QFETCH(bool, insert);
    QFETCH(bool, showKeys);
    Rig rig;
    // Positional order: Caps, Num, Insert.
    rig.keys = {caps, num, insert};
    rig.status.SetShowKeys(showKeys);
    rig.status.UpdateStatus();
    QCOMPARE(rig.status.Panel_Caps->text(), caps && showKeys ? QStringLiteral("  Cap  ") : QString());
    QCOMPARE(rig.status.Panel_Num->text(), num && showKeys ? QStringLiteral("  Num  ") : QString());
    QCOMPARE(rig.status.Panel_Insert->text(), insert && showKeys ? QStringLiteral("  Ins  ") : QString());
    // The width follows showKeys alone. In the "caps only" row the Num and Insert panels are blank
    // but keep their place.
    for (QLabel *panel : {rig.status.Panel_Caps, rig.status.Panel_Num, rig.status.Panel_Insert})
        QCOMPARE(panel->width() == 0, !showKeys);
    if (showKeys)
        QCOMPARE(rig.status.Panel_Insert->width(), panelTextWidth(rig.status, " Ins "));
}

void QdxStatusTest::timerRefreshes()
{
    Rig rig;
    QCOMPARE(rig.status.Timer_Refresh->interval(), 500);
    QVERIFY(rig.status.Timer_Refresh->isActive());
    rig.keys.CapsLock = true;
    // UpdateStatus is not called here; QTRY_COMPARE runs the event loop until the timer has
    // brought the change in.
    QTRY_COMPARE(rig.status.Panel_Caps->text(), QStringLiteral("  Cap  "));
    rig.now = QDateTime(QDate(2031, 1, 2), QTime(3, 4, 5));
    // The clock moved after an earlier tick had shown Caps, so this passes only if the timer keeps
    // firing.
    QTRY_VERIFY(rig.status.Panel_DateTime->text().startsWith("02/01/2031"));
}

void QdxStatusTest::caption()
{
    TqdxStatus status;
    status.SetCaption("Ready");
    // Caption returns the displayed text with its leading space, not the string that was passed
    // in.
    QCOMPARE(status.Caption(), QStringLiteral(" Ready"));
    QCOMPARE(status.Panel_Caption->text(), QStringLiteral(" Ready"));
    QCOMPARE(status.height(), 19);
    QCOMPARE(status.focusPolicy(), Qt::NoFocus);
}

void QdxStatusTest::readMemoryStatus_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("read");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("available");
    // MemAvailable wins over MemFree when both are present, and kB counts as 1024 bytes.
    QTest::newRow("available")
        << QByteArray("MemTotal:       16318480 kB\nMemFree:          512000 kB\nMemAvailable:    8159240 kB\n")
        << true << qint64(16318480) * 1024 << qint64(8159240) * 1024;
    // Without MemAvailable the free figure stands alone: 300 * 1024 = 307200, with Buffers not
    // added.
    QTest::newRow("older kernel: free") << QByteArray("MemTotal: 2000 kB\nMemFree: 300 kB\nBuffers: 10 kB\n") << true
                                        << qint64(2000) * 1024 << qint64(300) * 1024;
    // Without a total there is no result at all; the two zeros are placeholders that are not
    // compared.
    QTest::newRow("no total") << QByteArray("MemFree: 300 kB\n") << false << qint64(0) << qint64(0);
}

void QdxStatusTest::readMemoryStatus()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, read);
    QFETCH(qint64, total);
    QFETCH(qint64, available);
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(content);
    // Closing flushes the content. The file stays on disk until the QTemporaryFile is destroyed,
    // so it can be read by name.
    file.close();
    const std::optional<diagnostics::MemoryStatus> status = diagnostics::ReadMemoryStatus(file.fileName());
    QCOMPARE(status.has_value(), read);
    if (read) {
        QCOMPARE(status->TotalPhysical, total);
        QCOMPARE(status->AvailablePhysical, available);
    }
    QVERIFY(!diagnostics::ReadMemoryStatus(file.fileName() + ".missing"));
}

void QdxStatusTest::insertKeyToggles()
{
    diagnostics::InsertKeyWatcher watcher;
    qApp->installEventFilter(&watcher);
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!diagnostics::InsertToggled());
    // Sent to the QWindow, the press travels on to the widget, and an application-wide filter can
    // meet it at both; one click must still toggle once.
    QTest::keyClick(window.windowHandle(), Qt::Key_Insert);
    QVERIFY(diagnostics::InsertToggled());
    QVERIFY(diagnostics::ReadLockKeys().Insert);
    // Other keys leave the flag as it is.
    QTest::keyClick(window.windowHandle(), Qt::Key_A);
    QVERIFY(diagnostics::InsertToggled());
    QTest::keyClick(window.windowHandle(), Qt::Key_Insert);
    QVERIFY(!diagnostics::InsertToggled());
    qApp->removeEventFilter(&watcher);
}

// The caller must have created the QApplication, since the tests build widgets and use qApp. The
// result is 0 when all tests pass.
int runQdxStatusTests(int argc, char **argv)
{
    QdxStatusTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qdxstatus.moc"
