#include "links/SocketAddress.h"

#include <algorithm>

namespace {

[[nodiscard]] std::optional<quint16> parsePort(QStringView text) {
    // ASCII digits only: the number reader would also let a sign or a trailing NUL through.
    if (text.isEmpty() ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const uint port = text.toUInt(&ok, 10);
    if (!ok || port == 0 || port > 0xFFFF)
        return std::nullopt;
    return static_cast<quint16>(port);
}

[[nodiscard]] std::optional<SocketAddress> make(QStringView host, std::optional<quint16> port) {
    if (host.isEmpty() || !port || *port == 0)
        return std::nullopt;
    return SocketAddress{host.toString(), *port};
}

} // namespace

std::optional<SocketAddress> parseSocketAddress(const QString& text, quint16 defaultPort) {
    const QString trimmed = text.trimmed();
    const QStringView address(trimmed);

    if (address.startsWith(u'[')) {
        const qsizetype close = address.indexOf(u']');
        if (close < 0)
            return std::nullopt;
        const QStringView rest = address.sliced(close + 1);
        if (rest.isEmpty())
            return make(address.sliced(1, close - 1), defaultPort);
        if (!rest.startsWith(u':') || rest.size() < 2)
            return std::nullopt;
        return make(address.sliced(1, close - 1), parsePort(rest.sliced(1)));
    }

    // More than one colon without brackets can only be an IPv6 literal, which carries no port.
    const qsizetype colon = address.indexOf(u':');
    if (colon < 0 || address.indexOf(u':', colon + 1) >= 0)
        return make(address, defaultPort);
    if (colon + 1 == address.size())
        return std::nullopt;
    return make(address.first(colon), parsePort(address.sliced(colon + 1)));
}

QString socketAddressText(const SocketAddress& address) {
    const QString host = address.host.contains(u':') ? u'[' + address.host + u']' : address.host;
    return host + u':' + QString::number(address.port);
}
