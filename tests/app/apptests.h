#pragma once

// Each test class of the start-up area runs through one of these.
int runLocaleFormatsTests(int argc, char **argv);
int runStartupTests(int argc, char **argv);
int runAppInstanceTests(int argc, char **argv);
int runSplashTests(int argc, char **argv);
int runMainWindowTests(int argc, char **argv);
int runTerminationSignalsTests(int argc, char **argv);
