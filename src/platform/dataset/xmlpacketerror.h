#pragma once

#include "platform/core/exception.h"

namespace dataset {

// A data packet that cannot be read or written. For a damaged file the
// message names the file, the line and the column (1-based) where reading
// stopped; line() is 0 for errors that have no place in a file.
class XmlPacketError : public core::Exception {
public:
    // Reading: "<file>, line L, column C: <reason>"; "<file>: <reason>"
    // when the file could not be read at all (line 0).
    XmlPacketError(const QString &fileName, qint64 line, qint64 column, const QString &reason)
        : core::Exception(line > 0 ? QStringLiteral("%1, line %2, column %3: %4").arg(fileName).arg(line).arg(column).arg(reason)
                                   : QStringLiteral("%1: %2").arg(fileName, reason)),
          m_fileName(fileName), m_reason(reason), m_line(line), m_column(column) {}
    // Writing: "Cannot write <file>: <reason>".
    XmlPacketError(const QString &fileName, const QString &reason)
        : core::Exception(QStringLiteral("Cannot write %1: %2").arg(fileName, reason)),
          m_fileName(fileName), m_reason(reason) {}

    QString className() const override { return QStringLiteral("EDBClient"); }
    const QString &fileName() const { return m_fileName; }
    const QString &reason() const { return m_reason; }
    qint64 line() const { return m_line; }
    qint64 column() const { return m_column; }

private:
    QString m_fileName;
    QString m_reason;
    qint64 m_line = 0;
    qint64 m_column = 0;
};

} // namespace dataset
