#include "links/LinkRegistry.h"

#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "links/UdpLink.h"

const std::vector<LinkKind>& linkKinds() {
    static const std::vector<LinkKind> kinds{
        {QStringLiteral("serial"),
         [](const LinkSetup& setup, QObject* parent) { return new SerialLink(setup.portMap, parent); }},
        {QStringLiteral("tcp"), [](const LinkSetup&, QObject* parent) { return new TcpLink(parent); }},
        {QStringLiteral("udp"), [](const LinkSetup&, QObject* parent) { return new UdpLink(parent); }},
    };
    return kinds;
}
