#pragma once

// Each test class of the inventory area runs through one of these.
int runInventoryModuleTests(int argc, char **argv);
int runPlantRequestTests(int argc, char **argv);
int runInventoryWindowTests(int argc, char **argv);
