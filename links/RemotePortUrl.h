#pragma once

#include "links/SocketAddress.h"

#include <QString>
#include <optional>

// A serial port on another machine, named where a device path goes: "rfc2217://host:port".
namespace RemotePortUrl {

inline constexpr char scheme[] = "rfc2217://";

// Whether the text names a remote port at all (the scheme, in any case), valid or not.
[[nodiscard]] bool isRemote(const QString& text);
// The host and port of a valid name; nothing when the host is empty, the port missing or outside
// 1..65535, or anything follows the port.
[[nodiscard]] std::optional<SocketAddress> address(const QString& text);
// Why a name that isRemote() is not valid, in the user's words; empty for a valid one.
[[nodiscard]] QString problem(const QString& text);
// The name of an address, as address() reads it back.
[[nodiscard]] QString name(const SocketAddress& address);

} // namespace RemotePortUrl
