#pragma once

// Each test class of the widgets area runs through one of these.
int runPictureMaskTests(int argc, char **argv);
int runLayoutArithmeticTests(int argc, char **argv);
int runDBGridTests(int argc, char **argv);
int runBoundControlTests(int argc, char **argv);
int runExampleWindowTests(int argc, char **argv);
int runControlEntryTests(int argc, char **argv);
