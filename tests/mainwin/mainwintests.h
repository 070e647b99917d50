#pragma once

// Each test class of the main-window area runs through one of these.
int runFormMainTests(int argc, char **argv);
int runConnectionMalfunctionTests(int argc, char **argv);
int runQdxStatusTests(int argc, char **argv);
int runIBSrvUnitTests(int argc, char **argv);
