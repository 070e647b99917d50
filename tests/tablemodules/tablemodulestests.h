#pragma once

// Each test class of the table-module area runs through one of these.
int runCounterTests(int argc, char **argv);
int runApplicationFieldsTests(int argc, char **argv);
int runTableModuleTests(int argc, char **argv);
int runDataStoreTests(int argc, char **argv);
