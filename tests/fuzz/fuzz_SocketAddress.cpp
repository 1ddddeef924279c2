#include "links/SocketAddress.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool isAsciiDecimal(QStringView text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The spellings a parsed address can have come from: its host bare or in brackets, with or
// without a colon and the port in ASCII digits.
bool spells(QStringView text, const SocketAddress& address, quint16 defaultPort) {
    const QString bracketed = u'[' + address.host + u']';
    for (const QString& host : {address.host, bracketed}) {
        if (text == host)
            return address.port == defaultPort;
        if (text.startsWith(host + u':')) {
            const QStringView digits = text.sliced(host.size() + 1);
            if (isAsciiDecimal(digits) && digits.toUInt() == address.port)
                return true;
        }
    }
    return false;
}

} // namespace

// Any text a user may type: what is read back is a host that is not empty and a port from 1 to
// 65535, taken from the text as written; writing the address out again reads the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const auto defaultPort = static_cast<quint16>(data[0] << 8 | data[1]);
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));

    const std::optional<SocketAddress> address = parseSocketAddress(text, defaultPort);
    if (!address)
        return 0;
    require(!address->host.isEmpty());
    require(address->port != 0);
    require(spells(QStringView(text).trimmed(), *address, defaultPort));

    // A host with a colon, or one that starts with a bracket, is written in brackets; blanks around
    // a host read back only there, and a closing bracket cannot be written inside them.
    const bool bracketed = address->host.contains(u':') || address->host.startsWith(u'[');
    const QString host = bracketed ? u'[' + address->host + u']' : address->host;
    const QString written = host + u':' + QString::number(address->port);
    if (bracketed ? !address->host.contains(u']') : address->host == address->host.trimmed())
        require(parseSocketAddress(written, defaultPort) == address);
    return 0;
}
