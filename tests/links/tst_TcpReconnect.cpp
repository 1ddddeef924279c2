#include "links/TcpLink.h"
#include "links/TcpReconnect.h"

#include <QSignalSpy>
#include <QTest>

class tst_TcpReconnect : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pauseGrowsToItsCap();
    void offAsksForNothing();
};

void tst_TcpReconnect::pauseGrowsToItsCap() {
    TcpLink port;
    TcpReconnect reconnect(&port);
    reconnect.setEnabled(true);
    QSignalSpy waits(&reconnect, &TcpReconnect::waiting);
    Q_EMIT port.peerClosed();
    for (int attempt = 0; attempt < 6; ++attempt)
        reconnect.attemptFailed();
    QList<int> pauses;
    for (const QList<QVariant>& wait : waits)
        pauses.append(wait.constFirst().toInt());
    QCOMPARE(pauses, QList<int>({1000, 2000, 4000, 8000, 16000, 30000, 30000}));
    QVERIFY(reconnect.isWaiting());
    // A connection that holds starts the pauses over.
    Q_EMIT port.openChanged(true);
    QVERIFY(!reconnect.isWaiting());
    QCOMPARE(reconnect.pauseMs(), TcpReconnect::FirstPauseMs);
}

void tst_TcpReconnect::offAsksForNothing() {
    TcpLink port;
    TcpReconnect reconnect(&port);
    QVERIFY(!reconnect.isEnabled());
    QSignalSpy waits(&reconnect, &TcpReconnect::waiting);
    Q_EMIT port.peerClosed();
    reconnect.attemptFailed();
    QVERIFY(waits.isEmpty());
    QVERIFY(!reconnect.isWaiting());

    reconnect.setEnabled(true);
    Q_EMIT port.peerClosed();
    QVERIFY(reconnect.isWaiting());
    reconnect.setEnabled(false);
    QVERIFY(!reconnect.isWaiting());
}

QTEST_GUILESS_MAIN(tst_TcpReconnect)
#include "tst_TcpReconnect.moc"
