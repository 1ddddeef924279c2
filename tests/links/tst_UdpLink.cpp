#include "IoTimeout.h"
#include "links/UdpLink.h"
#include "platform/PlatformError.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

namespace {

template <typename Work> QString errorOf(Work&& work) {
    try {
        work();
    } catch (const PlatformError& error) {
        return error.text();
    }
    return {};
}

QByteArray everyByte() {
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(static_cast<char>(value));
    return bytes;
}

// A peer on loopback that the link talks to.
struct Peer {
    QUdpSocket socket;

    Peer() { socket.bind(QHostAddress::LocalHost, 0); }
    [[nodiscard]] QString address() const { return QStringLiteral("127.0.0.1:%1").arg(socket.localPort()); }
    void sendTo(const UdpLink& link, const QByteArray& bytes) {
        socket.writeDatagram(bytes, QHostAddress::LocalHost, link.boundPort());
    }
    QNetworkDatagram take() {
        if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(ioTimeout))
            return {};
        return socket.receiveDatagram();
    }
};

// The blocks the link handed on once count are in, or at the deadline.
QList<RxBlock> receive(qsizetype count, QSignalSpy& spy) {
    static_cast<void>(QTest::qWaitFor([&] { return spy.size() >= count; }, ioTimeout)); // the caller compares
    QList<RxBlock> blocks;
    for (const QList<QVariant>& arguments : spy)
        blocks.append(arguments.at(0).value<RxBlock>());
    return blocks;
}

} // namespace

class tst_UdpLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<RxBlock>(); }
    void datagramsExactBothWays_data();
    void datagramsExactBothWays();
    void oversizeIsRefusedAtOnce();
    void answersTheLastSender();
    void namesEachBlocksSender();
    void everyAddressTakesBothFamilies_data();
    void everyAddressTakesBothFamilies();
    void stormIsReadInBoundedTurns();
    void broadcastNeedsItsSetting();
    void joinsMulticastGroup();
    void badAddresses_data();
    void badAddresses();
    void unresolvableRemoteFails();
};

void tst_UdpLink::datagramsExactBothWays_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("every byte") << everyByte();
    QTest::newRow("nul alone") << QByteArray(1, '\0');
    QTest::newRow("largest") << QByteArray(UdpLink::maxDatagramSize, '\xA5');
}

void tst_UdpLink::datagramsExactBothWays() {
    QFETCH(QByteArray, payload);
    Peer peer;
    UdpLink link;
    link.setLocalAddress(QHostAddress::LocalHost);
    link.setRemote(peer.address());
    QSignalSpy received(&link, &Link::received);
    link.open();
    QVERIFY(link.isOpen());
    QVERIFY(link.canWrite());

    link.write(payload);
    link.write(payload);
    QCOMPARE(peer.take().data(), payload);
    QCOMPARE(peer.take().data(), payload); // two writes, two datagrams

    peer.sendTo(link, payload);
    peer.sendTo(link, payload);
    const QList<RxBlock> blocks = receive(2, received);
    QCOMPARE(blocks.size(), 2); // one block per datagram, never merged
    for (const RxBlock& block : blocks) {
        QCOMPARE(block.bytes, payload);
        QCOMPARE(block.link, &link);
        QVERIFY(block.time.monotonicUs > 0);
    }
}

void tst_UdpLink::oversizeIsRefusedAtOnce() {
    Peer peer;
    UdpLink link;
    link.setLocalAddress(QHostAddress::LocalHost);
    link.setRemote(peer.address());
    link.open();
    const QByteArray oversize(UdpLink::maxDatagramSize + 1, 'x');
    // The transmit queue cuts only what exceeds the capacity, and waits only for room.
    QVERIFY(link.writeCapacity() > oversize.size() * 1024);
    QVERIFY(link.writeRoom() >= link.writeCapacity());
    const QString refusal = errorOf([&] { link.write(oversize); });
    QVERIFY2(refusal.contains(QStringLiteral("65507")), qPrintable(refusal));
    link.write("after");
    QCOMPARE(peer.take().data(), QByteArray("after"));
}

