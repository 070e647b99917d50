#pragma once

// Each test class of the graduation area runs through one of these.
int runGraduateModuleTests(int argc, char **argv);
int runGraduateWindowTests(int argc, char **argv);
