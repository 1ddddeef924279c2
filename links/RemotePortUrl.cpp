#include "links/RemotePortUrl.h"

#include <QCoreApplication>

namespace {

QString afterScheme(const QString& text) {
    return text.trimmed().mid(qsizetype(sizeof RemotePortUrl::scheme) - 1);
}

// A port is required: RFC 2217 has none of its own, and telnet's 23 is seldom the serial one.
bool hasPort(const QString& rest) {
    const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
    return colon > 0 && colon > rest.lastIndexOf(QLatin1Char(']'));
}

} // namespace

bool RemotePortUrl::isRemote(const QString& text) {
    return text.trimmed().startsWith(QLatin1String(scheme), Qt::CaseInsensitive);
}

std::optional<SocketAddress> RemotePortUrl::address(const QString& text) {
    if (!isRemote(text))
        return std::nullopt;
    const QString rest = afterScheme(text);
    if (!hasPort(rest) || rest.contains(QLatin1Char('/')) || rest.contains(QLatin1Char(' ')))
        return std::nullopt;
    return parseSocketAddress(rest, 0);
}

QString RemotePortUrl::problem(const QString& text) {
    if (address(text))
        return {};
    return QCoreApplication::translate("RemotePortUrl", "원격 포트는 rfc2217://호스트:포트 로 적습니다 "
                                                        "(포트 1-65535): %1")
        .arg(text.trimmed());
}

QString RemotePortUrl::name(const SocketAddress& address) {
    return QLatin1String(scheme) + socketAddressText(address);
}
