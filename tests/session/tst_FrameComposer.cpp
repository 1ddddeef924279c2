#include "TempProgramFolder.h"
#include "platform/IniFile.h"
#include "session/FrameComposer.h"

#include <QTest>

using Slots = FrameComposer::SlotIndexes;
Q_DECLARE_METATYPE(Slots)

class tst_FrameComposer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editorTextIsCodePage949WithLinesJoined_data();
    void editorTextIsCodePage949WithLinesJoined();
    void theSlotsFrameThePayload_data();
    void theSlotsFrameThePayload();
    void countersAdvancePerExpansionUntilReset();
    void aSlotOutsideThePickListIsNone_data();
    void aSlotOutsideThePickListIsNone();
    void slotsAreReadAndWrittenAsThePanelKeepsThem_data();
    void slotsAreReadAndWrittenAsThePanelKeepsThem();
    void theTransmitRowStopsAtTheCellLimit();
};

namespace {

constexpr int index(SlotCode code) {
    return static_cast<int>(code);
}

} // namespace

void tst_FrameComposer::editorTextIsCodePage949WithLinesJoined_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain") << QStringLiteral("AT") << QByteArray("AT");
    QTest::newRow("lines joined") << QStringLiteral("AT\n&F\n") << QByteArray("AT&F");
    QTest::newRow("Hangul") << QStringLiteral("한글\nline2") << QByteArray("\xC7\xD1\xB1\xDBline2");
    QTest::newRow("outside Unicode's common table")
        << QStringLiteral("똠햏") << QByteArray("\x8C\x63\xC1\x64");
}

void tst_FrameComposer::editorTextIsCodePage949WithLinesJoined() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(FrameComposer::editorBytes(text), bytes);
}

void tst_FrameComposer::theSlotsFrameThePayload_data() {
    QTest::addColumn<Slots>("slots");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("framed");
    QTest::addColumn<QByteArray>("unframed");
    const Slots dataOnly{index(SlotCode::Data), 0, 0, 0, 0};
    QTest::newRow("data alone") << dataOnly << QStringLiteral("AB") << QByteArray("AB") << QByteArray("AB");
    QTest::newRow("stx data etx") << Slots{index(SlotCode::Stx), index(SlotCode::Data), index(SlotCode::Etx),
                                           0, 0}
                                  << QStringLiteral("AB")
                                  << QByteArray("\x02"
                                                "AB\x03")
                                  << QByteArray("AB");
    QTest::newRow("escapes, then enter")
        << Slots{index(SlotCode::Data), index(SlotCode::Enter), 0, 0, 0} << QStringLiteral("~41{42 43}")
        << QByteArray("ABC\r\n") << QByteArray("ABC");
    QTest::newRow("xor over the payload alone")
        << Slots{index(SlotCode::Stx), index(SlotCode::Data), index(SlotCode::Xor), 0, 0}
        << QStringLiteral("{01 03}") << QByteArray("\x02\x01\x03\x02", 4) << QByteArray("\x01\x03");
    QTest::newRow("no slot at all") << Slots{-1, -1, -1, -1, -1} << QStringLiteral("AB") << QByteArray()
                                    << QByteArray("AB");
}

void tst_FrameComposer::theSlotsFrameThePayload() {
    QFETCH(Slots, slots);
    QFETCH(QString, text);
    QFETCH(QByteArray, framed);
    QFETCH(QByteArray, unframed);
    FrameComposer composer;
    for (int slot = 0; slot < FrameComposer::slotCount; ++slot)
        composer.setSlotIndex(slot, slots[static_cast<size_t>(slot)]);
    const QByteArray payload = composer.expand(text);
    const ComposedFrame frame = composer.framed(payload);
    QCOMPARE(frame.bytes, framed);
    QCOMPARE(frame.cells.size(), framed.size());
    QCOMPARE(composer.unframed(payload).bytes, unframed);
}

void tst_FrameComposer::countersAdvancePerExpansionUntilReset() {
    FrameComposer composer;
    QCOMPARE(composer.expand(QStringLiteral(":c")), QByteArray("00"));
    QCOMPARE(composer.expand(QStringLiteral(":c:c")), QByteArray("0102"));
    QCOMPARE(composer.counters().ShortCount, 3);
    composer.resetCounters();
    QCOMPARE(composer.expand(QStringLiteral(":c")), QByteArray("00"));
}

void tst_FrameComposer::aSlotOutsideThePickListIsNone_data() {
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("kept");
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("last") << int(ProtocolNames.size()) - 1 << int(ProtocolNames.size()) - 1;
    QTest::newRow("past the last") << int(ProtocolNames.size()) << -1;
    QTest::newRow("negative") << -7 << -1;
}

void tst_FrameComposer::aSlotOutsideThePickListIsNone() {
    QFETCH(int, given);
    QFETCH(int, kept);
    FrameComposer composer;
    QVERIFY(composer.setSlotIndex(1, given) == (kept != 0));
    QCOMPARE(composer.slotIndexes()[1], kept);
    QVERIFY(!composer.setSlotIndex(1, given));
}

void tst_FrameComposer::slotsAreReadAndWrittenAsThePanelKeepsThem_data() {
    QTest::addColumn<QList<int>>("stored"); // keys "1" to "5"; a missing key is not written
    QTest::addColumn<Slots>("read");
    QTest::newRow("nothing stored: data in slot 1")
        << QList<int>{} << Slots{index(SlotCode::Data), 0, 0, 0, 0};
    QTest::newRow("as stored") << QList<int>{1, 3, 5, 2, 9} << Slots{1, 3, 5, 2, 9};
    QTest::newRow("a code outside the list") << QList<int>{99, 3, -4, 0, 0} << Slots{-1, 3, -1, 0, 0};
}

void tst_FrameComposer::slotsAreReadAndWrittenAsThePanelKeepsThem() {
    QFETCH(QList<int>, stored);
    QFETCH(Slots, read);
    const TempProgramFolder folder;
    IniFile ini(folder.iniPath());
    for (qsizetype slot = 0; slot < stored.size(); ++slot)
        ini.writeInteger("comport1", QByteArray::number(slot + 1), stored[slot]);
    FrameComposer composer;
    composer.loadSlots(ini, "comport1");
    QCOMPARE(composer.slotIndexes(), read);

    FrameComposer other;
    composer.saveSlots(ini, "comport0");
    other.loadSlots(IniFile(folder.iniPath()), "comport0");
    QCOMPARE(other.slotIndexes(), read);
}

void tst_FrameComposer::theTransmitRowStopsAtTheCellLimit() {
    FrameComposer composer;
    composer.setCellLimit(3);
    const ComposedFrame frame = composer.unframed("ABCDE");
    QCOMPARE(frame.bytes, QByteArray("ABCDE"));
    QCOMPARE(frame.cells.size(), 3);
}

QTEST_GUILESS_MAIN(tst_FrameComposer)
#include "tst_FrameComposer.moc"
