#pragma once

// Each test class of the batches area runs through one of these.
int runBatchModuleTests(int argc, char **argv);
int runStratifyModuleTests(int argc, char **argv);
int runBatchWindowTests(int argc, char **argv);
