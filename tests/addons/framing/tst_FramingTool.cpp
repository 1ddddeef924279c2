#include "ServedSession.h"
#include "addons/framing/FramingTool.h"
#include "platform/PlatformError.h"

#include <QSignalSpy>
#include <QTest>

class tst_FramingTool : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void framesBothWaysByTheirSettings_data();
    void framesBothWaysByTheirSettings();
    void aSilenceClosesAFrameWithNoMoreBytes();
    void settingsThatCannotFrameAreRefusedAndKept();
};

namespace {

struct Framed {
    QByteArray bytes;
    Direction direction;
    QString decoded;
};

// The framing tool on a served session, with the settings of the panel's section it reads.
struct FramedSession {
    explicit FramedSession(const QByteArray& section = {}) {
        served.folder.write(QStringLiteral("Kestrum.ini"), "[comport0]\r\n" + section);
        tool = std::make_unique<FramingTool>(
            served.context,
            FramingTool::PanelLine{[] { return std::optional<CharacterFormat>(); },
                                   [] { return std::array<SlotCode, 5>{SlotCode::Data}; }},
            [this](const FramingSettings&) { return prompted; });
        QObject::connect(tool.get(), &FramingTool::framed,
                         [this](const Frame& frame, const QString& decoded) {
                             frames.append({frame.bytes, frame.direction, decoded});
                         });
    }

    ServedSession served;
    std::optional<FramingSettings> prompted;
    std::unique_ptr<FramingTool> tool;
    QList<Framed> frames;
};

} // namespace

void tst_FramingTool::framesBothWaysByTheirSettings_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArrayList>("reads");
    QTest::addColumn<QByteArrayList>("frames");
    QTest::newRow("end delimiter over reads")
        << QByteArray("Rx framing=end\r\nRx frame end=^M^J\r\n") << QByteArrayList{"ab\r", "\ncd", "\r\n"}
        << QByteArrayList{"ab\r\n", "cd\r\n"};
    QTest::newRow("start and end")
        << QByteArray("Rx framing=start-end\r\nRx frame start={02}\r\nRx frame end={03}\r\n")
        << QByteArrayList{"\x02one\x03\x02t", "wo\x03"} << QByteArrayList{"\x02one\x03", "\x02two\x03"};
}

void tst_FramingTool::framesBothWaysByTheirSettings() {
    QFETCH(QByteArray, section);
    QFETCH(QByteArrayList, reads);
    QFETCH(QByteArrayList, frames);
    FramedSession framed(section);
    QVERIFY(framed.tool->isOn());
    QVERIFY(framed.served.context.entry(QStringLiteral("mnFraming"))->isChecked());
    QVERIFY(framed.served.attached());
    for (const QByteArray& read : reads) {
        framed.served.peer.write(read);
        QVERIFY(framed.served.peer.waitForBytesWritten(ioTimeout));
        QTest::qWait(20);
    }
    QTRY_COMPARE_WITH_TIMEOUT(framed.frames.size(), frames.size(), ioTimeout);
    for (qsizetype i = 0; i < frames.size(); ++i) {
        QCOMPARE(framed.frames[i].bytes, frames[i]);
        QCOMPARE(framed.frames[i].direction, Direction::Rx);
    }
    // What the panel sends is framed apart, by the same rule.
    framed.frames.clear();
    framed.served.session.activeTransmitter()->send(frames.constFirst(), Transmitter::Origin::Frame);
    QCOMPARE(framed.frames.size(), 1);
    QCOMPARE(framed.frames.constFirst().direction, Direction::Tx);
}

// A Modbus RTU request and its answer, apart by more than the gap: the second is closed by the
// tool's own timer, as no byte follows it, and both are decoded and paired.
void tst_FramingTool::aSilenceClosesAFrameWithNoMoreBytes() {
    FramedSession framed("Rx framing=gap\r\nRx frame gap=20\r\nRx decoder=modbus-rtu\r\n");
    QVERIFY(framed.served.attached());
    framed.served.session.activeTransmitter()->send(QByteArray::fromHex("1103006B00037687"),
                                                    Transmitter::Origin::Frame);
    QTest::qWait(60);
    framed.served.peer.write(QByteArray::fromHex("110306022B00000064C8BA"));
    QTRY_COMPARE_WITH_TIMEOUT(framed.frames.size(), 2, ioTimeout);
    QCOMPARE(framed.frames[0].direction, Direction::Tx);
    QVERIFY2(framed.frames[0].decoded.contains(QStringLiteral("Read Holding Registers")),
             qPrintable(framed.frames[0].decoded));
    QCOMPARE(framed.frames[1].bytes, QByteArray::fromHex("110306022B00000064C8BA"));
    QVERIFY2(!framed.frames[1].decoded.isEmpty(), "the answer is decoded");
}

void tst_FramingTool::settingsThatCannotFrameAreRefusedAndKept() {
    FramedSession framed("Rx framing=end\r\nRx frame end=^M^J\r\n");
    FramingSettings broken = framed.tool->settings();
    broken.mode = FramingMode::StartEndDelimiters;
    broken.startText.clear();
    QVERIFY_THROWS_EXCEPTION(PlatformError, framed.tool->apply(broken));
    QCOMPARE(framed.tool->settings().mode, FramingMode::EndDelimiter);

    // Chosen in the menu's dialog, the settings go to the panel's section.
    FramingSettings off = framed.tool->settings();
    off.mode = FramingMode::Off;
    framed.prompted = off;
    QSignalSpy switched(framed.tool.get(), &FramingTool::switched);
    framed.served.context.entry(QStringLiteral("mnFraming"))->trigger();
    QCOMPARE(switched.count(), 1);
    QVERIFY(!framed.tool->isOn());
    QVERIFY(framed.served.folder.read(QStringLiteral("Kestrum.ini")).contains("Rx framing=off"));
}

QTEST_MAIN(tst_FramingTool)
#include "tst_FramingTool.moc"
