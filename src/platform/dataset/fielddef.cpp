/*
 * Supplies the look-ups on column and index definitions: the name of a type, the fields of an
 * index and the position of a column in a data packet.
 */
#include "platform/dataset/fielddef.h"
#include "platform/dataset/datapacket.h"

namespace dataset {

// The names are not always the enumerator's spelling: FmtBCD gives "FMTBcd". A value outside the
// enumeration gives an empty string.
QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::String: return QStringLiteral("String");
    case FieldType::Smallint: return QStringLiteral("Smallint");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::Largeint: return QStringLiteral("Largeint");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::Currency: return QStringLiteral("Currency");
    case FieldType::BCD: return QStringLiteral("BCD");
    case FieldType::FmtBCD: return QStringLiteral("FMTBcd");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::Time: return QStringLiteral("Time");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::Blob: return QStringLiteral("Blob");
    case FieldType::Boolean: return QStringLiteral("Boolean");
    }
    return QString();
}

// Empty parts are dropped and spaces around names removed: "Name; City;" gives "Name" and "City".
QStringList IndexDef::fieldList() const
{
    QStringList out;
    for (const QString &f : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << f.trimmed();
    return out;
}

// Ignores case, as FieldDefs::indexOf() does, and returns the first match or -1.
int DataPacket::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace dataset
