/*
 * Runs the plant test suites in turn under one QApplication, with reported errors set to fail, and
 * returns the sum of their results.
 */
#include "plantstests.h"

#include "support/reportederrors.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::FailOnReportedErrors();
    int failures = 0;
    failures += runPlantModuleTests(argc, argv);
    failures += runPriceCategoryTests(argc, argv);
    failures += runPlantWindowTests(argc, argv);
    failures += runPlantPriceTests(argc, argv);
    failures += runPlantPriceWindowTests(argc, argv);
    return failures;
}
