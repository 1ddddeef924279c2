#include "links/TelnetCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

constexpr char marker = 'X';

// The input with every data byte 'X' made a 'Y', read as libtelnet reads a stream: after that,
// an 'X' is left only in commands and subnegotiations, so none may ever come out as data.
QByteArray markedOutsideData(QByteArrayView input) {
    enum class Scan { Data, Iac, Option, SbOption, SbData, SbIac } scan = Scan::Data;
    QByteArray wire = input.toByteArray();
    for (char& byte : wire) {
        const auto value = static_cast<unsigned char>(byte);
        switch (scan) {
        case Scan::Data:
            if (value == 255)
                scan = Scan::Iac;
            else if (byte == marker)
                byte = 'Y';
            break;
        case Scan::SbIac:
            if (value == 255 || value == 240) {
                scan = value == 255 ? Scan::SbData : Scan::Data;
                break;
            }
            [[fallthrough]]; // any other command ends the subnegotiation and is read as a command
        case Scan::Iac:
            scan = value == 250 ? Scan::SbOption : value >= 251 && value <= 254 ? Scan::Option : Scan::Data;
            break;
        case Scan::Option:
            scan = Scan::Data;
            break;
        case Scan::SbOption:
            scan = Scan::SbData;
            break;
        case Scan::SbData:
            if (value == 255)
                scan = Scan::SbIac;
            break;
        }
    }
    return wire;
}

} // namespace

// Any byte stream from a peer, cut into chunks anywhere: decoding never yields more than came in
// (so nothing the peer sends can make us inflate), and encoding stays within its own bound. The
// same bytes sent as data through a fresh codec and decoded by another come back unchanged. No byte
// of a subnegotiation, of any length, ever comes out as data.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte sets the chunk length, so sequences split across calls get their turn.
    const auto chunkSize = static_cast<qsizetype>(data[0] % 32 + 1);
    const QByteArrayView input(data + 1, static_cast<qsizetype>(size - 1));

    TelnetCodec link;
    TelnetCodec sender;
    TelnetCodec marked;
    const QByteArray markedWire = markedOutsideData(input);
    QByteArray sentWire;
    for (qsizetype at = 0; at < input.size(); at += chunkSize) {
        const QByteArrayView chunk = input.sliced(at, std::min(chunkSize, input.size() - at));

        require(link.receive(chunk).size() <= chunk.size());
        (void)link.takeOutgoing();
        link.send(chunk);
        require(link.takeOutgoing().size() <= 2 * chunk.size() + 2);

        sender.send(chunk);
        sentWire += sender.takeOutgoing();

        require(!marked.receive(QByteArrayView(markedWire).sliced(at, chunk.size())).contains(marker));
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
