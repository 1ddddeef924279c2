#include "links/ComPortOption.h"
#include "links/TelnetCodec.h"

#include <QTest>

// Telnet bytes: IAC 255, WILL 251, WONT 252, DO 253, DONT 254, SB 250, SE 240.
namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (const int value : values)
        result.append(static_cast<char>(value));
    return result;
}

const QByteArray doBinary = bytes({255, 253, 0});
const QByteArray willBinary = bytes({255, 251, 0});
const QByteArray willComPort = bytes({255, 251, 44});
const QByteArray doComPort = bytes({255, 253, 44});

QByteArray comPortSubnegotiation(const QByteArray& body) {
    return bytes({255, 250, 44}) + body + bytes({255, 240});
}

} // namespace

class tst_TelnetCodec : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodesReceivedBytes_data();
    void decodesReceivedBytes();
    void negotiatesOptions_data();
    void negotiatesOptions();
    void encodesSentBytes_data();
    void encodesSentBytes();
    void binaryTransmissionLiftsTheCrRuleOnly();
    void refusedCompressionBreaksTheStream();
    void overlongSubnegotiationIsDroppedWhole_data();
    void overlongSubnegotiationIsDroppedWhole();
    void comPortClientOpensTheNegotiation();
    void comPortClientIsByteExact();
    void comPortRequestsWaitForTheServer_data();
    void comPortRequestsWaitForTheServer();
    void comPortSubnegotiationsReachTheMachine();
    void overlongComPortSubnegotiationIsAFault();
};

void tst_TelnetCodec::decodesReceivedBytes_data() {
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("plain") << QByteArrayList{"abc"} << QByteArray("abc");
    QTest::newRow("doubled IAC") << QByteArrayList{bytes({'a', 255, 255, 'b'})} << bytes({'a', 255, 'b'});
    QTest::newRow("CR NUL") << QByteArrayList{QByteArray("a\r\0b", 4)} << QByteArray("a\rb");
    QTest::newRow("CR LF stays") << QByteArrayList{"a\r\nb"} << QByteArray("a\r\nb");
    QTest::newRow("NUL elsewhere stays") << QByteArrayList{QByteArray("\0a\0", 3)} << QByteArray("\0a\0", 3);
    QTest::newRow("CR NUL NUL") << QByteArrayList{QByteArray("\r\0\0", 3)} << QByteArray("\r\0", 2);
    QTest::newRow("CR and NUL in two chunks")
        << QByteArrayList{"a\r", QByteArray("\0b", 2)} << QByteArray("a\rb");
    QTest::newRow("CR ending the stream") << QByteArrayList{"a\r"} << QByteArray("a\r");
    QTest::newRow("command between CR and NUL")
        << QByteArrayList{bytes({'\r', 255, 241, 0, 'x'})} << QByteArray("\rx");
    QTest::newRow("simple commands removed")
        << QByteArrayList{bytes({'a', 255, 241, 'b', 255, 249, 255, 246, 'c'})} << QByteArray("abc");
    QTest::newRow("subnegotiation removed")
        << QByteArrayList{bytes({'a', 255, 250, 31, 0, 80, 255, 255, 0, 24, 255, 240, 'b'})}
        << QByteArray("ab");
    QTest::newRow("command split over chunks")
        << QByteArrayList{bytes({'a', 255}), bytes({241, 'b', 255}), bytes({255, 'c'})}
        << bytes({'a', 'b', 255, 'c'});
    QTest::newRow("subnegotiation split after IAC")
        << QByteArrayList{bytes({'a', 255}), bytes({250, 31, 0, 80, 255}), bytes({240, 'b'})}
        << QByteArray("ab");
    QTest::newRow("command ends a subnegotiation")
        << QByteArrayList{bytes({'a', 255, 250, 31, 0, 255, 241, 'b', 255, 250, 24, 1, 255, 240, 'c'})}
        << QByteArray("abc");
    QTest::newRow("IAC IAC in a subnegotiation")
        << QByteArrayList{bytes({255, 250, 24, 255}), bytes({255, 'x', 255, 240, 'y'})} << QByteArray("y");
}

