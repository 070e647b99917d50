#include "partiestests.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    failures += runPartyModuleTests(argc, argv);
    failures += runPartyWindowTests(argc, argv);
    return failures;
}
