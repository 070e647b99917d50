#pragma once

#include "platform/core/currency.h"

#include <QString>
#include <QStringList>

namespace dataset {
class ClientDataSet;
}

// The text blocks of the sales order: address blocks, contact lines, name
// lines, and the line amount.
namespace SalesOrderLines {

// Address line 1 and 2 when their trimmed value is not empty (written as
// stored), "city state  zip" unless all three are blank, then the country
// when not empty.
QStringList AddressBlock(const QString &address1, const QString &address2, const QString &city,
                         const QString &state, const QString &zip, const QString &country);
// The address block of a row's six address columns named with `prefix`
// ("cstmr_address_": cstmr_address_1, ..._2, ..._city, ..._state, ..._zip,
// ..._country); empty values when `rows` shows no row.
QStringList AddressBlockOf(const dataset::ClientDataSet &rows, const QString &column1, const QString &column2,
                           const QString &city, const QString &state, const QString &zip, const QString &country);

// "id: value" for every row, from the first, whose value is not blank and
// whose id (trimmed, in capitals) contains FAX, PHONE or MAIL. Walks a
// second cursor, so `rows` keeps its position.
QStringList ContactLines(dataset::ClientDataSet &rows, const QString &idColumn, const QString &valueColumn);

// The business name when not blank, then "last, first" (only the one that
// is there when the other is blank; no line when both are).
QStringList NameLines(const QString &business, const QString &last, const QString &first);

// A memo column's value: every line ended by CR LF.
QString Memo(const QStringList &lines);

// Count times price, rounded to 2 decimals with ties to even.
core::Currency LineAmount(qint64 count, core::Currency price);

} // namespace SalesOrderLines
