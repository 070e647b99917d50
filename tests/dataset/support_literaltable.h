#pragma once

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datapacket.h"

#include <QStringList>
#include <memory>

namespace testsupport {

// Columns as "NAME:TYPE" separated by ';'. Types: I integer, SI smallint,
// L largeint, F float, C currency, B BCD, D date, T time, DT timestamp,
// S<n> string of n characters, M memo, BOOL boolean; a trailing '!' makes
// the column required. Rows are '|'-separated texts; "~" is NULL.
QVector<dataset::FieldDef> literalColumns(const QString &columns);
dataset::DataPacket literalPacket(const QString &columns, const QStringList &rows,
                                  const QStringList &primaryKey = QStringList());

// An open in-memory dataset holding the rows, with an empty change log.
std::unique_ptr<dataset::ClientDataSet> literalTable(const QString &columns, const QStringList &rows,
                                                     const QString &name = QStringLiteral("T"));

// The values of one column over the shown rows, first to last, as text
// joined by ',' (NULL as "~"); the current row is kept.
QString columnText(dataset::ClientDataSet &ds, const QString &field);

} // namespace testsupport