void tst_UdpLink::answersTheLastSender() {
    Peer first;
    Peer second;
    UdpLink link;
    link.setLocalAddress(QHostAddress::LocalHost);
    QVERIFY(link.answersLastSender());
    QSignalSpy received(&link, &Link::received);
    link.open();
    QVERIFY(!link.canWrite());
    QVERIFY(!errorOf([&] { link.write("x"); }).isEmpty());

    first.sendTo(link, "one");
    receive(1, received);
    link.write("to first");
    QCOMPARE(first.take().data(), QByteArray("to first"));

    second.sendTo(link, "two");
    receive(2, received);
    link.write("to second");
    QCOMPARE(second.take().data(), QByteArray("to second"));
    QVERIFY(!first.socket.hasPendingDatagrams());
}

void tst_UdpLink::namesEachBlocksSender() {
    Peer first;
    Peer second;
    UdpLink link;
    link.setLocalAddress(QHostAddress::LocalHost);
    QStringList senders;
    connect(&link, &Link::received, &link,
            [&] { senders.append(UdpLink::endpointText(*link.lastSender())); });
    link.open();
    first.sendTo(link, "a");
    QTRY_COMPARE_WITH_TIMEOUT(senders.size(), 1, ioTimeout);
    second.sendTo(link, "b");
    QTRY_COMPARE_WITH_TIMEOUT(senders.size(), 2, ioTimeout);
    QCOMPARE(senders, QStringList({first.address(), second.address()}));
}

void tst_UdpLink::everyAddressTakesBothFamilies_data() {
    QTest::addColumn<QHostAddress>("peerAddress");
    QTest::addColumn<QString>("peerText");
    QTest::newRow("IPv4") << QHostAddress(QHostAddress::LocalHost) << QStringLiteral("127.0.0.1:%1");
    QTest::newRow("IPv6") << QHostAddress(QHostAddress::LocalHostIPv6) << QStringLiteral("[::1]:%1");
}

void tst_UdpLink::everyAddressTakesBothFamilies() {
    QFETCH(QHostAddress, peerAddress);
    QFETCH(QString, peerText);
    QUdpSocket peer;
    if (!peer.bind(peerAddress, 0))
        QSKIP(qPrintable(QStringLiteral("no loopback address here: ") + peer.errorString()));
    const QString sender = peerText.arg(peer.localPort());
    UdpLink link;
    link.setRemote(sender);
    QSignalSpy received(&link, &Link::received);
    link.open();
    peer.writeDatagram("in", peerAddress, link.boundPort());
    QCOMPARE(receive(1, received).value(0).bytes, QByteArray("in"));
    QCOMPARE(UdpLink::endpointText(*link.lastSender()), sender); // as typed, not as a mapped address
    link.write("out");
    QVERIFY(peer.waitForReadyRead(ioTimeout));
    QCOMPARE(peer.receiveDatagram().data(), QByteArray("out"));
}

void tst_UdpLink::stormIsReadInBoundedTurns() {
    Peer peer;
    UdpLink link;
    link.setLocalAddress(QHostAddress::LocalHost);
    int total = 0;
    int atLastTurn = 0;
    int largestTurn = 0;
    connect(&link, &Link::received, &link,
            [&] { largestTurn = std::max(largestTurn, ++total - atLastTurn); });
    QTimer turnMark;
    turnMark.setInterval(0);
    connect(&turnMark, &QTimer::timeout, &link, [&] { atLastTurn = total; });
    link.open();
    constexpr int sent = UdpLink::maxDatagramsPerTurn * 4;
    for (int index = 0; index < sent; ++index)
        peer.sendTo(link, QByteArray::number(index));
    turnMark.start();
    QTRY_COMPARE_WITH_TIMEOUT(total + int(link.kernelDrops().value_or(0)), sent, ioTimeout);
    QVERIFY(link.kernelDrops().has_value());
    // A socket notice and the link's own next-turn timer may fall in one turn of the loop.
    QVERIFY2(largestTurn <= 2 * UdpLink::maxDatagramsPerTurn, qPrintable(QString::number(largestTurn)));
}

