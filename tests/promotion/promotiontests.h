#pragma once

// Each test class of the promotion area runs through one of these.
int runPromoteModuleTests(int argc, char **argv);
int runPromoteWindowTests(int argc, char **argv);
int runShrinkModuleTests(int argc, char **argv);
int runShrinkWindowTests(int argc, char **argv);
int runCountRemainTests(int argc, char **argv);
int runPriceSelectionTests(int argc, char **argv);
