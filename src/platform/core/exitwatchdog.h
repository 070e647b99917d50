#pragma once

#include <chrono>

namespace core {

// Bounds the way down of the process. Once armed, the process ends with
// _exit(exitCode) if it still runs `bound` later, whatever it is waiting for
// by then (a library's exit handler that never returns, a question nobody
// answers); nothing else runs at that point. Arming again keeps the first
// deadline. Safe to call from an exit handler.
void ArmExitWatchdog(std::chrono::milliseconds bound, int exitCode);

} // namespace core
