#pragma once

#include <QtGlobal>

// The machine's TCP sockets as /proc/net/tcp and tcp6 list them (what ss shows), for a look at
// another process's sockets from outside.
namespace TcpTable {

// Whether some socket listens on the port.
[[nodiscard]] bool isListening(quint16 port);
// The bytes that arrived on the connections accepted on the port and are not read yet.
[[nodiscard]] qint64 unreadOnAccepted(quint16 port);

} // namespace TcpTable
