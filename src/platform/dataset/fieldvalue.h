#pragma once

#include "platform/dataset/fielddef.h"

#include <QStringView>
#include <QVariant>

class QCollator;

namespace dataset::fieldvalue {

// The canonical value of a type (fielddef.h) from any variant: numbers,
// locale-free texts ("12.5", "2024-03-01", "2024-03-01 13:45:00"), dates.
// NULL stays NULL; "" is NULL for every type but String and Memo. Texts
// longer than a String's declared size are cut (textLength). Raises
// ConversionError, naming `fieldName` when given, also for NaN and the
// infinities, which no numeric field holds.
QVariant convert(const QVariant &value, FieldType type, int size = 0, const QString &fieldName = QString());

// Whether convert() would hand the value back unchanged: NULL, or a value
// of the type's own kind (a String no longer than `size` when size > 0; a
// finite Float). Costs no allocation, so loaders can keep such values as
// they are.
bool isCanonical(const QVariant &value, FieldType type, int size = 0);

// The length of a text as a declared width counts it: in characters, so
// a character outside the basic plane (two UTF-16 units) counts once.
qsizetype textLength(QStringView text);

// Locale-free text of a canonical value ("" for NULL): numbers with '.',
// dates "yyyy-MM-dd", times "hh:mm:ss", timestamps "yyyy-MM-dd hh:mm:ss"
// (milliseconds appended when not zero), booleans "True"/"False".
QString toText(const QVariant &value, FieldType type);

// Order of two canonical values of one type: NULL first; texts through the
// collator (nullptr: code points; caseInsensitive without collator:
// QString's case-insensitive order). A total order for every type: a
// Float NaN, which no field accepts, would sort after every number.
int compare(const QVariant &a, const QVariant &b, FieldType type, const QCollator *collator = nullptr,
            bool caseInsensitive = false);

bool isText(FieldType type);
bool isNumeric(FieldType type);
bool isInteger(FieldType type);
bool isMoney(FieldType type);   // Currency, BCD, FmtBCD

} // namespace dataset::fieldvalue
