#include "platform/core/terminationsignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace core {

namespace {

constexpr int Handled[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe's write end for the handler; -1 while no object listens. The
// pipe itself lives as long as the process: a handler that is running while
// the object goes away may still write to it.
std::atomic<int> s_writeEnd{-1};
int s_ends[2] = {-1, -1};

void onSignal(int signalNumber)
{
    const int savedErrno = errno;
    const int fd = s_writeEnd.load();
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signalNumber);
        // Non-blocking: when the pipe is full the request is already there.
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (s_ends[0] < 0 && ::pipe2(s_ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        s_ends[0] = s_ends[1] = -1;
        qWarning("Termination signals: no pipe (%s); they keep their default action", strerror(errno));
        return;
    }
    m_readEnd = s_ends[0];
    s_writeEnd.store(s_ends[1]);
    m_notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readRequests);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : Handled) {
        struct sigaction previous = {};
        if (::sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals()
{
    s_writeEnd.store(-1);
}

void TerminationSignals::readRequests()
{
    unsigned char numbers[16];
    ssize_t count;
    while ((count = ::read(m_readEnd, numbers, sizeof numbers)) > 0)
        for (ssize_t i = 0; i < count; ++i)
            emit Requested(numbers[i]);
}

} // namespace core
