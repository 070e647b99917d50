#include "mainwintests.h"

#include "app/windows/verdantaapplication.h"

int main(int argc, char **argv)
{
    // The program's application object: an error escaping a timer or an
    // event reaches the main window's error report, as in the program.
    VerdantaApplication app(argc, argv);
    int failures = 0;
    failures += runIBSrvUnitTests(argc, argv);
    failures += runQdxStatusTests(argc, argv);
    failures += runConnectionMalfunctionTests(argc, argv);
    failures += runFormMainTests(argc, argv);
    return failures;
}
