/*
 * Runs the four diagnostics test classes one after another under a single QApplication and returns
 * the sum of their results.
 */
#include "diagnosticstests.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    failures += runTraceTests(argc, argv);
    failures += runDebugBoxTests(argc, argv);
    failures += runDebugBoxWindowTests(argc, argv);
    failures += runReportErrorTests(argc, argv);
    return failures;
}
