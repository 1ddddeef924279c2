#include "links/TelnetCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

// Any byte stream from a peer, cut into chunks anywhere: decoding never yields more than came in
// (so nothing the peer sends can make us inflate), and encoding stays within its own bound. The
// same bytes sent as data through a fresh codec and decoded by another come back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte sets the chunk length, so sequences split across calls get their turn.
    const auto chunkSize = static_cast<qsizetype>(data[0] % 32 + 1);
    const QByteArrayView input(data + 1, static_cast<qsizetype>(size - 1));

    TelnetCodec link;
    TelnetCodec sender;
    QByteArray sentWire;
    for (qsizetype at = 0; at < input.size(); at += chunkSize) {
        const QByteArrayView chunk = input.sliced(at, std::min(chunkSize, input.size() - at));

        require(link.receive(chunk).size() <= chunk.size());
        (void)link.takeOutgoing();
        link.send(chunk);
        require(link.takeOutgoing().size() <= 2 * chunk.size() + 2);

        sender.send(chunk);
        sentWire += sender.takeOutgoing();
    }
    link.flush();
    require(link.takeOutgoing().size() <= 2);
    sender.flush();
    sentWire += sender.takeOutgoing();

    TelnetCodec receiver;
    require(receiver.receive(sentWire) == input);
    require(receiver.takeOutgoing().isEmpty());
    return 0;
}
