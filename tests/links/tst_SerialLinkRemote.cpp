#include "ComPortPeer.h"
#include "IoTimeout.h"
#include "TempProgramFolder.h"
#include "links/SerialLink.h"
#include "platform/IniFile.h"
#include "platform/PlatformError.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// SerialLink on a remote port against the tests' own RFC 2217 server: what ser2net on a
// pseudo-terminal cannot show (DTR, RTS, break, modem and line state), refusals, silence and a
// server that misbehaves. The whole protocol against ser2net is in tst_Ser2NetRfc2217 and the
// panel's tests.
namespace {

constexpr int PortNo = 9;
constexpr int ShortDeadlineMs = 300;

QByteArray body(std::initializer_list<int> bytes) {
    QByteArray out;
    for (const int byte : bytes)
        out += static_cast<char>(byte);
    return out;
}

QByteArray allBytesTwice() {
    QByteArray bytes;
    for (int round = 0; round < 2; ++round)
        for (int value = 0; value < 256; ++value)
            bytes += static_cast<char>(value);
    return bytes;
}

struct RemoteFixture {
    TempProgramFolder folder;
    ComPortPeer peer;
    std::unique_ptr<SerialLink> link;
    QByteArray received;

    explicit RemoteFixture(ComPortPeer::Stance stance = ComPortPeer::Stance::Agree, const QString& url = {})
        : peer(stance) {
        map(url.isEmpty() ? QStringLiteral("rfc2217://127.0.0.1:%1").arg(peer.port()) : url);
        link = std::make_unique<SerialLink>(ComPortMap(folder.iniPath(), folder.filePath("by-id")));
        link->setRemoteDeadlines(ShortDeadlineMs, ShortDeadlineMs);
        link->setComNumber(PortNo);
        QObject::connect(link.get(), &Link::received, link.get(),
                         [this](const RxBlock& block) { received += block.bytes; });
    }
    void map(const QString& url) const {
        IniFile(folder.iniPath()).writeString("Ports", "COM" + QByteArray::number(PortNo), url.toLocal8Bit());
    }
    bool opened() {
        link->setOpen(true);
        return QTest::qWaitFor([this] { return link->state() != Link::State::Opening; }, ioTimeout) &&
               link->isOpen();
    }
    bool peerSaw(const QByteArray& request) {
        return QTest::qWaitFor([&] { return peer.sawRequest(request); }, ioTimeout);
    }
};

} // namespace

class tst_SerialLinkRemote : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensAsynchronouslyAndSendsTheLine();
    void answersAreTheValuesHeld_data();
    void answersAreTheValuesHeld();
    void controlLinesAndBreakGoAsSetControl();
    void anUnansweredLineIsRefused();
    void notificationsDriveLinesAndErrors();
    void bytesPassExactlyBothWays();
    void clearsPurgeTheServer();
    void openingFails_data();
    void openingFails();
    void aServerThatGoesIsALostDevice();
    void floodsAndGarbageNeitherFreezeNorLoseData_data();
    void floodsAndGarbageNeitherFreezeNorLoseData();
};

void tst_SerialLinkRemote::opensAsynchronouslyAndSendsTheLine() {
    RemoteFixture remote;
    SerialLink& link = *remote.link;
    link.setLine({.baud = 250000,
                  .dataBits = 7,
                  .parity = SerialLink::pEven,
                  .stopBits = StopBitCode::Two,
                  .swFlow = SerialLink::swfNone,
                  .hwFlow = SerialLink::hwfUseRTS | SerialLink::hwfRequireCTS});
    link.setControlLineAtOpen(SerialLink::ControlLine::Dtr, false);
    QSignalSpy states(&link, &Link::stateChanged);
    link.setOpen(true);
    // Opening, not open: the connection comes later, from the event loop.
    QCOMPARE(link.state(), Link::State::Opening);
    QVERIFY(!link.isOpen());
    QVERIFY_THROWS_EXCEPTION(PlatformError, link.write("x"));
    QVERIFY(QTest::qWaitFor([&] { return link.isOpen(); }, ioTimeout));
    QCOMPARE(states.first().at(0).value<Link::State>(), Link::State::Opening);
    QCOMPARE(link.remoteTarget()->port, remote.peer.port());

    QVERIFY(remote.peerSaw(body({1, 0x00, 0x03, 0xD0, 0x90}))); // 250000 in network order
    for (const QByteArray& request :
         {body({2, 7}), body({3, 3}), body({4, 2}), body({5, 3}), body({5, 9}), body({11, 0xFF})})
        QVERIFY2(remote.peerSaw(request), request.toHex(' ').constData());
    // RTS belongs to the server's RTS/CTS flow control: it is not set apart.
    QVERIFY(!remote.peer.sawRequest(body({5, 11})));
    QVERIFY(!remote.peer.sawRequest(body({5, 12})));
}

