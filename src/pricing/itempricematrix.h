#pragma once

#include "platform/core/currency.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <optional>

// The price levels of the items on one order: per item one row per level
// of its plant's price category, with the item's price at that level (none
// when the level price was left empty) and the line count and order amount
// from which the level applies (0: no such threshold).
//
// Rows are kept per item, so every search costs the levels of one item
// whatever the size of the order. The searches follow the order of an
// ascending index on (item, threshold, price) and keep the last match:
// the highest threshold reached wins, among equal thresholds the higher
// price, and among equal prices the row added later. A missing price sorts
// below every price.
class TItemPriceMatrix {
public:
    struct Row {
        QString level;
        core::Currency breakAmount;             // 0: no amount threshold
        int breakCount = 0;                     // 0: no count threshold
        std::optional<core::Currency> price;    // empty: the level has no price
        quint64 sequence = 0;                   // order of addition
    };

    // One break row of a price category: "<lower> to <higher>" with the
    // thresholds from which the higher level applies.
    struct BreakRow {
        QString name;
        int byCount = 0;
        core::Currency byAmount;
    };

    // Adds the item's price at a level; a level the item has already (in any
    // letter case) keeps its row: rows are never refreshed.
    void AddLevelPrice(const QString &item, const QString &level, std::optional<core::Currency> price);
    // Gives the item's levels the thresholds of a category's break rows,
    // which come in sequence order: each belongs to the item's level that
    // ends its name after " to " (a name that leaves two such levels
    // possible belongs to none); when several name the same level, the one
    // of the lowest sequence wins. A name without " to ", or starting with
    // it, names no level.
    void ApplyBreaks(const QString &item, const QVector<BreakRow> &breaks);

    void RemoveItem(const QString &item);
    void Clear();
    bool HasItem(const QString &item) const { return m_rows.contains(item); }
    int RowCount() const { return m_rowCount; }
    // The item's rows in the order they were added.
    QVector<Row> ItemRows(const QString &item) const { return m_rows.value(item); }

    // Whether the item has a row for the level (letter case aside).
    bool HasLevel(const QString &item, const QString &level) const;
    // The item's price at the level; empty when the item has no such row or
    // the level has no price.
    std::optional<core::Currency> PriceFromItemNumberAndBreakName(const QString &item, const QString &level) const;
    // The level of the highest count threshold above 0 and not above the
    // count; empty when none is reached.
    QString TravelPriceMatrixForCountBreak(const QString &item, qint64 count) const;
    // The same for the amount thresholds against the amount.
    QString TravelPriceMatrixForAmountBreak(const QString &item, core::Currency amount) const;
    // The level of the item's highest price above 0; empty when none is.
    QString TravelPriceMatrixForWorstPrice(const QString &item) const;
    // The row with the highest amount threshold not above the amount
    // (thresholds of 0 count as reached); nullptr when the item has none.
    const Row *HighestAmountRowReached(const QString &item, core::Currency amount) const;

    // The level a break row's name leads to: the text after the first
    // " to " when it begins after the first character, at most 254
    // characters; empty otherwise.
    static QString ExtractPriceBreak(const QString &breakName);

private:
    Row *FindRow(const QString &item, const QString &level);
    // The item's row that a break row's name leads to; nullptr when none,
    // or when the name leaves more than one possible.
    Row *BreakTarget(const QString &item, const QString &breakName);
    const Row *FindRow(const QString &item, const QString &level) const;

    QHash<QString, QVector<Row>> m_rows;
    int m_rowCount = 0;
    quint64 m_sequence = 0;
};
