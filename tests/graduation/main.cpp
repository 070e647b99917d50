#include "graduationtests.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    failures += runGraduateModuleTests(argc, argv);
    failures += runGraduateWindowTests(argc, argv);
    return failures;
}
