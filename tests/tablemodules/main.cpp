/*
 * Runs the four test groups in turn and returns the sum of their results, so zero means success.
 */
#include "tablemodulestests.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failures = 0;
    failures += runCounterTests(argc, argv);
    failures += runApplicationFieldsTests(argc, argv);
    failures += runTableModuleTests(argc, argv);
    failures += runDataStoreTests(argc, argv);
    return failures;
}
