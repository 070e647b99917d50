#pragma once

#include <QString>
#include <QVariant>

// The rows of another module's table that carry one value in one column,
// reached without disturbing that module: its dataset is opened for the work
// when it is closed (and closed again afterwards, which writes a changed
// briefcase file), and a second cursor over its rows does the work, so the
// module's own position, index, range, master link and handlers stay as
// they are. The module is found in the TableRegistry by its table name.
class TableRows {
public:
    // True when a row of `table` holds `value` in `column`; texts compare as
    // whole values, without regard to letter case when `caseInsensitive`.
    static bool Exist(const QString &table, const QString &column, const QVariant &value,
                      bool caseInsensitive = false);

    // Deletes every such row and applies the deletions through the module's
    // dataset (server: at once, refusals to its reconcile handling;
    // briefcase: merged into the rows). Returns the number deleted.
    static int Delete(const QString &table, const QString &column, const QVariant &value);
};
