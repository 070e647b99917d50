#pragma once

// Each test class of the orders area runs through one of these.
int runOrderModuleTests(int argc, char **argv);
int runAlternateShippingTests(int argc, char **argv);
int runOrderWindowTests(int argc, char **argv);