void tst_SerialLinkRemote::answersAreTheValuesHeld_data() {
    QTest::addColumn<QByteArray>("refused"); // the request the server refuses
    QTest::addColumn<QByteArray>("answer");  // what it answers instead
    QTest::addColumn<qint32>("baud");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("flow"); // 0 none, 1 XON/XOFF, 2 RTS/CTS
    QTest::newRow("rate") << body({1, 0x00, 0x03, 0xD0, 0x90}) << body({101, 0x00, 0x00, 0x25, 0x80}) << 9600
                          << 8 << 2;
    QTest::newRow("data bits") << body({2, 8}) << body({102, 7}) << 250000 << 7 << 2;
    QTest::newRow("flow") << body({5, 3}) << body({105, 1}) << 250000 << 8 << 0;
}

void tst_SerialLinkRemote::answersAreTheValuesHeld() {
    QFETCH(QByteArray, refused);
    QFETCH(QByteArray, answer);
    QFETCH(qint32, baud);
    QFETCH(int, dataBits);
    QFETCH(int, flow);
    RemoteFixture remote;
    remote.peer.setAnswerer([&](const QByteArray& request) -> std::optional<QByteArray> {
        return request == refused ? std::optional(answer) : ComPortPeer::echo(request);
    });
    SerialLink& link = *remote.link;
    QVERIFY(remote.opened());
    QSignalSpy confirmed(&link, &SerialLink::lineConfirmed);
    QSignalSpy refusals(&link, &SerialLink::settingRefused);
    SerialLink::LineSettings line = link.line();
    line.baud = 250000;
    line.hwFlow = SerialLink::hwfUseRTS | SerialLink::hwfRequireCTS;
    link.setLine(line);
    QVERIFY(QTest::qWaitFor([&] { return refusals.size() == 1; }, ioTimeout));
    QVERIFY(!confirmed.isEmpty());
    QCOMPARE(link.Baud(), baud);
    QCOMPARE(link.DataBits(), dataBits);
    const SerialLink::HwFlowOptions rtsCts = SerialLink::hwfUseRTS | SerialLink::hwfRequireCTS;
    QCOMPARE(link.HWFlowOptions(), flow == 2 ? rtsCts : SerialLink::HwFlowOptions{});
    QVERIFY(link.isOpen());
}

void tst_SerialLinkRemote::controlLinesAndBreakGoAsSetControl() {
    RemoteFixture remote;
    SerialLink& link = *remote.link;
    QVERIFY(remote.opened());
    QVERIFY(remote.peerSaw(body({5, 8})));  // DTR on at open
    QVERIFY(remote.peerSaw(body({5, 11}))); // RTS on at open
    link.setControlLine(SerialLink::ControlLine::Dtr, false);
    link.setControlLine(SerialLink::ControlLine::Rts, false);
    QVERIFY(remote.peerSaw(body({5, 9})));
    QVERIFY(remote.peerSaw(body({5, 12})));

    QSignalSpy ended(&link, &SerialLink::breakEnded);
    QElapsedTimer held;
    held.start();
    link.sendBreak(2);
    QVERIFY(remote.peerSaw(body({5, 5})));
    QVERIFY(QTest::qWaitFor([&] { return remote.peer.sawRequest(body({5, 6})); }, ioTimeout));
    QVERIFY(held.elapsed() >= 2 * SerialLink::BreakTickMs - 5);
    QCOMPARE(ended.size(), 1);
    QVERIFY(!link.controlLineRefused(SerialLink::ControlLine::Dtr));
}

