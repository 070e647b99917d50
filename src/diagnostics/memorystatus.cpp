/*
 * Turns lines such as "MemTotal: 2048 kB" into byte counts, here 2097152, and those into a
 * free-memory percentage. Without an available figure the free one is taken, and 0 when that is
 * missing too.
 */
#include "diagnostics/memorystatus.h"

#include <QFile>
#include <QRegularExpression>

namespace diagnostics {

std::optional<MemoryStatus> ReadMemoryStatus(const QString &memInfoFile)
{
    QFile file(memInfoFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    static const QRegularExpression line(QStringLiteral("^(\\w+):\\s+(\\d+)\\s*kB"));
    std::optional<qint64> total;
    std::optional<qint64> available;
    std::optional<qint64> free;
    while (!file.atEnd()) {
        const QRegularExpressionMatch m = line.match(QString::fromLatin1(file.readLine()));
        if (!m.hasMatch())
            continue;
        const qint64 bytes = m.captured(2).toLongLong() * 1024;
        const QString key = m.captured(1);
        if (key == QLatin1String("MemTotal"))
            total = bytes;
        else if (key == QLatin1String("MemAvailable"))
            available = bytes;
        else if (key == QLatin1String("MemFree"))
            free = bytes;
    }
    if (!total)
        return std::nullopt;
    return MemoryStatus{*total, available.value_or(free.value_or(0))};
}

int FreePhysicalPercent(const MemoryStatus &status)
{
    const qint64 hundredth = status.TotalPhysical / 100;
    if (hundredth <= 0)
        return 0;
    // The total was rounded down first, so the result can pass 100: 1050 of 1050 bytes gives 1050
    // / 10 = 105. A caller that needs 0 to 100 must bound it.
    return int(status.AvailablePhysical / hundredth);
}

} // namespace diagnostics
