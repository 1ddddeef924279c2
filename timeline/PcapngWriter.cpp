#include "timeline/PcapngWriter.h"

#include <QtEndian>

namespace {

// Block types and option codes of the pcapng format.
constexpr quint32 SectionHeaderBlock = 0x0A0D0D0A;
constexpr quint32 InterfaceDescriptionBlock = 1;
constexpr quint32 EnhancedPacketBlock = 6;
constexpr quint32 ByteOrderMagic = 0x1A2B3C4D;
constexpr quint16 OptEndOfOpt = 0;
constexpr quint16 OptComment = 1;
constexpr quint16 ShbUserAppl = 4;
constexpr quint16 IfName = 2;
constexpr quint16 IfTsresol = 9;
constexpr quint16 EpbFlags = 2;
constexpr quint32 FlagInbound = 1;
constexpr quint32 FlagOutbound = 2;
// Microseconds: 10^-6.
constexpr char TsresolMicroseconds = 6;
// Wireshark's exported PDU tags, big-endian unlike the rest of the file.
constexpr quint16 ExpPduTagEnd = 0;
constexpr quint16 ExpPduTagProtoName = 12;

const char* const SectionComment =
    "Kestrum timeline. One interface per panel (Monitor A, Monitor B). A packet is a frame, or a block "
    "read or written while framing is off; its direction is in the packet flags (inbound: received, "
    "outbound: sent), its decoder line and check in its comment. Link type 252 (Wireshark upper PDU): "
    "each packet names its dissector, mbrtu for Modbus RTU frames, data for the rest.";

template <typename T> void appendLittle(QByteArray& to, T value) {
    const T little = qToLittleEndian(value);
    to.append(reinterpret_cast<const char*>(&little), sizeof little);
}

template <typename T> void appendBig(QByteArray& to, T value) {
    const T big = qToBigEndian(value);
    to.append(reinterpret_cast<const char*>(&big), sizeof big);
}

void padTo32Bits(QByteArray& to) {
    to.append((4 - to.size() % 4) % 4, '\0');
}

void appendOption(QByteArray& to, quint16 code, QByteArrayView value) {
    appendLittle(to, code);
    appendLittle(to, quint16(value.size()));
    to.append(value);
    padTo32Bits(to);
}

void appendEndOfOptions(QByteArray& to) {
    appendOption(to, OptEndOfOpt, {});
}

QByteArrayView dissectorName(PcapngWriter::Payload payload) {
    return payload == PcapngWriter::Payload::ModbusRtu ? "mbrtu" : "data";
}

// Option values are at most 65535 bytes; a longer comment loses its end.
QByteArrayView optionValue(QByteArrayView value) {
    return value.first(std::min<qsizetype>(value.size(), 0xFFFF));
}

} // namespace

bool PcapngWriter::writeHeader(const QString& application) {
    QByteArray section;
    appendLittle(section, ByteOrderMagic);
    appendLittle(section, quint16(1)); // major version
    appendLittle(section, quint16(0)); // minor version
    appendLittle(section, qint64(-1)); // section length: not given
    appendOption(section, OptComment, SectionComment);
    appendOption(section, ShbUserAppl, optionValue(application.toUtf8()));
    appendEndOfOptions(section);
    if (!writeBlock(SectionHeaderBlock, section))
        return false;
    for (const char* name : {"Monitor A", "Monitor B"}) {
        QByteArray interface;
        appendLittle(interface, LinkTypeUpperPdu);
        appendLittle(interface, quint16(0)); // reserved
        appendLittle(interface, quint32(0)); // snap length: no limit
        appendOption(interface, IfName, name);
        appendOption(interface, IfTsresol, QByteArrayView(&TsresolMicroseconds, 1));
        appendEndOfOptions(interface);
        if (!writeBlock(InterfaceDescriptionBlock, interface))
            return false;
    }
    return true;
}

bool PcapngWriter::writePacket(Timeline::Panel panel, Timeline::Direction direction, qint64 wallUs,
                               QByteArrayView bytes, Payload payload, QByteArrayView commentUtf8) {
    QByteArray data;
    const QByteArrayView name = dissectorName(payload);
    appendBig(data, ExpPduTagProtoName);
    appendBig(data, quint16((name.size() + 3) / 4 * 4));
    data.append(name);
    padTo32Bits(data);
    appendBig(data, ExpPduTagEnd);
    appendBig(data, quint16(0));
    data.append(bytes);

    QByteArray packet;
    const auto timestamp = quint64(wallUs);
    appendLittle(packet, quint32(panel == Timeline::Panel::A ? 0 : 1));
    appendLittle(packet, quint32(timestamp >> 32));
    appendLittle(packet, quint32(timestamp));
    appendLittle(packet, quint32(data.size())); // captured
    appendLittle(packet, quint32(data.size())); // original
    packet.append(data);
    padTo32Bits(packet);
    QByteArray flags;
    appendLittle(flags, direction == Timeline::Direction::Rx ? FlagInbound : FlagOutbound);
    appendOption(packet, EpbFlags, flags);
    if (!commentUtf8.isEmpty())
        appendOption(packet, OptComment, optionValue(commentUtf8));
    appendEndOfOptions(packet);
    return writeBlock(EnhancedPacketBlock, packet);
}

bool PcapngWriter::writeEntry(const TimelineEntry& entry, Payload payload) {
    const QByteArray decode = entry.decode.toUtf8();
    return writePacket(entry.panel, entry.direction, entry.wallUs, entry.bytes, payload,
                       packetComment(entry.check, entry.cut, decode));
}

QByteArray PcapngWriter::packetComment(Timeline::Check check, bool cut, QByteArrayView decodeUtf8) {
    QByteArray comment = decodeUtf8.toByteArray();
    const auto add = [&comment](QByteArrayView part) {
        if (!comment.isEmpty())
            comment += "; ";
        comment += part;
    };
    if (check != Timeline::Check::None)
        add(check == Timeline::Check::Ok ? "check ok" : "check bad");
    if (cut)
        add("cut at the frame bound");
    return comment;
}

bool PcapngWriter::writeBlock(quint32 type, const QByteArray& body) {
    // Type, total length, body, total length again.
    const auto total = quint32(body.size() + 12);
    QByteArray block;
    block.reserve(qsizetype(total));
    appendLittle(block, type);
    appendLittle(block, total);
    block.append(body);
    appendLittle(block, total);
    return m_out.write(block) == block.size();
}
