#pragma once

// Each test class of the propagation area runs through one of these.
int runPlantSourceModuleTests(int argc, char **argv);
int runPlantSourceWindowTests(int argc, char **argv);
