#include "monitor/ResponseClock.h"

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
    clock.sent(&serial);
    if (otherLinkReceives)
        QVERIFY(!clock.received(&socket)); // and it takes nothing from the serial link's answer
    if (forgotten)
        clock.forget(&serial);
    clock.forget(&socket); // another link's news changes nothing
    const std::optional<double> response = clock.received(&serial);
    QCOMPARE(response.has_value(), answered);
    if (response)
        QVERIFY(*response >= 0);
    QVERIFY(!clock.received(&serial)); // the first block took the answer
}

QTEST_GUILESS_MAIN(tst_ResponseClock)
#include "tst_ResponseClock.moc"
