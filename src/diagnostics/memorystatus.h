#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace diagnostics {

// Physical memory of the machine, in bytes.
struct MemoryStatus {
    qint64 TotalPhysical = 0;
    qint64 AvailablePhysical = 0;
};

// From a file in the form of /proc/meminfo ("MemTotal:", "MemAvailable:",
// in kB; "MemFree:" where the kernel gives no "MemAvailable:"); nullopt when
// the file cannot be read or names no total.
std::optional<MemoryStatus> ReadMemoryStatus(const QString &memInfoFile = QStringLiteral("/proc/meminfo"));

// Free physical memory in percent: available divided by (total divided by
// 100), both divisions whole-numbered; 0 for a total below 100 bytes.
int FreePhysicalPercent(const MemoryStatus &status);

// Below this percentage free memory counts as low (the gauge turns red).
inline constexpr int LowMemoryPercent = 20;
inline bool MemoryIsLow(int freePercent) { return freePercent < LowMemoryPercent; }

} // namespace diagnostics