void tst_TelnetCodec::decodesReceivedBytes() {
    QFETCH(QByteArrayList, chunks);
    QFETCH(QByteArray, expected);

    TelnetCodec codec;
    QByteArray data;
    for (const QByteArray& chunk : chunks)
        data += codec.receive(chunk);

    QCOMPARE(data, expected);
    QCOMPARE(codec.takeOutgoing(), QByteArray()); // nothing here asks for an answer
}

void tst_TelnetCodec::negotiatesOptions_data() {
    QTest::addColumn<QByteArray>("fromPeer");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("sendsBinary");
    QTest::addColumn<bool>("receivesBinary");
    QTest::newRow("do binary") << doBinary << willBinary << true << false;
    QTest::newRow("will binary") << willBinary << doBinary << false << true;
    QTest::newRow("binary asked again") << doBinary + doBinary << willBinary << true << false;
    QTest::newRow("binary on and off")
        << doBinary + bytes({255, 254, 0}) << willBinary + bytes({255, 252, 0}) << false << false;
    QTest::newRow("do echo refused") << bytes({255, 253, 1}) << bytes({255, 252, 1}) << false << false;
    QTest::newRow("will echo accepted") << bytes({255, 251, 1}) << bytes({255, 253, 1}) << false << false;
    QTest::newRow("do sga") << bytes({255, 253, 3}) << bytes({255, 251, 3}) << false << false;
    QTest::newRow("will sga") << bytes({255, 251, 3}) << bytes({255, 253, 3}) << false << false;
    QTest::newRow("terminal type") << bytes({255, 253, 24, 255, 250, 24, 1, 255, 240})
                                   << bytes(
                                          {255, 251, 24, 255, 250, 24, 0, 'V', 'T', '1', '0', '0', 255, 240})
                                   << false << false;
    QTest::newRow("terminal type asked without agreement")
        << bytes({255, 250, 24, 1, 255, 240}) << QByteArray() << false << false;
    QTest::newRow("peer's terminal type not wanted")
        << bytes({255, 251, 24}) << bytes({255, 254, 24}) << false << false;
    QTest::newRow("unknown option refused")
        << bytes({255, 253, 31, 255, 251, 200}) << bytes({255, 252, 31, 255, 254, 200}) << false << false;
}

void tst_TelnetCodec::negotiatesOptions() {
    QFETCH(QByteArray, fromPeer);
    QFETCH(QByteArray, answer);
    QFETCH(bool, sendsBinary);
    QFETCH(bool, receivesBinary);

    TelnetCodec codec;
    QCOMPARE(codec.receive(fromPeer), QByteArray());

    QCOMPARE(codec.takeOutgoing(), answer);
    QCOMPARE(codec.sendsBinary(), sendsBinary);
    QCOMPARE(codec.receivesBinary(), receivesBinary);
    QCOMPARE(codec.takeOutgoing(), QByteArray()); // handed over once
}

