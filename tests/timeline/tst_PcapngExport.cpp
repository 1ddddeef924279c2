#include "IoTimeout.h"
#include "TimelineEntries.h"
#include "timeline/PcapngExport.h"
#include "timeline/TimelineModel.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Timeline::Direction;
using Timeline::Panel;

// The export as Wireshark reads it: Debian's tshark on the written file.
class tst_PcapngExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void tsharkReadsEveryPacket();
    void tsharkDecodesModbusRtu();
    void writesOnlyTheRowsShown();

private:
    // One line per packet, the fields apart by tabs.
    [[nodiscard]] QStringList tshark(const QString& file, const QStringList& fields) const;
    [[nodiscard]] QString exported(const TimelineModel& model, const PcapngExport::Options& options);

    QString m_tshark;
    QTemporaryDir m_dir;
    int m_files = 0;
};

namespace {

// A Modbus RTU exchange on A (the protocol's own examples: a read of holding registers 108 to 110
// of unit 17, its answer, a write of coils 20 to 29), and text on B, whose answer comes in before
// A's earlier one.
void addExchange(TimelineModel& model) {
    model.add(timelineEntry(Panel::A, Direction::Tx, 1'000, QByteArray::fromHex("1103006b00037687")));
    model.add(timelineEntry(Panel::B, Direction::Tx, 2'000, "AT\r"));
    model.add(timelineEntry(Panel::B, Direction::Rx, 3'500, "OK\r\n"));
    model.add(timelineEntry(Panel::A, Direction::Rx, 3'000, QByteArray::fromHex("110306ae415652434049ad")));
    model.add(timelineEntry(Panel::A, Direction::Tx, 9'000, QByteArray::fromHex("110f0013000a02cd01bf0b")));
    model.flush();
}

} // namespace

void tst_PcapngExport::initTestCase() {
    // tshark comes with ./dev.sh; a machine without it cannot show what this test shows.
    m_tshark = QStandardPaths::findExecutable(QStringLiteral("tshark"));
    QVERIFY2(!m_tshark.isEmpty(), "tshark is not installed (./dev.sh installs it)");
    QVERIFY(m_dir.isValid());
}

QString tst_PcapngExport::exported(const TimelineModel& model, const PcapngExport::Options& options) {
    QFile file(m_dir.filePath(QStringLiteral("export%1.pcapng").arg(++m_files)));
    if (!file.open(QIODevice::WriteOnly) || !PcapngExport::write(file, model, options))
        return {};
    return file.fileName();
}

QStringList tst_PcapngExport::tshark(const QString& file, const QStringList& fields) const {
    QStringList arguments{QStringLiteral("-r"), file, QStringLiteral("-T"), QStringLiteral("fields")};
    for (const QString& field : fields)
        arguments << QStringLiteral("-e") << field;
    QProcess process;
    process.start(m_tshark, arguments);
    if (!process.waitForFinished(ioTimeout) || process.exitCode() != 0) {
        qWarning() << process.readAllStandardError();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void tst_PcapngExport::tsharkReadsEveryPacket() {
    TimelineModel model;
    addExchange(model);
    const QString file = exported(model, {QStringLiteral("Kestrum test"), PcapngWriter::Payload::ModbusRtu,
                                          PcapngWriter::Payload::Data});
    QVERIFY(!file.isEmpty());
    const QStringList packets =
        tshark(file, {QStringLiteral("frame.interface_name"), QStringLiteral("frame.packet_flags_direction"),
                      QStringLiteral("frame.time_epoch"), QStringLiteral("exported_pdu.exported_pdu")});
    const QStringList expected{
        QStringLiteral("Monitor A\t0x00000002\t1700000000.001000000\t1103006b00037687"),
        QStringLiteral("Monitor B\t0x00000002\t1700000000.002000000\t41540d"),
        QStringLiteral("Monitor A\t0x00000001\t1700000000.003000000\t110306ae415652434049ad"),
        QStringLiteral("Monitor B\t0x00000001\t1700000000.003500000\t4f4b0d0a"),
        QStringLiteral("Monitor A\t0x00000002\t1700000000.009000000\t110f0013000a02cd01bf0b"),
    };
    QCOMPARE(packets, expected);
}

void tst_PcapngExport::tsharkDecodesModbusRtu() {
    TimelineModel model;
    addExchange(model);
    const QString file = exported(model, {QStringLiteral("Kestrum test"), PcapngWriter::Payload::ModbusRtu,
                                          PcapngWriter::Payload::Data});
    QVERIFY(!file.isEmpty());
    const QStringList packets =
        tshark(file, {QStringLiteral("frame.protocols"), QStringLiteral("mbrtu.unit_id"),
                      QStringLiteral("modbus.func_code"), QStringLiteral("data.data")});
    const QStringList expected{
        QStringLiteral("exported_pdu:mbrtu:modbus\t17\t3\t"),
        QStringLiteral("exported_pdu:data\t\t\t41540d"),
        QStringLiteral("exported_pdu:mbrtu:modbus\t17\t3\t"),
        QStringLiteral("exported_pdu:data\t\t\t4f4b0d0a"),
        QStringLiteral("exported_pdu:mbrtu:modbus\t17\t15\t"),
    };
    QCOMPARE(packets, expected);
}

void tst_PcapngExport::writesOnlyTheRowsShown() {
    TimelineModel model;
    addExchange(model);
    TimelineFilter received;
    received.tx = false;
    model.setFilter(received);
    const QString file = exported(model, {});
    QVERIFY(!file.isEmpty());
    const QStringList expected{QStringLiteral("0x00000001\t110306ae415652434049ad"),
                               QStringLiteral("0x00000001\t4f4b0d0a")};
    QCOMPARE(tshark(file, {QStringLiteral("frame.packet_flags_direction"),
                           QStringLiteral("exported_pdu.exported_pdu")}),
             expected);
}

QTEST_GUILESS_MAIN(tst_PcapngExport)
#include "tst_PcapngExport.moc"
