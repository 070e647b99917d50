#include "orderstests.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    failures += runOrderModuleTests(argc, argv);
    failures += runAlternateShippingTests(argc, argv);
    failures += runOrderWindowTests(argc, argv);
    return failures;
}