void tst_TelnetCodec::encodesSentBytes_data() {
    // Each entry of writes is one send(); beforeFlush is the wire up to then, wire all of it after flush().
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QByteArray>("beforeFlush");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("plain") << QByteArrayList{"abc"} << QByteArray("abc") << QByteArray("abc");
    QTest::newRow("IAC doubled") << QByteArrayList{bytes({'a', 255, 'b'})} << bytes({'a', 255, 255, 'b'})
                                 << bytes({'a', 255, 255, 'b'});
    QTest::newRow("lone CR gets NUL")
        << QByteArrayList{"a\rb"} << QByteArray("a\r\0b", 4) << QByteArray("a\r\0b", 4);
    QTest::newRow("CR LF untouched") << QByteArrayList{"a\r\nb"} << QByteArray("a\r\nb")
                                     << QByteArray("a\r\nb");
    QTest::newRow("CR CR LF") << QByteArrayList{"\r\r\n"} << QByteArray("\r\0\r\n", 4)
                              << QByteArray("\r\0\r\n", 4);
    QTest::newRow("CR before IAC") << QByteArrayList{bytes({'\r', 255})} << bytes({'\r', 0, 255, 255})
                                   << bytes({'\r', 0, 255, 255});
    QTest::newRow("trailing CR waits for flush")
        << QByteArrayList{"a\r"} << QByteArray("a") << QByteArray("a\r\0", 3);
    QTest::newRow("trailing CR then LF")
        << QByteArrayList{"a\r", "\nb"} << QByteArray("a\r\nb") << QByteArray("a\r\nb");
    QTest::newRow("trailing CR then other")
        << QByteArrayList{"a\r", "b"} << QByteArray("a\r\0b", 4) << QByteArray("a\r\0b", 4);
    QTest::newRow("empty write keeps CR waiting")
        << QByteArrayList{"a\r", "", "\n"} << QByteArray("a\r\n") << QByteArray("a\r\n");
    QTest::newRow("CR alone twice") << QByteArrayList{"\r", "\r"} << QByteArray("\r\0", 2)
                                    << QByteArray("\r\0\r\0", 4);
}

void tst_TelnetCodec::encodesSentBytes() {
    QFETCH(QByteArrayList, writes);
    QFETCH(QByteArray, beforeFlush);
    QFETCH(QByteArray, wire);

    TelnetCodec codec;
    for (const QByteArray& write : writes)
        codec.send(write);
    QByteArray sent = codec.takeOutgoing();
    QCOMPARE(sent, beforeFlush);
    QCOMPARE(codec.hasPendingCr(), beforeFlush != wire);
    codec.flush();
    sent += codec.takeOutgoing();

    QCOMPARE(sent, wire);
    QVERIFY(!codec.hasPendingCr());
}

void tst_TelnetCodec::binaryTransmissionLiftsTheCrRuleOnly() {
    TelnetCodec codec;
    QCOMPARE(codec.receive(doBinary + willBinary), QByteArray());
    QCOMPARE(codec.takeOutgoing(), willBinary + doBinary);

    // Both directions: CR travels alone, a received NUL after CR is data, IAC is still doubled.
    codec.send(bytes({'a', '\r', 255}));
    codec.send("\r");
    QVERIFY(!codec.hasPendingCr());
    QCOMPARE(codec.takeOutgoing(), bytes({'a', '\r', 255, 255, '\r'}));
    QCOMPARE(codec.receive(bytes({'b', '\r', 0, 255, 255, 255, 241})), bytes({'b', '\r', 0, 255}));

    // The peer takes binary back in one direction only.
    QCOMPARE(codec.receive(bytes({255, 252, 0})), QByteArray());
    QCOMPARE(codec.takeOutgoing(), bytes({255, 254, 0}));
    QVERIFY(codec.sendsBinary());
    QVERIFY(!codec.receivesBinary());
    QCOMPARE(codec.receive(QByteArray("c\r\0", 3)), QByteArray("c\r"));
    codec.send("d\re");
    QCOMPARE(codec.takeOutgoing(), QByteArray("d\re"));
}

void tst_TelnetCodec::refusedCompressionBreaksTheStream() {
    TelnetCodec codec;
    // IAC SB COMPRESS2 IAC SE: the peer starts compressing without asking.
    const QByteArray data = codec.receive(bytes({'o', 'k', 255, 250, 86, 255, 240, 'x', 'y', 'z'}));

    QCOMPARE(data, QByteArray("ok"));
    QVERIFY(codec.isBroken());
    QCOMPARE(codec.receive("more"), QByteArray());
}

