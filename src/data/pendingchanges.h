#pragma once

#include <QList>

class TTableModule;

// Changes posted in server mode that could not reach the server because the
// connection was lost. They stay in their datasets' change logs until an
// apply gets through, and go with a dataset that closes; so whoever closes
// datasets holding them asks first. Briefcase mode has none: its changes
// live in the rows and files.
class PendingChanges {
public:
    // The changes the modules' open datasets hold unapplied; 0 while the
    // program has no server connection.
    static int Count(const QList<TTableModule *> &modules);
    // Of those, the ones held by modules whose changes a lost connection
    // kept (a refusal the user skipped is no outage).
    static int CountKeptByOutage(const QList<TTableModule *> &modules);

    // Applies each module's pending changes, reconnecting first when the
    // connection is lost; returns what stays pending. A refusal goes to the
    // reconcile handling as with every apply; while the server still cannot
    // be reached the changes stay where they are.
    static int Apply(const QList<TTableModule *> &modules);

    // True when the datasets may close: nothing is pending, Apply got
    // everything through, or the user agrees to lose what is left.
    static bool ConfirmDiscard(const QList<TTableModule *> &modules);
};
