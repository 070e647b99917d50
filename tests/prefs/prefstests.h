#pragma once

// Each test class of the preferences area runs through one of these.
int runNotesTests(int argc, char **argv);
int runProductCategoryTests(int argc, char **argv);
