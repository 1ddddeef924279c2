#include "IoTimeout.h"
#include "TempProgramFolder.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "session/PanelSession.h"
#include "session/ResponseClock.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

class tst_PanelSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void holdsOneLinkOfEachKindWithItsQueue();
    void theActiveLinkIsOneOfItsOwn();
    void aBlockGoesRoundTheBusWithItsResponseTime();
};

namespace {

LinkSetup setupIn(const TempProgramFolder& folder) {
    return LinkSetup{ComPortMap(folder.iniPath())};
}

} // namespace

void tst_PanelSession::holdsOneLinkOfEachKindWithItsQueue() {
    const TempProgramFolder folder;
    const PanelSession session(setupIn(folder));
    QCOMPARE(session.links().size(), qsizetype(linkKinds().size()));
    QVERIFY(session.link<SerialLink>());
    QVERIFY(session.link<TcpLink>());
    QSet<const Transmitter*> queues;
    for (const Link* link : session.links()) {
        Transmitter* transmitter = session.transmitter(link);
        QVERIFY(transmitter);
        QCOMPARE(transmitter->link(), link);
        queues.insert(transmitter);
    }
    QCOMPARE(queues.size(), session.links().size());
    QCOMPARE(session.transmitter(nullptr), nullptr);
}

void tst_PanelSession::theActiveLinkIsOneOfItsOwn() {
    const TempProgramFolder folder;
    PanelSession session(setupIn(folder));
    QCOMPARE(session.activeLink(), session.links().constFirst());
    QSignalSpy changed(&session, &PanelSession::activeLinkChanged);
    session.setActiveLink(session.link<TcpLink>());
    session.setActiveLink(session.link<TcpLink>());
    TcpLink stranger;
    session.setActiveLink(&stranger);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(session.activeLink(), session.link<TcpLink>());
    QCOMPARE(session.activeTransmitter(), session.transmitter(session.link<TcpLink>()));
}

// A raw TCP server: what the peer answers to a frame reaches the bus with the link, the read
// time and the response time, measured from the write to the read.
void tst_PanelSession::aBlockGoesRoundTheBusWithItsResponseTime() {
    const TempProgramFolder folder;
    PanelSession session(setupIn(folder));
    TcpLink* tcp = session.link<TcpLink>();
    tcp->setTelnet(false);
    tcp->setWsMode(TcpLink::WsMode::wsServer);
    tcp->setWsPort(0);
    tcp->open();
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, tcp->listeningPort());
    QVERIFY(peer.waitForConnected(ioTimeout));
    QTRY_VERIFY_WITH_TIMEOUT(tcp->isConnected(), ioTimeout);

    QSignalSpy written(&session, &PanelSession::written);
    QList<RxBlock> blocks;
    std::optional<double> responseSeen;
    session.bus().add(RxStage::Views, [&](const RxBlock& block) {
        blocks << block;
        responseSeen = session.response();
    });
    const qint64 before = ReadTime::now().monotonicUs;
    session.transmitter(tcp)->send("ask", Transmitter::Origin::Frame);
    QCOMPARE(written.count(), 1);
    QCOMPARE(written.at(0).at(0).value<const Link*>(), tcp);
    QCOMPARE(written.at(0).at(1).toByteArray(), QByteArray("ask"));
    QVERIFY(peer.waitForReadyRead(ioTimeout));
    QCOMPARE(peer.readAll(), QByteArray("ask"));
    QTest::qWait(30);
    peer.write("answer");
    QTRY_VERIFY_WITH_TIMEOUT(!blocks.isEmpty(), ioTimeout);
    QCOMPARE(blocks.constFirst().bytes, QByteArray("answer"));
    QCOMPARE(blocks.constFirst().link, tcp);
    QVERIFY(blocks.constFirst().time.monotonicUs > before);
    QVERIFY(responseSeen);
    QVERIFY2(*responseSeen >= 25 && *responseSeen < 30000, qPrintable(QString::number(*responseSeen)));

    // The next block answers nothing: the first took the answer.
    blocks.clear();
    peer.write("more");
    QTRY_VERIFY_WITH_TIMEOUT(!blocks.isEmpty(), ioTimeout);
    QVERIFY(!responseSeen);
}

QTEST_GUILESS_MAIN(tst_PanelSession)
#include "tst_PanelSession.moc"
