/*
 * Runs the three suites in turn under one QApplication; the summed failure counts become the exit
 * code.
 */
#include "batchestests.h"

#include "support/reportederrors.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::FailOnReportedErrors();
    int failures = 0;
    failures += runBatchModuleTests(argc, argv);
    failures += runStratifyModuleTests(argc, argv);
    failures += runBatchWindowTests(argc, argv);
    return failures;
}
