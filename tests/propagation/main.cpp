#include "propagationtests.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    failures += runPlantSourceModuleTests(argc, argv);
    failures += runPlantSourceWindowTests(argc, argv);
    return failures;
}
