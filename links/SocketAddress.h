#pragma once

#include <QString>
#include <optional>

// Where a client connection goes: a host name or literal address and a TCP port.
struct SocketAddress {
    QString host;
    quint16 port = 0;

    friend bool operator==(const SocketAddress&, const SocketAddress&) = default;
};

// Reads "host", "host:port", "[v6-address]:port" or a bare IPv6 literal, blanks around it ignored;
// a text without a port takes defaultPort. Empty hosts and ports outside 1..65535 give nothing.
[[nodiscard]] std::optional<SocketAddress> parseSocketAddress(const QString& text, quint16 defaultPort);

// The address as parseSocketAddress() reads it back: "host:port", "[v6-address]:port".
[[nodiscard]] QString socketAddressText(const SocketAddress& address);
