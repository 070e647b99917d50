#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace dataset {

// Column types. Values travel as QVariant:
//   String, Memo                -> QString
//   Smallint, Integer           -> int
//   Largeint                    -> qint64
//   Float                       -> double
//   Currency, BCD, FmtBCD       -> core::Currency (4 decimals, see core/currency.h)
//   Date -> QDate, Time -> QTime, DateTime -> QDateTime
//   Blob                        -> QByteArray
//   Boolean                     -> bool
// NULL is an invalid QVariant (QVariant()); it is distinct from "".
enum class FieldType {
    String,
    Smallint,
    Integer,
    Largeint,
    Float,
    Currency,
    BCD,
    FmtBCD,
    Date,
    Time,
    DateTime,
    Memo,
    Blob,
    Boolean
};

QString fieldTypeName(FieldType type);

// One column definition. `size` is the declared size: characters for
// strings (the data size is size + 1), precision for BCD. Names keep the
// spelling the source delivered; look-ups compare without regard to case.
struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;
    int scale = 0;          // decimals of BCD/FmtBCD
    bool required = false;  // NOT NULL
    bool readOnly = false;

    int dataSize() const { return type == FieldType::String ? size + 1 : size; }
    friend bool operator==(const FieldDef &, const FieldDef &) = default;
};

enum IndexOption : unsigned {
    ixNone = 0,
    ixPrimary = 1,
    ixUnique = 2,
    ixDescending = 4,
    ixCaseInsensitive = 8
};

// A named index: fields separated by ';', options as IndexOption flags.
struct IndexDef {
    QString name;
    QString fields;
    unsigned options = ixNone;

    QStringList fieldList() const;
    friend bool operator==(const IndexDef &, const IndexDef &) = default;
};

} // namespace dataset
