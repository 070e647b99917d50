/*
 * Tests the splash window: how it fits a picture into its size caps, how it shows and traces
 * progress text, and how it gives way to modal windows. Most tests build the dialog directly from
 * header, footer and picture bytes. The last three go through CreateFromResources, which needs the
 * installation's pass phrase and the stored resources. Failures to build a splash are expected as
 * exceptions.
 */
#include "apptests.h"
#include "picturebytes.h"
#include "recordingview.h"

#include "global/applicationglobal.h"
#include "app/windows/splashdlg.h"
#include "data/installationsettings.h"
#include "data/rawresources.h"
#include "data/resretrieve.h"
#include "diagnostics/datamodule_debug.h"

#include <QDialog>
#include <QLabel>
#include <QtTest>

namespace {

const QString Header = QStringLiteral("<p align=center><b>Verdanta</b></p>");
const QString Footer = QStringLiteral("<p align=center>Version 1</p>");

} // namespace

class SplashTest : public QObject {
    Q_OBJECT
private slots:
    void cappedSize_data();
    void cappedSize();
    void informationLine();
    void stepsAsideForModalWindows();
    void unreadablePicture();
    void fromTheInstallationsResources();
    void missingResource();
    void wrongPassPhrase();
};

void SplashTest::cappedSize_data()
{
    QTest::addColumn<int>("pictureWidth");
    QTest::addColumn<int>("pictureHeight");
    QTest::addColumn<bool>("fitsUncut");
    // Only this row lies within both caps and must be shown at its own size; the others break one
    // cap or both, so each limit is tried alone as well as together.
    QTest::newRow("small picture") << 200 << 100 << true;
    QTest::newRow("wider and higher than the caps") << 1000 << 1200 << false;
    QTest::newRow("only higher") << 300 << 900 << false;
    QTest::newRow("only wider") << 800 << 50 << false;
}

