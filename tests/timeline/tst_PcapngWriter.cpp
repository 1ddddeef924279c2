#include "timeline/PcapngWriter.h"

#include <QBuffer>
#include <QTest>
#include <QtEndian>
#include <cstring>

using Timeline::Direction;
using Timeline::Panel;

// The blocks checked field by field against the pcapng format: every block is type, total length,
// body, total length again, 32-bit aligned, little-endian as this writer writes it.
class tst_PcapngWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sectionHeader();
    void interfaces();
    void packet_data();
    void packet();
    void packetComment_data();
    void packetComment();
    void reportsAFailedWrite();
};

namespace {

using Option = std::pair<quint16, QByteArray>;

// A field of the file; past its end, all ones, which no field checked here holds.
template <typename T> T field(const QByteArray& bytes, qsizetype at, bool big = false) {
    T value = T(~T(0));
    if (at < 0 || at + qsizetype(sizeof value) > bytes.size())
        return value;
    std::memcpy(&value, bytes.constData() + at, sizeof value);
    return big ? qFromBigEndian(value) : qFromLittleEndian(value);
}
quint16 u16(const QByteArray& bytes, qsizetype at) {
    return field<quint16>(bytes, at);
}
quint32 u32(const QByteArray& bytes, qsizetype at) {
    return field<quint32>(bytes, at);
}
quint16 big16(const QByteArray& bytes, qsizetype at) {
    return field<quint16>(bytes, at, true);
}

// The blocks of a file, each whole, after checking their frame.
QList<QByteArray> blocks(const QByteArray& file) {
    QList<QByteArray> found;
    for (qsizetype at = 0; at < file.size();) {
        const quint32 total = u32(file, at + 4);
        if (total < 12 || total % 4 != 0 || at + total > file.size() || u32(file, at + total - 4) != total)
            return {};
        found.append(file.mid(at, total));
        at += total;
    }
    return found;
}

// The options from a block's offset on: code to value, in order.
QList<Option> options(const QByteArray& block, qsizetype at) {
    QList<Option> found;
    while (at + 4 <= block.size() - 4) {
        const quint16 code = u16(block, at);
        const quint16 length = u16(block, at + 2);
        found.append({code, block.mid(at + 4, length)});
        at += 4 + (length + 3) / 4 * 4;
        if (code == 0)
            break;
    }
    return found;
}

QByteArray header() {
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    PcapngWriter writer(file);
    if (!writer.writeHeader(QStringLiteral("Kestrum 1.0")))
        return {};
    return file.data();
}

} // namespace

void tst_PcapngWriter::sectionHeader() {
    const QList<QByteArray> all = blocks(header());
    QCOMPARE(all.size(), 3);
    const QByteArray& section = all[0];
    QCOMPARE(u32(section, 0), 0x0A0D0D0Au);
    QCOMPARE(u32(section, 8), 0x1A2B3C4Du);
    QCOMPARE(u16(section, 12), 1);
    QCOMPARE(u16(section, 14), 0);
    QCOMPARE(field<qint64>(section, 16), -1);
    const auto found = options(section, 24);
    QCOMPARE(found.size(), 3);
    QCOMPARE(found[0].first, 1); // opt_comment
    QVERIFY(found[0].second.contains("Link type 252"));
    QVERIFY(found[0].second.contains("mbrtu"));
    QCOMPARE(found[1], Option(4, "Kestrum 1.0")); // shb_userappl
    QCOMPARE(found[2], Option(0, {}));
}

void tst_PcapngWriter::interfaces() {
    const QList<QByteArray> all = blocks(header());
    QCOMPARE(all.size(), 3);
    for (int panel = 0; panel < 2; ++panel) {
        const QByteArray& interface = all[panel + 1];
        QCOMPARE(u32(interface, 0), 1u);
        QCOMPARE(u16(interface, 8), 252); // LINKTYPE_WIRESHARK_UPPER_PDU
        QCOMPARE(u16(interface, 10), 0);
        QCOMPARE(u32(interface, 12), 0u); // no snap length
        const QByteArray name = panel == 0 ? "Monitor A" : "Monitor B";
        const QList<Option> expected{{2, name}, {9, QByteArray(1, '\x06')}, {0, {}}};
        QCOMPARE(options(interface, 16), expected);
    }
}

