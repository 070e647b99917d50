#pragma once

// Each test class of the parties area runs through one of these.
int runPartyModuleTests(int argc, char **argv);
int runPartyWindowTests(int argc, char **argv);