void SplashTest::cappedSize()
{
    QFETCH(int, pictureWidth);
    QFETCH(int, pictureHeight);
    QFETCH(bool, fitsUncut);
    TSplashDlg splash(Header, Footer, pictureBytes(pictureWidth, pictureHeight));
    splash.ShowSplash(0);
    QVERIFY(QTest::qWaitForWindowExposed(&splash));

    QVERIFY(splash.width() <= ApplicationGlobal::SplashMaxWidth);
    QVERIFY(splash.height() <= ApplicationGlobal::SplashMaxHeight);
    // This is the pixmap after any scaling, so it can be smaller than the picture passed in.
    const QSize shown = splash.Image_Splash->pixmap().size();
    // The whole picture is in the window, its proportions kept.
    QVERIFY(shown.width() <= splash.width());
    // QRect::bottom() is the last row inside the rectangle: a label at 0 with height 100 has
    // bottom 99, hence the strict comparison.
    QVERIFY(splash.Image_Splash->geometry().bottom() < splash.height());
    // (the shorter side is rounded to whole pixels)
    QVERIFY(qAbs(shown.height() - pictureHeight * shown.width() / double(pictureWidth)) <= 1.0
            || qAbs(shown.width() - pictureWidth * shown.height() / double(pictureHeight)) <= 1.0);
    // Without scaling the window is exactly as wide as the picture, and its height is the picture
    // plus header, information line and footer, with no gaps.
    if (fitsUncut) {
        QCOMPARE(shown, QSize(pictureWidth, pictureHeight));
        QCOMPARE(splash.width(), pictureWidth);
        QCOMPARE(splash.height(), pictureHeight + splash.RichEdit_Header->height()
                     + splash.Label_Information->height() + splash.RichEdit_Footer->height());
    }
    QVERIFY(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
}

void SplashTest::informationLine()
{
    QStringList lines;
    RecordLines record(&lines);
    TDataModule_Debug debug({"Verdanta", "/DEBUG"});
    DataModule_Debug = &debug;
    TSplashDlg splash(Header, Footer, pictureBytes(100, 100));
    // The two leading spaces belong to the label's text only; the trace line below has the bare
    // message.
    QCOMPARE(splash.Label_Information->text(), QStringLiteral("  Loading..."));
    splash.SetSplashInformation("Database Login...");
    QCOMPARE(splash.Label_Information->text(), QStringLiteral("  Database Login..."));
    QCOMPARE(lines.last(), QStringLiteral("*************** Splash Information = Database Login..."));
    // The debug module is a local of this test, so the global must not go on pointing to it after
    // the closing brace.
    DataModule_Debug = nullptr;
}

// A warning of a start-up step is never under the stay-on-top splash.
void SplashTest::stepsAsideForModalWindows()
{
    TSplashDlg splash(Header, Footer, pictureBytes(200, 100));
    splash.ShowSplash(0);
    QVERIFY(splash.isVisible());

    QWidget tool(nullptr, Qt::Tool);
    tool.show();
    QVERIFY2(splash.isVisible(), "a modeless window left the splash");
    tool.hide();

    // Two modal windows overlap here, so the splash may return only when the last one goes, not at
    // the first hide.
    QDialog first, second;
    first.setModal(true);
    second.setModal(true);
    first.show();
    QVERIFY(!splash.isVisible());
    second.show();
    second.hide();
    QVERIFY2(!splash.isVisible(), "back while a modal window is still up");
    first.hide();
    QVERIFY(splash.isVisible());

    // A modal window that goes without being hidden first.
    auto *gone = new QDialog;
    gone->setModal(true);
    gone->show();
    QVERIFY(!splash.isVisible());
    delete gone;
    QVERIFY(splash.isVisible());

    // Released while a window is up: it does not come back.
    first.show();
    // The splash is already out of sight, so this call changes only what happens later: closing
    // the modal window must no longer bring it back.
    splash.hide();
    first.hide();
    QVERIFY(!splash.isVisible());
}

void SplashTest::unreadablePicture()
{
    // The picture is decoded during construction, so bad bytes fail there and no half-built window
    // is left.
    QVERIFY_THROWS_EXCEPTION(core::Exception, TSplashDlg(Header, Footer, QByteArray("not a picture")));
}

void SplashTest::fromTheInstallationsResources()
{
    const InstallationSettings settings = InstallationSettings::read(VERDANTA_INSTALLATION_FOLDER);
    QVERIFY(settings.hasResourcePassPhrase());
    // The caller owns the dialog that is returned, so it goes straight into a unique_ptr.
    std::unique_ptr<TSplashDlg> splash(TSplashDlg::CreateFromResources(settings.resourcePassPhrase()));
    QVERIFY(splash->RichEdit_Header->text().contains("Verdanta"));
    QVERIFY(!splash->Image_Splash->pixmap().isNull());
    QVERIFY(splash->width() <= ApplicationGlobal::SplashMaxWidth);
    QVERIFY(splash->height() <= ApplicationGlobal::SplashMaxHeight);
}

void SplashTest::missingResource()
{
    const InstallationSettings settings = InstallationSettings::read(VERDANTA_INSTALLATION_FOLDER);
    // A copy is kept because the resource is removed for this test and must be put back for
    // whatever reads it later.
    const std::optional<QByteArray> footer = RawResources::find("AppSplashFooter");
    QVERIFY(footer);
    RawResources::remove("AppSplashFooter");
    QVERIFY_THROWS_EXCEPTION(EResNotFound, TSplashDlg::CreateFromResources(settings.resourcePassPhrase()));
    RawResources::add("AppSplashFooter", *footer);
}

void SplashTest::wrongPassPhrase()
{
    // A phrase that does not fit must end in an exception, not in a splash with garbled content.
    QVERIFY_THROWS_EXCEPTION(core::Exception, TSplashDlg::CreateFromResources("not the installation's phrase"));
}

int runSplashTests(int argc, char **argv)
{
    SplashTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_splash.moc"
