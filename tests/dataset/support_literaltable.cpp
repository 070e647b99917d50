/*
 * Builds small datasets for tests from one-line texts and turns a dataset's column back into such
 * a text for comparing. The column text is parsed first, because its types then decide how the
 * cells of the rows are converted. The resulting packet can stand in for a provider's table or be
 * loaded into a client dataset. In both directions "~" stands for NULL, so an expected text can be
 * written in the same style as the input.
 */
#include "support_literaltable.h"

#include "platform/dataset/fieldvalue.h"

#include <stdexcept>

namespace testsupport {

using namespace dataset;

QVector<FieldDef> literalColumns(const QString &columns)
{
    QVector<FieldDef> out;
    // Empty parts are skipped, so a trailing ';' adds no column.
    for (const QString &column : columns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = column.trimmed().split(QLatin1Char(':'));
        if (parts.size() != 2)
            throw std::invalid_argument("bad column description");
        FieldDef def;
        def.name = parts[0];
        QString type = parts[1].toUpper();
        // The mark has to come off before the type is compared: "I!" sets required and goes on as
        // "I".
        if (type.endsWith(QLatin1Char('!'))) {
            def.required = true;
            type.chop(1);
        }
        // "SI" also starts with S and would otherwise become a string of size 0. "S20" gives size
        // 20.
        if (type.startsWith(QLatin1Char('S')) && type != QLatin1String("SI")) {
            def.type = FieldType::String;
            def.size = type.mid(1).toInt();
        } else if (type == QLatin1String("I")) {
            def.type = FieldType::Integer;
        } else if (type == QLatin1String("SI")) {
            def.type = FieldType::Smallint;
        } else if (type == QLatin1String("L")) {
            def.type = FieldType::Largeint;
        } else if (type == QLatin1String("F")) {
            def.type = FieldType::Float;
        } else if (type == QLatin1String("C")) {
            def.type = FieldType::Currency;
        } else if (type == QLatin1String("B")) {
            def.type = FieldType::BCD;
            def.size = 18;
            def.scale = 4;
        } else if (type == QLatin1String("D")) {
            def.type = FieldType::Date;
        } else if (type == QLatin1String("T")) {
            def.type = FieldType::Time;
        } else if (type == QLatin1String("DT")) {
            def.type = FieldType::DateTime;
        } else if (type == QLatin1String("M")) {
            def.type = FieldType::Memo;
        } else if (type == QLatin1String("BOOL")) {
            def.type = FieldType::Boolean;
        } else {
            throw std::invalid_argument("bad column type");
        }
        out.append(def);
    }
    return out;
}

DataPacket literalPacket(const QString &columns, const QStringList &rows, const QStringList &primaryKey)
{
    DataPacket p;
    p.fields = literalColumns(columns);
    p.primaryKey = primaryKey;
    for (const QString &row : rows) {
        const QStringList cells = row.split(QLatin1Char('|'));
        PacketRow pr;
        for (int i = 0; i < p.fields.size(); ++i) {
            // A row may be shorter than the column list: "1|Ann" with three columns leaves the
            // third NULL. Cells beyond the last column are ignored.
            const QString cell = cells.value(i, QStringLiteral("~"));
            pr.values.append(cell == QLatin1String("~") ? QVariant()
                                                        : fieldvalue::convert(cell, p.fields[i].type, 0, p.fields[i].name));
        }
        p.rows.append(pr);
    }
    return p;
}

std::unique_ptr<ClientDataSet> literalTable(const QString &columns, const QStringList &rows, const QString &name)
{
    auto ds = std::make_unique<ClientDataSet>(name);
    ds->setData(literalPacket(columns, rows));
    return ds;
}

QString columnText(ClientDataSet &ds, const QString &field)
{
    QStringList out;
    Field *f = ds.fieldByName(field);
    const int fi = f->index();
    for (int r = 0; r < ds.viewRowCount(); ++r) {
        // Values are read by row number, so the dataset's cursor does not have to move.
        const QVariant v = ds.viewValue(r, fi);
        out << (v.isValid() ? fieldvalue::toText(v, f->dataType()) : QStringLiteral("~"));
    }
    return out.join(QLatin1Char(','));
}

} // namespace testsupport
