#include "session/ResponseClock.h"

#include <QTest>

class tst_ResponseClock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void belongsToTheLinkThatSent_data();
    void belongsToTheLinkThatSent();
};

void tst_ResponseClock::belongsToTheLinkThatSent_data() {
    QTest::addColumn<bool>("otherLinkReceives");
    QTest::addColumn<bool>("forgotten");
    QTest::addColumn<bool>("answered");
    QTest::newRow("same link") << false << false << true;
    QTest::newRow("a block on the other link first") << true << false << true;
    QTest::newRow("the link took a new peer") << false << true << false;
}

void tst_ResponseClock::belongsToTheLinkThatSent() {
    QFETCH(bool, otherLinkReceives);
    QFETCH(bool, forgotten);
    QFETCH(bool, answered);
    const QObject serial;
    const QObject socket;
    ResponseClock clock;
    clock.sent(&serial, 1'000'000);
    if (otherLinkReceives)
        QVERIFY(!clock.received(&socket, 1'000'500)); // and it takes nothing from the serial link's answer
    if (forgotten)
        clock.forget(&serial);
    clock.forget(&socket); // another link's news changes nothing
    const std::optional<double> response = clock.received(&serial, 1'012'345);
    QCOMPARE(response.has_value(), answered);
    if (response)
        QCOMPARE(*response, 12.345);              // from the write to the read, not to the hand-over
    QVERIFY(!clock.received(&serial, 1'020'000)); // the first block took the answer
}

QTEST_GUILESS_MAIN(tst_ResponseClock)
#include "tst_ResponseClock.moc"