void tst_PcapngWriter::packet_data() {
    QTest::addColumn<Panel>("panel");
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<PcapngWriter::Payload>("payload");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("comment");
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<QByteArray>("dissector");
    QTest::newRow("A sent Modbus RTU")
        << Panel::A << Direction::Tx << PcapngWriter::Payload::ModbusRtu
        << QByteArray::fromHex("1103006b00037687") << QByteArray("read 3; check ok") << 2u
        << QByteArray("mbrtu\0\0\0", 8);
    QTest::newRow("B received text, unaligned")
        << Panel::B << Direction::Rx << PcapngWriter::Payload::Data << QByteArray("OK\r\n\x00", 5)
        << QByteArray() << 1u << QByteArray("data");
    QTest::newRow("no bytes") << Panel::A << Direction::Rx << PcapngWriter::Payload::Data << QByteArray()
                              << QByteArray("x") << 1u << QByteArray("data");
}

void tst_PcapngWriter::packet() {
    QFETCH(Panel, panel);
    QFETCH(Direction, direction);
    QFETCH(PcapngWriter::Payload, payload);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, comment);
    QFETCH(quint32, flags);
    QFETCH(QByteArray, dissector);
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    PcapngWriter writer(file);
    const qint64 wallUs = 0x0001'2345'6789'ABCD;
    QVERIFY(writer.writePacket(panel, direction, wallUs, bytes, payload, comment));

    const QList<QByteArray> all = blocks(file.data());
    QCOMPARE(all.size(), 1);
    const QByteArray& block = all[0];
    QCOMPARE(u32(block, 0), 6u);
    QCOMPARE(u32(block, 8), quint32(panel));
    QCOMPARE(u32(block, 12), 0x0001'2345u); // time stamp, upper 32 bits
    QCOMPARE(u32(block, 16), 0x6789'ABCDu);
    // The exported PDU's tags: the dissector's name, padded, then the end; big-endian.
    const QByteArray data = block.mid(28, u32(block, 20));
    QCOMPARE(u32(block, 24), u32(block, 20));
    QCOMPARE(big16(data, 0), 12);
    QCOMPARE(big16(data, 2), dissector.size());
    QCOMPARE(data.mid(4, dissector.size()), dissector);
    QCOMPARE(data.mid(4 + dissector.size(), 4), QByteArray(4, '\0'));
    QCOMPARE(data.mid(8 + dissector.size()), bytes);

    const qsizetype optionsAt = 28 + (data.size() + 3) / 4 * 4;
    QCOMPARE(block.mid(28 + data.size(), optionsAt - 28 - data.size()),
             QByteArray(optionsAt - 28 - data.size(), '\0'));
    QByteArray flagBytes(4, '\0');
    qToLittleEndian(flags, flagBytes.data());
    QList<Option> expected{{2, flagBytes}};
    if (!comment.isEmpty())
        expected.append(Option(1, comment));
    expected.append(Option(0, {}));
    QCOMPARE(options(block, optionsAt), expected);
    // Nothing between the end of the options and the trailing length.
    qsizetype end = optionsAt;
    for (const auto& [code, value] : expected)
        end += 4 + (value.size() + 3) / 4 * 4;
    QCOMPARE(end + 4, block.size());
}

void tst_PcapngWriter::packetComment_data() {
    QTest::addColumn<Timeline::Check>("check");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QByteArray>("decode");
    QTest::addColumn<QByteArray>("comment");
    QTest::newRow("nothing") << Timeline::Check::None << false << QByteArray() << QByteArray();
    QTest::newRow("decoder line") << Timeline::Check::None << false << QByteArray("read 3")
                                  << QByteArray("read 3");
    QTest::newRow("bad check alone") << Timeline::Check::Bad << false << QByteArray()
                                     << QByteArray("check bad");
    QTest::newRow("all three") << Timeline::Check::Ok << true << QByteArray("x")
                               << QByteArray("x; check ok; cut at the frame bound");
}

void tst_PcapngWriter::packetComment() {
    QFETCH(Timeline::Check, check);
    QFETCH(bool, cut);
    QFETCH(QByteArray, decode);
    QFETCH(QByteArray, comment);
    QCOMPARE(PcapngWriter::packetComment(check, cut, decode), comment);
}

void tst_PcapngWriter::reportsAFailedWrite() {
    QByteArray kept;
    QBuffer file(&kept);
    file.open(QIODevice::ReadOnly);
    PcapngWriter writer(file);
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
    QVERIFY(!writer.writeHeader(QStringLiteral("Kestrum")));
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
    QVERIFY(!writer.writePacket(Panel::A, Direction::Rx, 0, "x", PcapngWriter::Payload::Data));
}

QTEST_GUILESS_MAIN(tst_PcapngWriter)
#include "tst_PcapngWriter.moc"