void tst_TelnetCodec::overlongSubnegotiationIsDroppedWhole_data() {
    QTest::addColumn<qsizetype>("bodySize");
    QTest::addColumn<int>("chunkSize");
    QTest::addColumn<bool>("dropped");
    constexpr qsizetype bound = TelnetCodec::maxSubnegotiationSize;
    QTest::newRow("at the bound") << bound << 100000 << false;
    QTest::newRow("one past the bound") << bound + 1 << 100000 << true;
    QTest::newRow("beyond libtelnet's own limit") << qsizetype(20000) << 100000 << true;
    QTest::newRow("beyond, in small chunks") << qsizetype(20000) << 7 << true;
    QTest::newRow("beyond, byte by byte") << bound + 10 << 1 << true;
}

// A terminal-type request with an endless body: nothing of it comes out as data, it gets no
// answer, and the stream goes on after its IAC SE.
void tst_TelnetCodec::overlongSubnegotiationIsDroppedWhole() {
    QFETCH(qsizetype, bodySize);
    QFETCH(int, chunkSize);
    QFETCH(bool, dropped);
    // The body: SEND, the filler, an escaped 255 and "INJECTED", bodySize bytes in all.
    const QByteArray body = bytes({1}) + QByteArray(bodySize - 10, 'A') + bytes({255, 255}) + "INJECTED";
    const QByteArray wire =
        "hello" + bytes({255, 253, 24, 255, 250, 24}) + body + bytes({255, 240}) + "world";
    TelnetCodec codec;
    QByteArray data;
    for (qsizetype at = 0; at < wire.size(); at += chunkSize)
        data +=
            codec.receive(QByteArrayView(wire).sliced(at, std::min<qsizetype>(chunkSize, wire.size() - at)));

    QCOMPARE(data, QByteArray("helloworld"));
    QCOMPARE(codec.takeDroppedSubnegotiation(), dropped ? std::optional<int>(24) : std::nullopt);
    QCOMPARE(codec.takeDroppedSubnegotiation(), std::nullopt); // said once
    // A dropped request gets no answer; agreeing to report the terminal type is all.
    const QByteArray report = bytes({255, 250, 24, 0, 'V', 'T', '1', '0', '0', 255, 240});
    QCOMPARE(codec.takeOutgoing(), bytes({255, 251, 24}) + (dropped ? QByteArray() : report));
    QCOMPARE(codec.receive("more"), QByteArray("more"));
}

void tst_TelnetCodec::comPortClientOpensTheNegotiation() {
    TelnetCodec codec(TelnetCodec::Role::ComPortClient);
    QCOMPARE(codec.takeOutgoing(), willBinary + doBinary + willComPort);
    QCOMPARE(codec.comPort()->agreement(), ComPortOption::Agreement::Pending);
    QCOMPARE(TelnetCodec().comPort(), nullptr);

    // As ser2net answers: echo and terminal type are not for a serial line.
    QCOMPARE(codec.receive(bytes({255, 251, 1, 255, 253, 24, 255, 251, 3})), QByteArray());
    QCOMPARE(codec.takeOutgoing(), bytes({255, 254, 1, 255, 252, 24, 255, 253, 3}));
}

void tst_TelnetCodec::comPortClientIsByteExact() {
    TelnetCodec codec(TelnetCodec::Role::ComPortClient);
    (void)codec.takeOutgoing();
    QCOMPARE(codec.receive(doBinary + willBinary + doComPort), QByteArray());
    QCOMPARE(codec.takeOutgoing(), QByteArray()); // each answers our own request
    QVERIFY(codec.sendsBinary());
    QVERIFY(codec.receivesBinary());

    QByteArray all;
    for (int value = 0; value < 256; ++value)
        all.append(static_cast<char>(value));
    codec.send(all);
    QVERIFY(!codec.hasPendingCr());
    QByteArray escaped = all;
    escaped.append(static_cast<char>(255));
    QCOMPARE(codec.takeOutgoing(), escaped);
    QCOMPARE(codec.receive(escaped), all);
}

