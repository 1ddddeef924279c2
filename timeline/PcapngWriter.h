#pragma once

#include "timeline/TimelineEntry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

// Timeline entries as a pcapng file Wireshark opens as it is: a section, one interface per panel
// ("Monitor A", "Monitor B", microsecond time stamps), one Enhanced Packet Block per entry with its
// direction in the packet's flags (RX inbound, TX outbound) and its decoder line and check as the
// packet's comment. The link type is Wireshark's upper PDU export: each packet names the dissector
// its bytes go to, so Modbus RTU frames are decoded with no preference set. Little-endian.
class PcapngWriter {
public:
    // The dissector a packet's bytes go to.
    enum class Payload : quint8 { Data, ModbusRtu };

    static constexpr quint16 LinkTypeUpperPdu = 252;

    explicit PcapngWriter(QIODevice& out)
        : m_out(out) {}

    // The section header (naming the application) and both panels' interfaces, once, first.
    // Each write returns false when the device took less than all of it.
    [[nodiscard]] bool writeHeader(const QString& application);
    [[nodiscard]] bool writePacket(Timeline::Panel panel, Timeline::Direction direction, qint64 wallUs,
                                   QByteArrayView bytes, Payload payload, QByteArrayView commentUtf8 = {});
    [[nodiscard]] bool writeEntry(const TimelineEntry& entry, Payload payload);

    // The packet comment of an entry: its decoder line, and its check or cut when it has them.
    [[nodiscard]] static QByteArray packetComment(Timeline::Check check, bool cut, QByteArrayView decodeUtf8);

private:
    [[nodiscard]] bool writeBlock(quint32 type, const QByteArray& body);

    QIODevice& m_out;
};
