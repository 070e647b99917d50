/*
 * Runs the graduate module and window tests in one process and returns their summed failures, zero
 * on success.
 */
#include "graduationtests.h"

#include "support/reportederrors.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::FailOnReportedErrors();
    int failures = 0;
    failures += runGraduateModuleTests(argc, argv);
    failures += runGraduateWindowTests(argc, argv);
    return failures;
}
