#pragma once

#include "platform/core/exception.h"

namespace dataset {

// The refusal of a row another connection changed or deleted since it was
// read, however the engine found out.
inline QString RecordChangedMessage() { return QStringLiteral("Record not found or changed by another user"); }

// An operation of the dataset engine refused: wrong state, missing field,
// required value missing, duplicate key ("Key violation."), and so on.
class DatabaseError : public core::Exception {
public:
    explicit DatabaseError(QString message) : core::Exception(std::move(message)) {}
    QString className() const override { return QStringLiteral("EDatabaseError"); }
};

// A value that cannot be converted to a field's type ("'abc' is not a valid
// integer value").
class ConversionError : public core::Exception {
public:
    explicit ConversionError(QString message) : core::Exception(std::move(message)) {}
    QString className() const override { return QStringLiteral("EConvertError"); }
};

} // namespace dataset
