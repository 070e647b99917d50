/*
 * Turns names, addresses and contact rows into lists of printable lines, dropping blank parts so
 * that a block closes up without gaps. AddressBlockOf reads one row and leaves the layout to
 * AddressBlock, while ContactLines walks a whole table. Memo can join such a list into one text,
 * and LineAmount does the money arithmetic separately. Nothing is remembered between calls.
 */
#include "reports/salesorderlines.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"

namespace SalesOrderLines {

QStringList AddressBlock(const QString &address1, const QString &address2, const QString &city,
                         const QString &state, const QString &zip, const QString &country)
{
    QStringList lines;
    if (!address1.trimmed().isEmpty())
        lines << address1;
    if (!address2.trimmed().isEmpty())
        lines << address2;
    // A block without city, state and postal code (an order without an
    // alternate shipping address) prints no line of blanks.
    if (!(city.trimmed().isEmpty() && state.trimmed().isEmpty() && zip.trimmed().isEmpty()))
        lines << QStringLiteral("%1 %2  %3").arg(city, state, zip);
    if (!country.trimmed().isEmpty())
        lines << country;
    return lines;
}

QStringList AddressBlockOf(const dataset::ClientDataSet &rows, const QString &column1, const QString &column2,
                           const QString &city, const QString &state, const QString &zip, const QString &country)
{
    // A closed table is caught first, so the other two tests run only on an open one. With no row,
    // `text` skips the column lookup, all six values are empty and the block has no lines.
    const bool none = !rows.isActive() || rows.isEmpty() || rows.eof();
    const auto text = [&](const QString &column) { return none ? QString() : rows.fieldByName(column)->asString(); };
    return AddressBlock(text(column1), text(column2), text(city), text(state), text(zip), text(country));
}

QStringList ContactLines(dataset::ClientDataSet &rows, const QString &idColumn, const QString &valueColumn)
{
    QStringList lines;
    if (!rows.isActive())
        return lines;
    dataset::ClientDataSet cursor;
    cursor.cloneCursor(rows);
    for (cursor.first(); !cursor.eof(); cursor.next()) {
        const QString value = cursor.fieldByName(valueColumn)->asString();
        if (value.trimmed().isEmpty())
            continue;
        const QString id = cursor.fieldByName(idColumn)->asString();
        // The capitals serve only the comparison; the printed line takes the id as stored.
        // "E-Mail" matches through MAIL, while "Mobile" matches none of the three words.
        const QString key = id.trimmed().toUpper();
        if (key.contains(QLatin1String("FAX")) || key.contains(QLatin1String("PHONE")) || key.contains(QLatin1String("MAIL")))
            lines << QStringLiteral("%1: %2").arg(id, value);
    }
    return lines;
}

QStringList NameLines(const QString &business, const QString &last, const QString &first)
{
    QStringList lines;
    if (!business.trimmed().isEmpty())
        lines << business;
    // "last, first"; a missing half leaves no stray comma, and no names at
    // all (an order without an alternate shipping address) no line.
    if (!last.trimmed().isEmpty() && !first.trimmed().isEmpty())
        lines << QStringLiteral("%1, %2").arg(last, first);
    else if (!last.trimmed().isEmpty())
        lines << last;
    else if (!first.trimmed().isEmpty())
        lines << first;
    return lines;
}

QString Memo(const QStringList &lines)
{
    // "A" and "B" give "A\r\nB\r\n", so the last line is ended too; an empty list gives an empty
    // text.
    QString memo;
    for (const QString &line : lines)
        memo += line + QStringLiteral("\r\n");
    return memo;
}

core::Currency LineAmount(qint64 count, core::Currency price)
{
    // Multiplying the raw value by a whole number keeps its scale, and rounding comes last: 3 at
    // 0.025 make 0.075, rounded to 0.08, whereas rounding the price first would give 0.06.
    return core::Currency::fromRaw(price.raw() * count).roundTo2();
}

} // namespace SalesOrderLines
