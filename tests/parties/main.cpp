/*
 * Runs both parties test classes under one QApplication and returns their summed results as exit
 * code.
 */
#include "partiestests.h"

#include "support/reportederrors.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::FailOnReportedErrors();
    int failures = 0;
    failures += runPartyModuleTests(argc, argv);
    failures += runPartyWindowTests(argc, argv);
    return failures;
}
