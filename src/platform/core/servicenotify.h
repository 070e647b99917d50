#pragma once

#include <QByteArray>

namespace core {

// Tells whoever started the process and waits on it (a service manager, a
// test) how far it is: "READY=1" once it serves its user, "STOPPING=1" when
// it begins to go down. The protocol is the service managers' usual one: one
// datagram to the Unix socket named by the environment variable
// NOTIFY_SOCKET (a leading '@' names an abstract socket). Without the
// variable nothing happens. Answers whether the message went out.
bool NotifyServiceManager(const QByteArray &state);

} // namespace core
