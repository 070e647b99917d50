#pragma once

#include "platform/dataset/fielddef.h"

#include <QVariant>
#include <QVector>

namespace dataset {

// Row states of a data packet and of the change log (flags as the XML
// packet stores them in RowState).
enum RowState : int {
    rsUnchanged = 0,
    rsOriginal = 1,   // original values of a modified row; the next row holds the changes
    rsDeleted = 2,
    rsInserted = 4,
    rsModified = 8    // new values of a modified row; unchanged fields are NULL and not flagged
};

// A whole table in a form neutral to where it came from: what a provider
// fetches, what a briefcase file holds, what the engine loads and saves.
struct PacketRow {
    QVector<QVariant> values;   // one per field, in field order
    int rowState = rsUnchanged;
    // For rsModified rows: which fields carry a new value (a change to NULL
    // is still a change). Empty for other states.
    QVector<bool> changed;
};

struct DataPacket {
    QVector<FieldDef> fields;
    QStringList primaryKey;          // field names, in key order
    QVector<IndexDef> indexes;       // unique constraints and indexes known to the source
    int lcid = 1033;
    QVector<PacketRow> rows;
    // The pending change log as (row ordinal, original ordinal, state)
    // triples, 1-based into `rows`, 0 for none, in the order the changes
    // were made.
    struct LogEntry {
        int row = 0;
        int original = 0;
        int state = 0;
        friend bool operator==(const LogEntry &, const LogEntry &) = default;
    };
    QVector<LogEntry> changeLog;

    int fieldIndex(const QString &name) const;   // case-insensitive, -1 when absent
};

// One change to resolve against a store.
enum class UpdateKind { Modify, Insert, Delete };

struct Change {
    UpdateKind kind = UpdateKind::Modify;
    QVector<QVariant> oldValues;   // Modify, Delete: the row as it was loaded
    QVector<QVariant> newValues;   // Modify, Insert: the row as it is now
    QVector<bool> changed;         // Modify: fields whose value differs
};

} // namespace dataset
