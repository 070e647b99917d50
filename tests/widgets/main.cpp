/*
 * Runs the widget test suites in turn under one QApplication and returns the sum of their results
 * as the exit code. If the screenshot environment variable holds a path, no suite runs: the
 * example window is sorted, placed on a record and saved as a picture, then saved again after an
 * insert.
 */
#include "examplewindow.h"
#include "widgetstests.h"

#include "platform/dataset/clientdataset.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbnavigator.h"
#include "support/reportederrors.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

namespace {

// Saves the example window as the user sees it, browsing and then inserting.
int saveScreenshots(const QString &path)
{
    ExampleWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.sortBy(QStringLiteral("NAME"));
    window.dataSet().locate(QStringLiteral("NAME"), QStringLiteral("Cherry"));
    QTest::qWait(200);
    if (!window.grab().save(path))
        return 1;
    window.navigator->button(widgets::DBNavigator::Insert)->click();
    QTest::qWait(200);
    const QFileInfo info(path);
    // For a path ending in shot.png the second picture is shot-inserting.png in the same
    // directory.
    const QString editing = info.dir().filePath(info.completeBaseName() + QStringLiteral("-inserting.png"));
    return window.grab().save(editing) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::FailOnReportedErrors();
    // Fusion comes with Qt itself, so sizes and pictures do not follow the desktop's own style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString screenshot = qEnvironmentVariable("VERDANTA_WIDGETS_SCREENSHOT");
    if (!screenshot.isEmpty())
        return saveScreenshots(screenshot);
    int failures = 0;
    failures += runPictureMaskTests(argc, argv);
    failures += runLayoutArithmeticTests(argc, argv);
    failures += runDBGridTests(argc, argv);
    failures += runBoundControlTests(argc, argv);
    failures += runExampleWindowTests(argc, argv);
    failures += runControlEntryTests(argc, argv);
    return failures;
}
