#include "framing/SilenceGap.h"

#include <QTest>

Q_DECLARE_METATYPE(std::optional<CharacterFormat>)

class tst_SilenceGap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modbusSilence_data();
    void modbusSilence();
};

void tst_SilenceGap::modbusSilence_data() {
    QTest::addColumn<std::optional<CharacterFormat>>("line");
    QTest::addColumn<qint64>("silenceUs");
    using Line = std::optional<CharacterFormat>;
    QTest::newRow("9600 8N1: 3.5 times 10 bits") << Line(CharacterFormat{9600, 8, false, 1}) << qint64(3646);
    QTest::newRow("9600 8E1: 11 bits") << Line(CharacterFormat{9600, 8, true, 1}) << qint64(4010);
    QTest::newRow("9600 8N2: 11 bits") << Line(CharacterFormat{9600, 8, false, 2}) << qint64(4010);
    QTest::newRow("1200 7E1") << Line(CharacterFormat{1200, 7, true, 1}) << qint64(29167);
    QTest::newRow("19200 is still counted") << Line(CharacterFormat{19200, 8, true, 1}) << qint64(2005);
    QTest::newRow("one and a half stop bits") << Line(CharacterFormat{19200, 8, false, 1.5}) << qint64(1914);
    QTest::newRow("above 19200: fixed") << Line(CharacterFormat{38400, 8, true, 1}) << qint64(1750);
    QTest::newRow("115200: fixed") << Line(CharacterFormat{115200, 8, false, 1}) << qint64(1750);
    QTest::newRow("no line (TCP)") << Line() << qint64(1750);
    QTest::newRow("no baud rate") << Line(CharacterFormat{0, 8, false, 1}) << qint64(1750);
}

void tst_SilenceGap::modbusSilence() {
    QFETCH(std::optional<CharacterFormat>, line);
    QFETCH(qint64, silenceUs);
    QCOMPARE(modbusSilenceUs(line), silenceUs);
}

QTEST_GUILESS_MAIN(tst_SilenceGap)
#include "tst_SilenceGap.moc"
