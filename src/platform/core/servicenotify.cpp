/*
 * Sends the state as one datagram to the Unix socket named by NOTIFY_SOCKET and answers whether
 * all of it went out. A path that is too short or does not fit the address gives false before a
 * socket is opened.
 */
#include "platform/core/servicenotify.h"

#include <QtGlobal>

#include <cstddef>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace core {

bool NotifyServiceManager(const QByteArray &state)
{
    const QByteArray path = qgetenv("NOTIFY_SOCKET");
    sockaddr_un address{};
    if (path.size() < 2 || static_cast<size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), path.size());
    if (address.sun_path[0] == '@')
        address.sun_path[0] = '\0';
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Counts only the path bytes in use: in an abstract name every counted byte is significant, so
    // trailing zeros would name another socket.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    const bool sent = ::sendto(fd, state.constData(), state.size(), MSG_NOSIGNAL,
                               reinterpret_cast<const sockaddr *>(&address), length) == state.size();
    ::close(fd);
    return sent;
}

} // namespace core
