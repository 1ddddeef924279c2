#include "monitor/LinkStateText.h"

#include <QTest>

using Kind = LinkState::Kind;
using Failure = LinkState::Failure;

Q_DECLARE_METATYPE(LinkState)

class tst_LinkStateText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wordsOfEveryState_data();
    void wordsOfEveryState();
};

void tst_LinkStateText::wordsOfEveryState_data() {
    QTest::addColumn<LinkState>("state");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("sentence");
    const QString dev = QStringLiteral("/dev/ttyUSB0");
    const QString at = QStringLiteral("10.0.0.5:502");
    const QString all = QStringLiteral("0.0.0.0:2323");
    const QString peer = QStringLiteral("127.0.0.1:40000");
    QTest::newRow("no port") << LinkState(Kind::NoPort) << QStringList{"포트 없음"} << "포트 없음";
    QTest::newRow("open") << LinkState(Kind::SerialOpen, "COM5", dev) << QStringList{"COM5", "열림"}
                          << "COM5 열림: /dev/ttyUSB0";
    QTest::newRow("closed") << LinkState(Kind::SerialClosed, "COM5", dev) << QStringList{"COM5", "닫힘"}
                            << "COM5 닫힘: /dev/ttyUSB0";
    QTest::newRow("open failed") << LinkState(Kind::SerialOpenFailed, "COM5", "busy")
                                 << QStringList{"COM5", "열기 실패"} << "COM5 열기 실패: busy";
    QTest::newRow("gone") << LinkState(Kind::DeviceGone, "COM5", dev) << QStringList{"COM5", "장치 없어짐"}
                          << "COM5 장치 없어짐: /dev/ttyUSB0";
    QTest::newRow("waiting") << LinkState(Kind::DeviceWaiting, "COM5", dev)
                             << QStringList{"COM5", "장치 기다리는 중"}
                             << "COM5 장치 없어짐, 돌아오기를 기다림: /dev/ttyUSB0";
    QTest::newRow("reopened") << LinkState(Kind::DeviceReopened, "COM5", dev)
                              << QStringList{"COM5", "다시 열림"} << "COM5 다시 열림: /dev/ttyUSB0";
    QTest::newRow("remote connecting")
        << LinkState(Kind::RemoteConnecting, "COM9", "rfc2217://lab:3001") << QStringList{"COM9", "연결 중…"}
        << "COM9: rfc2217://lab:3001에 연결 중…";
    QTest::newRow("remote open") << LinkState(Kind::RemoteOpen, "COM9", "lab:3001")
                                 << QStringList{"COM9", "연결됨"} << "COM9: lab:3001에 연결됨";
    QTest::newRow("TCP chosen") << LinkState(Kind::SocketIdle) << QStringList{} << "Client mode";
    QTest::newRow("client mode") << LinkState(Kind::ClientMode) << QStringList{"Client mode"}
                                 << "Client mode";
    QTest::newRow("connecting") << LinkState(Kind::Connecting, at) << QStringList{"연결 중…", "누르면 취소"}
                                << "10.0.0.5:502에 연결 중… Connect를 누르면 취소";
    QTest::newRow("connected") << LinkState(Kind::Connected, at) << QStringList{"연결됨", at}
                               << "10.0.0.5:502에 연결됨";
    QTest::newRow("refused") << LinkState(Kind::ConnectFailed, at, "Connection refused", Failure::Refused)
                             << QStringList{at, "연결 거부됨"} << "10.0.0.5:502 connect failed: 연결 거부됨";
    QTest::newRow("host not found") << LinkState(Kind::ConnectFailed, "nohost", {}, Failure::HostNotFound)
                                    << QStringList{"nohost", "호스트 없음"}
                                    << "nohost connect failed: 호스트 없음";
    QTest::newRow("no answer") << LinkState(Kind::ConnectFailed, at, {}, Failure::NoAnswer, 10)
                               << QStringList{at, "10초간 응답 없음"}
                               << "10.0.0.5:502 connect failed: 10초간 응답 없음";
    QTest::newRow("invalid") << LinkState(Kind::ConnectFailed, "127.0.0.1:abc", "Not a valid address",
                                          Failure::InvalidAddress)
                             << QStringList{"127.0.0.1:abc", "잘못된 주소"}
                             << "127.0.0.1:abc connect failed: 잘못된 주소";
    QTest::newRow("empty address") << LinkState(Kind::ConnectFailed, {}, {}, Failure::InvalidAddress)
                                   << QStringList{"(빈 주소)", "잘못된 주소"}
                                   << "(빈 주소) connect failed: 잘못된 주소";
    QTest::newRow("other failure") << LinkState(Kind::ConnectFailed, at, "Network unreachable")
                                   << QStringList{at, "connect failed"}
                                   << "10.0.0.5:502 connect failed: Network unreachable";
    QTest::newRow("peer closed") << LinkState(Kind::PeerClosed, at) << QStringList{at, "상대가 끊음"}
                                 << "10.0.0.5:502: 상대가 연결을 끊음";
    QTest::newRow("reconnecting") << LinkState(Kind::Reconnecting, at, {}, Failure::Other, 4)
                                  << QStringList{at, "4초 후 다시 접속"} << "10.0.0.5:502: 4초 후 다시 접속";
    QTest::newRow("server mode") << LinkState(Kind::ServerMode) << QStringList{"Server mode"}
                                 << "Server mode";
    QTest::newRow("listening") << LinkState(Kind::Listening, all) << QStringList{"Server mode", all}
                               << "0.0.0.0:2323에서 대기 중";
    QTest::newRow("client attached") << LinkState(Kind::ClientAttached, all, peer)
                                     << QStringList{"클라이언트 접속", peer}
                                     << "127.0.0.1:40000 접속함 (0.0.0.0:2323에서 대기)";
    QTest::newRow("client left") << LinkState(Kind::ClientLeft, all, peer)
                                 << QStringList{"클라이언트 나감", peer}
                                 << "127.0.0.1:40000 나감, 0.0.0.0:2323에서 대기 중";
    QTest::newRow("udp looking up") << LinkState(Kind::UdpOpening, "lab:9000")
                                    << QStringList{"UDP 주소 찾는 중", "lab:9000"} << "UDP: lab:9000 찾는 중";
    QTest::newRow("udp to a remote") << LinkState(Kind::UdpOpen, all, at) << QStringList{all, "→ " + at}
                                     << "UDP 0.0.0.0:2323에서 받음, 10.0.0.5:502에게 보냄";
    QTest::newRow("udp answering") << LinkState(Kind::UdpOpen, all) << QStringList{all, "→ 마지막 송신자"}
                                   << "UDP 0.0.0.0:2323에서 받음, 마지막 송신자에게 보냄";
    QTest::newRow("udp failed") << LinkState(Kind::UdpFailed, {}, "port taken")
                                << QStringList{"UDP 실패", "port taken"} << "UDP 열기 실패: port taken";
}

void tst_LinkStateText::wordsOfEveryState() {
    QFETCH(LinkState, state);
    QFETCH(QStringList, lines);
    QFETCH(QString, sentence);
    const LinkStateText text(state);
    QCOMPARE(text.lines(), lines);
    QCOMPARE(text.sentence(), sentence);
}

QTEST_GUILESS_MAIN(tst_LinkStateText)
#include "tst_LinkStateText.moc"
