#include "orderstests.h"

#include "app/windows/verdantaapplication.h"

int main(int argc, char **argv)
{
    // Errors escaping a click reach the program's own handler, as in the
    // program (a declined question ends the click silently).
    VerdantaApplication app(argc, argv);
    int failures = 0;
    failures += runOrderModuleTests(argc, argv);
    failures += runAlternateShippingTests(argc, argv);
    failures += runOrderWindowTests(argc, argv);
    return failures;
}
