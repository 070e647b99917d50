/*
 * Describes and creates a price grid whose columns depend on the data: class columns that have
 * values, one price column per level, and the item number last. For decides the shape, and Build
 * turns it into field and index definitions on a dataset. ColumnNames gives the one column order
 * that the indexes share.
 */
#include "pricing/plantpricegrid.h"

#include "data/tablemodule.h"
#include "platform/dataset/clientdataset.h"
#include "pricing/pricingstrings.h"

namespace {

struct ClassKind {
    QString field;
    QString itemField;
    QString caption;
    int displayWidth;
};

const QVector<ClassKind> &Kinds()
{
    // The position in this table is also the position in the lists and widths passed to For, so
    // the orders must change together.
    static const QVector<ClassKind> kinds = {
        {QStringLiteral("proxy_source_region"), QStringLiteral("plant_prc_source_region"),
         PricingStrings::CaptionSourceRegion(), 30},
        {QStringLiteral("proxy_grade"), QStringLiteral("plant_prc_grade"), PricingStrings::CaptionGrade(), 18},
        {QStringLiteral("proxy_age"), QStringLiteral("plant_prc_age"), PricingStrings::CaptionAge(), 18},
        {QStringLiteral("proxy_size"), QStringLiteral("plant_prc_size"), PricingStrings::CaptionSize(), 20}};
    return kinds;
}

} // namespace

PlantPriceGridShape PlantPriceGridShape::For(const QVector<QStringList> &lists, const QVector<int> &widths,
                                             const QStringList &levels, int itemNumberSize)
{
    PlantPriceGridShape shape;
    for (int i = 0; i < Kinds().size(); ++i) {
        // A class without values gets no column; a list missing at the end counts as empty. The
        // original position i is stored, as columns shift when one is left out.
        if (lists.value(i).isEmpty())
            continue;
        const ClassKind &kind = Kinds().at(i);
        shape.classColumns.append({kind.field, kind.itemField, kind.caption, kind.displayWidth, widths.value(i), i});
    }
    shape.levels = levels;
    shape.itemNumberSize = itemNumberSize;
    return shape;
}

QStringList PlantPriceGridShape::ColumnNames() const
{
    QStringList names;
    for (const ClassColumn &column : classColumns)
        names << column.field;
    for (int i = 0; i < levels.size(); ++i)
        names << PriceField(i);
    names << ItemField();
    return names;
}

QString PlantPriceGridShape::KeyFieldText() const
{
    QStringList names;
    for (const ClassColumn &column : classColumns)
        names << column.field;
    return names.join(QLatin1Char(';'));
}

void PlantPriceGridShape::Build(dataset::ClientDataSet &grid) const
{
    // The old table and definitions go first, so that columns and indexes of an earlier shape do
    // not mix with the new ones.
    grid.deleteTable();
    grid.clearFields();
    grid.fieldDefs().clear();
    grid.indexDefs().clear();
    grid.setIndexName(QString());
    for (const ClassColumn &column : classColumns)
        grid.fieldDefs().add(column.field, dataset::FieldType::String, column.size);
    for (int i = 0; i < levels.size(); ++i)
        grid.fieldDefs().add(PriceField(i), dataset::FieldType::Currency);
    grid.fieldDefs().add(ItemField(), dataset::FieldType::String, itemNumberSize);

    const QStringList columns = ColumnNames();
    // The item number is part of the key, so two items alike in class and prices can both have a
    // row.
    grid.indexDefs().add(PrimaryIndexName(), columns.join(QLatin1Char(';')), dataset::ixPrimary | dataset::ixUnique);
    for (const QString &column : columns) {
        grid.indexDefs().add(TTableModule::SortIndexName(column, 1), column);
        grid.indexDefs().add(TTableModule::SortIndexName(column, -1), column, dataset::ixDescending);
    }
    // There is a first column even without classes or levels, because the item number is added
    // unconditionally.
    grid.setIndexName(TTableModule::SortIndexName(columns.first(), 1));
    grid.createDataSet();
}