void tst_TelnetCodec::comPortRequestsWaitForTheServer_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("agreement");
    // 65535 has two 255s in its four bytes, doubled in the subnegotiation.
    QTest::newRow("agreed") << doComPort << comPortSubnegotiation(bytes({1, 0, 0, 255, 255, 255, 255}))
                            << static_cast<int>(ComPortOption::Agreement::Agreed);
    QTest::newRow("refused") << bytes({255, 254, 44}) << QByteArray()
                             << static_cast<int>(ComPortOption::Agreement::Refused);
    QTest::newRow("agreed, then withdrawn")
        << doComPort + bytes({255, 254, 44})
        << comPortSubnegotiation(bytes({1, 0, 0, 255, 255, 255, 255})) + bytes({255, 252, 44})
        << static_cast<int>(ComPortOption::Agreement::Refused);
}

void tst_TelnetCodec::comPortRequestsWaitForTheServer() {
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, sent);
    QFETCH(int, agreement);

    TelnetCodec codec(TelnetCodec::Role::ComPortClient);
    (void)codec.takeOutgoing();
    codec.comPort()->setBaudRate(65535);
    QCOMPARE(codec.takeOutgoing(), QByteArray());
    QCOMPARE(codec.receive(answer), QByteArray());

    QCOMPARE(codec.takeOutgoing(), sent);
    QCOMPARE(static_cast<int>(codec.comPort()->agreement()), agreement);
}

void tst_TelnetCodec::comPortSubnegotiationsReachTheMachine() {
    TelnetCodec codec(TelnetCodec::Role::ComPortClient);
    QCOMPARE(codec.receive(doComPort), QByteArray());
    codec.comPort()->setBaudRate(65535);
    codec.send("x");
    codec.comPort()->setDtr(true);
    QCOMPARE(codec.takeOutgoing(), willBinary + doBinary + willComPort +
                                       comPortSubnegotiation(bytes({1, 0, 0, 255, 255, 255, 255})) + "x" +
                                       comPortSubnegotiation(bytes({5, 8})));

    const QByteArray wire = "a" + comPortSubnegotiation(bytes({101, 0, 0, 255, 255, 255, 255})) + "b" +
                            comPortSubnegotiation(bytes({107, 0x30})) +
                            comPortSubnegotiation(bytes({105, 9})) + "c";
    QByteArray data;
    for (const char byte : wire) // split anywhere, a subnegotiation still arrives whole
        data += codec.receive(QByteArrayView(&byte, 1));

    QCOMPARE(data, QByteArray("abc"));
    const auto news = codec.comPort()->takeNews();
    QCOMPARE(news.answers.size(), 2);
    QCOMPARE(news.answers[0].value, 65535u);
    QVERIFY(!news.answers[0].refused());
    QVERIFY(news.answers[1].refused());
    QCOMPARE(news.modemState, quint8(0x30));
}

void tst_TelnetCodec::overlongComPortSubnegotiationIsAFault() {
    TelnetCodec codec(TelnetCodec::Role::ComPortClient);
    const QByteArray body = bytes({107}) + QByteArray(1 << 20, '\x10');
    QCOMPARE(codec.receive(doComPort + "a" + comPortSubnegotiation(body) + "b"), QByteArray("ab"));

    const auto news = codec.comPort()->takeNews();
    QCOMPARE(news.faults.size(), 1);
    QCOMPARE(news.faults.front().fault, ComPortOption::Fault::Oversized);
    QCOMPARE(news.faults.front().first, body.first(ComPortOption::faultSampleSize));
    QCOMPARE(news.notifications, 0u);
    QCOMPARE(codec.takeDroppedSubnegotiation(), 44);
}

QTEST_GUILESS_MAIN(tst_TelnetCodec)
#include "tst_TelnetCodec.moc"