void tst_SerialLinkRemote::anUnansweredLineIsRefused() {
    RemoteFixture remote;
    remote.peer.setAnswerer([](const QByteArray& request) -> std::optional<QByteArray> {
        if (request == body({5, 9}) || request == body({5, 8}))
            return std::nullopt; // as ser2net on a device without modem lines
        return ComPortPeer::echo(request);
    });
    SerialLink& link = *remote.link;
    QSignalSpy refusals(&link, &SerialLink::settingRefused);
    QVERIFY(remote.opened());
    // The state at open unanswered is logged, not told.
    QVERIFY(
        QTest::qWaitFor([&] { return link.controlLineRefused(SerialLink::ControlLine::Dtr); }, ioTimeout));
    QVERIFY(refusals.isEmpty());
    QVERIFY(!link.controlLineRefused(SerialLink::ControlLine::Rts));

    // Told once the user asks: the first open's refusal keeps the line refused until the next open.
    link.setOpen(false);
    QVERIFY(remote.opened());
    QVERIFY(!link.controlLineRefused(SerialLink::ControlLine::Dtr));
    link.setControlLine(SerialLink::ControlLine::Dtr, false);
    QVERIFY(QTest::qWaitFor([&] { return !refusals.isEmpty(); }, ioTimeout));
    QVERIFY(refusals.first().at(0).toString().contains(QLatin1String("DTR")));
    QVERIFY(link.controlLineRefused(SerialLink::ControlLine::Dtr));
}

void tst_SerialLinkRemote::notificationsDriveLinesAndErrors() {
    RemoteFixture remote;
    SerialLink& link = *remote.link;
    QVERIFY(remote.opened());
    QSignalSpy lines(&link, &Link::modemLinesChanged);
    QSignalSpy errors(&link, &Link::lineError);
    QSignalSpy breaks(&link, &Link::breakDetected);
    remote.peer.sendBody(body({107, 0xB1})); // DCD, DSR, CTS with a CTS delta
    QVERIFY(QTest::qWaitFor([&] { return !lines.isEmpty(); }, ioTimeout));
    const Link::ModemLines expected{.cts = true, .dsr = true, .ri = false, .dcd = true};
    QCOMPARE(lines.last().at(0).value<Link::ModemLines>(), expected);
    QCOMPARE(link.modemLines(), expected);

    remote.peer.sendBody(body({106, 0x04})); // parity error
    QVERIFY(QTest::qWaitFor([&] { return !errors.isEmpty(); }, ioTimeout));
    QVERIFY(breaks.isEmpty());
    remote.peer.sendBody(body({106, 0x10})); // break
    QVERIFY(QTest::qWaitFor([&] { return !breaks.isEmpty(); }, ioTimeout));
    QCOMPARE(errors.size(), 1);
}

void tst_SerialLinkRemote::bytesPassExactlyBothWays() {
    RemoteFixture remote;
    SerialLink& link = *remote.link;
    QVERIFY(remote.opened());
    const QByteArray bytes = allBytesTwice();
    link.write(bytes);
    QVERIFY(QTest::qWaitFor([&] { return remote.peer.data().size() >= bytes.size(); }, ioTimeout));
    QCOMPARE(remote.peer.data(), bytes);
    remote.peer.sendData(bytes);
    QVERIFY(QTest::qWaitFor([&] { return remote.received.size() >= bytes.size(); }, ioTimeout));
    QCOMPARE(remote.received, bytes);
}

void tst_SerialLinkRemote::clearsPurgeTheServer() {
    RemoteFixture remote;
    QVERIFY(remote.opened());
    remote.link->purge();
    QVERIFY(remote.peerSaw(body({12, 3})));
}

