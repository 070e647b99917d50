/*
 * Runs the three test groups in turn under one QApplication and returns the sum of their failure
 * counts.
 */
#include "inventorytests.h"

#include "support/reportederrors.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::FailOnReportedErrors();
    int failures = 0;
    failures += runInventoryModuleTests(argc, argv);
    failures += runPlantRequestTests(argc, argv);
    failures += runInventoryWindowTests(argc, argv);
    return failures;
}
