#pragma once

// Each test class of the diagnostics area runs through one of these.
int runTraceTests(int argc, char **argv);
int runDebugBoxTests(int argc, char **argv);
int runDebugBoxWindowTests(int argc, char **argv);
int runReportErrorTests(int argc, char **argv);
