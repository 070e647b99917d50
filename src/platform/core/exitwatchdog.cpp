/*
 * Starts, at most once per process, a detached thread that sleeps for the bound and then ends the
 * process with _exit.
 */
#include "platform/core/exitwatchdog.h"

#include <atomic>
#include <thread>

#include <unistd.h>

namespace core {

void ArmExitWatchdog(std::chrono::milliseconds bound, int exitCode)
{
    static std::atomic<bool> armed{false};
    // The atomic exchange lets exactly one caller through, even when several threads arm together.
    if (armed.exchange(true))
        return;
    std::thread([bound, exitCode] {
        std::this_thread::sleep_for(bound);
        ::_exit(exitCode);
    }).detach();
}

} // namespace core
