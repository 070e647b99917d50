#include "plantstests.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    failures += runPlantModuleTests(argc, argv);
    failures += runPriceCategoryTests(argc, argv);
    failures += runPlantWindowTests(argc, argv);
    failures += runPlantPriceTests(argc, argv);
    failures += runPlantPriceWindowTests(argc, argv);
    return failures;
}
