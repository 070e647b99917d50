#include "promotiontests.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    failures += runPromoteModuleTests(argc, argv);
    failures += runPromoteWindowTests(argc, argv);
    failures += runShrinkModuleTests(argc, argv);
    failures += runShrinkWindowTests(argc, argv);
    failures += runCountRemainTests(argc, argv);
    failures += runPriceSelectionTests(argc, argv);
    return failures;
}
