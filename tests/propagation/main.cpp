/*
 * Runs the two propagation test classes in turn under one QApplication and returns their failures
 * added up.
 */
#include "propagationtests.h"

#include "support/reportederrors.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::FailOnReportedErrors();
    int failures = 0;
    failures += runPlantSourceModuleTests(argc, argv);
    failures += runPlantSourceWindowTests(argc, argv);
    return failures;
}
