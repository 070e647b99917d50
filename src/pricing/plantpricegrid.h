#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace dataset {
class ClientDataSet;
}

// The shape of the price grid: one text column per item class whose pick
// list is not empty (source region, grade, age, size, in that order), one
// money column per price level in level order ("proxy_price0" ...), and the
// item number. Each class column is as wide as the item table stores that
// class, so a value that fits the grid fits the table.
struct PlantPriceGridShape {
    struct ClassColumn {
        QString field;        // "proxy_grade"
        QString itemField;    // "plant_prc_grade"
        QString caption;      // "Grade"
        int displayWidth = 0;
        int size = 0;         // characters
        int kind = 0;         // 0 region, 1 grade, 2 age, 3 size
    };

    QVector<ClassColumn> classColumns;
    QStringList levels;
    int itemNumberSize = 0;

    // The class columns for these pick lists and widths (region, grade, age,
    // size), those with an empty list left out.
    static PlantPriceGridShape For(const QVector<QStringList> &lists, const QVector<int> &widths,
                                   const QStringList &levels, int itemNumberSize);

    static QString PriceField(int level) { return QStringLiteral("proxy_price") + QString::number(level); }
    static QString ItemField() { return QStringLiteral("proxy_item"); }
    static QString PrimaryIndexName() { return QStringLiteral("PrimaryIndexFields"); }

    // Every column in order: class columns, prices, item.
    QStringList ColumnNames() const;
    // The class columns joined by ';' (empty when there is none).
    QString KeyFieldText() const;

    // Drops the grid's rows, fields and indexes and creates it anew in this
    // shape, open, on the ascending index of its first column.
    void Build(dataset::ClientDataSet &grid) const;
};