void tst_SerialLinkRemote::openingFails_data() {
    QTest::addColumn<int>("stance");
    QTest::addColumn<QString>("url"); // empty: the peer's
    QTest::addColumn<QString>("reason");
    QTest::newRow("never answers 44")
        << int(ComPortPeer::Stance::Silent) << QString() << "not an RFC 2217 server: no word";
    QTest::newRow("refuses 44") << int(ComPortPeer::Stance::Refuse) << QString()
                                << "not an RFC 2217 server: it refused";
    QTest::newRow("host does not resolve")
        << int(ComPortPeer::Stance::Agree) << "rfc2217://no-such-host.invalid:3001"
        << "is not known";
}

void tst_SerialLinkRemote::openingFails() {
    QFETCH(int, stance);
    QFETCH(QString, url);
    QFETCH(QString, reason);
    RemoteFixture remote(static_cast<ComPortPeer::Stance>(stance), url);
    SerialLink& link = *remote.link;
    QVERIFY(!remote.opened());
    QCOMPARE(link.state(), Link::State::Failed);
    QVERIFY2(link.stateReason().contains(reason), qPrintable(link.stateReason()));
    QVERIFY(link.stateReason().contains(QLatin1String("COM9")));
}

void tst_SerialLinkRemote::aServerThatGoesIsALostDevice() {
    RemoteFixture remote;
    SerialLink& link = *remote.link;
    QVERIFY(remote.opened());
    QSignalSpy lost(&link, &SerialLink::deviceLost);
    remote.peer.sendData("last words");
    remote.peer.hangUp();
    QVERIFY(QTest::qWaitFor([&] { return !lost.isEmpty(); }, ioTimeout));
    QCOMPARE(link.state(), Link::State::Lost);
    QCOMPARE(remote.received, QByteArray("last words"));
    QVERIFY_THROWS_EXCEPTION(PlatformError, link.write("x"));
}

void tst_SerialLinkRemote::floodsAndGarbageNeitherFreezeNorLoseData_data() {
    QTest::addColumn<QByteArray>("flood");
    QByteArray notifies;
    for (int count = 0; count < 100000; ++count)
        notifies += QByteArray("\xFF\xFA\x2C\x6B") + char(count & 1 ? 0x11 : 0x01) + "\xFF\xF0";
    QTest::newRow("100 000 NOTIFY-MODEMSTATE") << notifies;
    QByteArray garbage;
    for (int count = 0; count < 20000; ++count)
        garbage += QByteArray("\xFF\xFA\x2C") + char(200 + count % 50) + "\x01\x02\xFF\xF0" +
                   QByteArray("\xFF\xFA\x2C\x65\x01\xFF\xF0"); // unknown codes and a short rate
    QTest::newRow("garbage answers") << garbage;
    QTest::newRow("1 MiB subnegotiation")
        << QByteArray("\xFF\xFA\x2C\x65") + QByteArray(1024 * 1024, 'x') + QByteArray("\xFF\xF0");
}

void tst_SerialLinkRemote::floodsAndGarbageNeitherFreezeNorLoseData() {
    QFETCH(QByteArray, flood);
    RemoteFixture remote;
    SerialLink& link = *remote.link;
    QVERIFY(remote.opened());
    // The event loop keeps turning: a timer of 10 ms never waits much longer for its turn.
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longestGap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    ticker.start(10);
    remote.peer.sendData("before");
    remote.peer.sendWire(flood);
    remote.peer.sendData(allBytesTwice());
    const QByteArray expected = QByteArray("before") + allBytesTwice();
    QVERIFY(QTest::qWaitFor([&] { return remote.received.size() >= expected.size(); }, ioTimeout));
    QCOMPARE(remote.received, expected);
    QVERIFY(link.isOpen());
    QVERIFY2(longestGap < 1000, qPrintable(QString::number(longestGap)));
}

QTEST_GUILESS_MAIN(tst_SerialLinkRemote)
#include "tst_SerialLinkRemote.moc"
