#pragma once

#include <QStringList>

// Errors that reached the application object from an event handler, as the
// program's error box would show them.
QStringList &ShownErrors();

// Each test class of the preferences area runs through one of these.
int runNotesTests(int argc, char **argv);
int runProductCategoryTests(int argc, char **argv);
int runPreferencesTests(int argc, char **argv);
int runBusinessTests(int argc, char **argv);