void tst_UdpLink::broadcastNeedsItsSetting() {
    QUdpSocket listener;
    QVERIFY(listener.bind(QHostAddress::AnyIPv4, 0));
    const QString target = QStringLiteral("255.255.255.255:%1").arg(listener.localPort());
    UdpLink link;
    link.setRemote(target);
    link.open();
    QVERIFY2(errorOf([&] { link.write("refused"); }).contains(QStringLiteral("255.255.255.255")),
             "a broadcast without the setting must be refused");
    link.close();
    link.setBroadcast(true);
    link.open();
    const QString error = errorOf([&] { link.write("everyone"); });
    if (!error.isEmpty())
        QSKIP(qPrintable(QStringLiteral("this system lets no broadcast out: ") + error));
    if (!listener.waitForReadyRead(2000))
        QSKIP("this system sends broadcasts to no local interface");
    QCOMPARE(listener.receiveDatagram().data(), QByteArray("everyone"));
}

void tst_UdpLink::joinsMulticastGroup() {
    const QHostAddress group(QStringLiteral("239.255.77.77"));
    QUdpSocket probe;
    if (!probe.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::ShareAddress) || !probe.joinMulticastGroup(group))
        QSKIP(qPrintable(QStringLiteral("this system joins no multicast group: ") + probe.errorString()));
    UdpLink link;
    link.setLocalPort(probe.localPort());
    link.setMulticastGroup(group);
    QSignalSpy received(&link, &Link::received);
    link.open();
    QUdpSocket sender;
    if (sender.writeDatagram("group", group, probe.localPort()) < 0)
        QSKIP(qPrintable(QStringLiteral("this system sends to no multicast group: ") + sender.errorString()));
    if (!received.wait(2000))
        QSKIP("this system loops no multicast datagram back");
    QCOMPARE(received.at(0).at(0).value<RxBlock>().bytes, QByteArray("group"));
}

void tst_UdpLink::badAddresses_data() {
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no port") << QStringLiteral("127.0.0.1") << QStringLiteral("Not a valid UDP remote");
    QTest::newRow("port zero") << QStringLiteral("127.0.0.1:0") << QStringLiteral("Not a valid UDP remote");
    QTest::newRow("port too large") << QStringLiteral("host:70000") << QStringLiteral("host:70000");
}

void tst_UdpLink::badAddresses() {
    QFETCH(QString, remote);
    QFETCH(QString, expected);
    UdpLink link;
    link.setRemote(remote);
    const QString error = errorOf([&] { link.open(); });
    QVERIFY2(error.contains(expected), qPrintable(error));
    QCOMPARE(link.state(), Link::State::Failed);
    QCOMPARE(link.stateReason(), error);

    QUdpSocket taken;
    QVERIFY(taken.bind(QHostAddress::LocalHost, 0));
    UdpLink clash;
    clash.setLocalAddress(QHostAddress::LocalHost);
    clash.setLocalPort(taken.localPort());
    const QString bindError = errorOf([&] { clash.open(); });
    QVERIFY2(bindError.contains(QString::number(taken.localPort())), qPrintable(bindError));
    QCOMPARE(clash.state(), Link::State::Failed);
    QVERIFY(!errorOf([&] { clash.setMulticastGroup(QHostAddress::LocalHost); }).isEmpty());
}

void tst_UdpLink::unresolvableRemoteFails() {
    UdpLink link;
    link.setRemote(QStringLiteral("no-such-host.invalid:9000"));
    QSignalSpy states(&link, &Link::stateChanged);
    link.open();
    QCOMPARE(link.state(), Link::State::Opening);
    QTRY_COMPARE_WITH_TIMEOUT(link.state(), Link::State::Failed, ioTimeout);
    QVERIFY2(link.stateReason().contains(QStringLiteral("no-such-host.invalid")),
             qPrintable(link.stateReason()));
    QVERIFY(link.boundPort() == 0);
}

QTEST_MAIN(tst_UdpLink)
#include "tst_UdpLink.moc"
