/*
 * Runs six groups of promotion tests one after another under a single QApplication and returns the
 * sum of their results, so zero means that none reported failures.
 */
#include "promotiontests.h"

#include "support/reportederrors.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::FailOnReportedErrors();
    int failures = 0;
    failures += runPromoteModuleTests(argc, argv);
    failures += runPromoteWindowTests(argc, argv);
    failures += runShrinkModuleTests(argc, argv);
    failures += runShrinkWindowTests(argc, argv);
    failures += runCountRemainTests(argc, argv);
    failures += runPriceSelectionTests(argc, argv);
    return failures;
}
