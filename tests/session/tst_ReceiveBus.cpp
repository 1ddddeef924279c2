#include "platform/PlatformError.h"
#include "session/ReceiveBus.h"

#include <QTest>

class tst_ReceiveBus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stagesComeInTheirOrder();
    void aFailingSinkKeepsNoOneFromTheBlock();
    void sinksMayComeAndGoWhileABlockGoesRound();
    void aSinkGoesWithItsOwner();
};

namespace {

RxBlock block(const char* bytes) {
    return RxBlock{QByteArray(bytes), {}, nullptr};
}

} // namespace

void tst_ReceiveBus::stagesComeInTheirOrder() {
    ReceiveBus bus;
    QStringList seen;
    const auto note = [&seen](const char* name) {
        return [&seen, name](const RxBlock& b) { seen << name + (':' + QString::fromLatin1(b.bytes)); };
    };
    // Added out of order: the stage decides, then the order of adding.
    bus.add(RxStage::Capture, note("capture"));
    bus.add(RxStage::Views, note("view A"));
    bus.add(RxStage::Lamps, note("lamps"));
    bus.add(RxStage::Views, note("view B"));
    bus.add(RxStage::Clock, note("clock"));
    bus.deliver(block("x"));
    QCOMPARE(seen, (QStringList{"lamps:x", "clock:x", "view A:x", "view B:x", "capture:x"}));
}

void tst_ReceiveBus::aFailingSinkKeepsNoOneFromTheBlock() {
    ReceiveBus bus;
    QStringList seen;
    bus.add(RxStage::Views, [&](const RxBlock&) {
        seen << "views";
        throw PlatformError(QStringLiteral("first"));
    });
    bus.add(RxStage::Answers, [&](const RxBlock&) {
        seen << "answers";
        throw PlatformError(QStringLiteral("second"));
    });
    bus.add(RxStage::Capture, [&](const RxBlock&) { seen << "capture"; });
    try {
        bus.deliver(block("x"));
        QFAIL("the failure was swallowed");
    } catch (const PlatformError& error) {
        QCOMPARE(error.text(), QStringLiteral("first"));
    }
    QCOMPARE(seen, (QStringList{"views", "answers", "capture"}));
}

void tst_ReceiveBus::sinksMayComeAndGoWhileABlockGoesRound() {
    ReceiveBus bus;
    QStringList seen;
    int self = 0;
    int later = 0;
    self = bus.add(RxStage::Lamps, [&](const RxBlock& b) {
        seen << "once:" + QString::fromLatin1(b.bytes);
        bus.remove(self);  // its own end, from inside itself
        bus.remove(later); // and one still to come
        bus.add(RxStage::Lamps,
                [&](const RxBlock& next) { seen << "added:" + QString::fromLatin1(next.bytes); });
    });
    later = bus.add(RxStage::Capture, [&](const RxBlock&) { seen << "removed"; });
    bus.deliver(block("1"));
    bus.deliver(block("2"));
    QCOMPARE(seen, (QStringList{"once:1", "added:2"}));
}

void tst_ReceiveBus::aSinkGoesWithItsOwner() {
    int calls = 0;
    {
        ReceiveBus bus;
        auto owner = std::make_unique<QObject>();
        bus.add(RxStage::Views, owner.get(), [&calls](const RxBlock&) { ++calls; });
        bus.deliver(block("1"));
        owner.reset();
        bus.deliver(block("2"));
        QCOMPARE(calls, 1);
        // The other way round: the bus goes first, and the owner outlives it harmlessly.
        owner = std::make_unique<QObject>();
        bus.add(RxStage::Views, owner.get(), [&calls](const RxBlock&) { ++calls; });
        owner.release()->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(calls, 1);
}

QTEST_GUILESS_MAIN(tst_ReceiveBus)
#include "tst_ReceiveBus.moc"
