#include "pricing/itempricematrix.h"

#include "pricing/pricingstrings.h"

namespace {

// Index order of (threshold, price, addition): a missing price first.
template <typename Key>
bool LaterInIndex(const Key &keyA, const TItemPriceMatrix::Row &a, const Key &keyB, const TItemPriceMatrix::Row &b)
{
    if (keyA != keyB)
        return keyA > keyB;
    if (a.price.has_value() != b.price.has_value())
        return a.price.has_value();
    if (a.price && *a.price != *b.price)
        return *a.price > *b.price;
    return a.sequence > b.sequence;
}

// The row of a level, case-insensitive; none for an empty level.
template <typename Rows>
auto FindLevel(Rows &rows, const QString &level) -> decltype(&rows[0])
{
    if (level.isEmpty())
        return nullptr;
    for (auto &row : rows)
        if (row.level.compare(level, Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

} // namespace

void TItemPriceMatrix::AddLevelPrice(const QString &item, const QString &level, std::optional<core::Currency> price)
{
    if (FindRow(item, level))
        return;
    Row row;
    row.level = level;
    row.price = price;
    row.sequence = ++m_sequence;
    m_rows[item].append(row);
    ++m_rowCount;
}

void TItemPriceMatrix::ApplyBreaks(const QString &item, const QVector<BreakRow> &breaks)
{
    // From the last to the first, so the lowest sequence is applied last.
    for (auto it = breaks.crbegin(); it != breaks.crend(); ++it) {
        Row *row = BreakTarget(item, it->name);
        if (!row)
            continue;
        row->breakAmount = it->byAmount;
        row->breakCount = it->byCount;
    }
}

void TItemPriceMatrix::RemoveItem(const QString &item)
{
    auto it = m_rows.find(item);
    if (it == m_rows.end())
        return;
    m_rowCount -= int(it->size());
    m_rows.erase(it);
}

void TItemPriceMatrix::Clear()
{
    m_rows.clear();
    m_rowCount = 0;
}

bool TItemPriceMatrix::HasLevel(const QString &item, const QString &level) const
{
    return FindRow(item, level) != nullptr;
}

std::optional<core::Currency> TItemPriceMatrix::PriceFromItemNumberAndBreakName(const QString &item,
                                                                               const QString &level) const
{
    const Row *row = FindRow(item, level);
    return row ? row->price : std::nullopt;
}

QString TItemPriceMatrix::TravelPriceMatrixForCountBreak(const QString &item, qint64 count) const
{
    // Iterating the stored vector itself: a copy taken with value() would
    // detach on iteration and free the rows 'best' points into.
    const auto it = m_rows.constFind(item);
    if (it == m_rows.constEnd())
        return QString();
    const Row *best = nullptr;
    for (const Row &row : *it) {
        if (row.breakCount <= 0 || row.breakCount > count)
            continue;
        if (!best || LaterInIndex(row.breakCount, row, best->breakCount, *best))
            best = &row;
    }
    return best ? best->level : QString();
}

QString TItemPriceMatrix::TravelPriceMatrixForAmountBreak(const QString &item, core::Currency amount) const
{
    // Iterating the stored vector itself: a copy taken with value() would
    // detach on iteration and free the rows 'best' points into.
    const auto it = m_rows.constFind(item);
    if (it == m_rows.constEnd())
        return QString();
    const Row *best = nullptr;
    for (const Row &row : *it) {
        if (row.breakAmount <= core::Currency() || row.breakAmount > amount)
            continue;
        if (!best || LaterInIndex(row.breakAmount, row, best->breakAmount, *best))
            best = &row;
    }
    return best ? best->level : QString();
}

QString TItemPriceMatrix::TravelPriceMatrixForWorstPrice(const QString &item) const
{
    // Iterating the stored vector itself: a copy taken with value() would
    // detach on iteration and free the rows 'best' points into.
    const auto it = m_rows.constFind(item);
    if (it == m_rows.constEnd())
        return QString();
    const Row *best = nullptr;
    for (const Row &row : *it) {
        if (!row.price || *row.price <= core::Currency())
            continue;
        if (!best || LaterInIndex(*row.price, row, *best->price, *best))
            best = &row;
    }
    return best ? best->level : QString();
}

const TItemPriceMatrix::Row *TItemPriceMatrix::HighestAmountRowReached(const QString &item,
                                                                       core::Currency amount) const
{
    auto it = m_rows.constFind(item);
    if (it == m_rows.constEnd())
        return nullptr;
    const Row *best = nullptr;
    for (const Row &row : *it) {
        if (row.breakAmount > amount)
            continue;
        if (!best || LaterInIndex(row.breakAmount, row, best->breakAmount, *best))
            best = &row;
    }
    return best;
}

QString TItemPriceMatrix::ExtractPriceBreak(const QString &breakName)
{
    const int at = int(breakName.indexOf(PricingStrings::BreakJoin()));
    if (at < 1)
        return QString();
    return breakName.mid(at + PricingStrings::BreakJoin().size()).left(254);
}

TItemPriceMatrix::Row *TItemPriceMatrix::BreakTarget(const QString &item, const QString &breakName)
{
    // A name saved before levels were kept free of the word "to" may join
    // twice ("Up to to Bulk"): the item's own level names tell where the
    // join is. A level whose name ends the break counts; when several do,
    // only the one whose remaining front is a level of the item too, and
    // when that leaves none or several, none: a wrong level would price
    // the order wrongly where no threshold prices it as before.
    const QString join = PricingStrings::BreakJoin();
    auto it = m_rows.find(item);
    if (it == m_rows.end())
        return nullptr;
    QVector<Row *> ending;
    QVector<Row *> paired;
    for (Row &row : *it) {
        const QString tail = join + row.level;
        if (row.level.isEmpty() || breakName.size() <= tail.size()
            || !breakName.endsWith(tail, Qt::CaseInsensitive))
            continue;
        ending << &row;
        if (FindRow(item, breakName.left(breakName.size() - tail.size())))
            paired << &row;
    }
    if (ending.size() == 1)
        return ending.first();
    return paired.size() == 1 ? paired.first() : nullptr;
}

TItemPriceMatrix::Row *TItemPriceMatrix::FindRow(const QString &item, const QString &level)
{
    // find() detaches, so a row changed through the pointer is this matrix's own.
    auto it = m_rows.find(item);
    return it == m_rows.end() ? nullptr : FindLevel(*it, level);
}

const TItemPriceMatrix::Row *TItemPriceMatrix::FindRow(const QString &item, const QString &level) const
{
    auto it = m_rows.constFind(item);
    return it == m_rows.constEnd() ? nullptr : FindLevel(*it, level);
}
