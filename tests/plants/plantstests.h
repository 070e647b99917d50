#pragma once

// Each test class of the plants area runs through one of these.
int runPlantModuleTests(int argc, char **argv);
int runPriceCategoryTests(int argc, char **argv);
int runPlantWindowTests(int argc, char **argv);
int runPlantPriceTests(int argc, char **argv);
int runPlantPriceWindowTests(int argc, char **argv);
