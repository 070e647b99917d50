#include "tablemodulestests.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failures = 0;
    failures += runCounterTests(argc, argv);
    failures += runApplicationFieldsTests(argc, argv);
    return failures;
}
