/*
 * Runs the start-up area's test groups in turn under one shared application object and exits with
 * the sum of their results.
 */
#include "apptests.h"

#include "app/windows/verdantaapplication.h"

int main(int argc, char **argv)
{
    VerdantaApplication app(argc, argv);
    int failures = 0;
    failures += runLocaleFormatsTests(argc, argv);
    failures += runStartupTests(argc, argv);
    failures += runAppInstanceTests(argc, argv);
    failures += runSplashTests(argc, argv);
    failures += runMainWindowTests(argc, argv);
    failures += runTerminationSignalsTests(argc, argv);
    return failures;
}
