#include "framing/FramingSettings.h"

#include <QMap>
#include <QTest>

using Keys = QMap<QByteArray, QByteArray>;

namespace {

FramingSettings readKeys(const Keys& keys) {
    return readFramingSettings([&](const QByteArray& key) { return keys.value(key); });
}

Keys written(const FramingSettings& settings) {
    Keys keys;
    for (const auto& [key, value] : framingIniEntries(settings))
        keys.insert(key, value);
    return keys;
}

FramingSettings modbusAscii() {
    FramingSettings settings;
    settings.mode = FramingMode::StartEndDelimiters;
    settings.startText = "{3A}";
    settings.endText = "^M^J";
    settings.timeoutUs = 1'000'000;
    settings.limit = 513;
    settings.decoder = "modbus-ascii";
    return settings;
}

FramingSettings lengthField() {
    FramingSettings settings;
    settings.mode = FramingMode::LengthField;
    settings.length = {3, 2, false, LengthField::Counts::WholeFrame, -2};
    return settings;
}

FramingSettings rtuAt(qint64 gapUs) {
    FramingSettings settings;
    settings.mode = FramingMode::Gap;
    settings.gapUs = gapUs;
    settings.decoder = "modbus-rtu";
    return settings;
}

} // namespace

Q_DECLARE_METATYPE(FramingSettings)

class tst_FramingSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaults();
    void roundTrip_data();
    void roundTrip();
    void handEdited_data();
    void handEdited();
    void keys();
};

void tst_FramingSettings::defaults() {
    const FramingSettings settings = readKeys({});
    QCOMPARE(settings, FramingSettings());
    QCOMPARE(settings.mode, FramingMode::Off);
    QCOMPARE(settings.gapUs, std::nullopt);
    QCOMPARE(settings.endText, "^M^J");
    QCOMPARE(settings.limit, 4096);
}

void tst_FramingSettings::roundTrip_data() {
    QTest::addColumn<FramingSettings>("settings");
    QTest::newRow("defaults") << FramingSettings();
    QTest::newRow("Modbus ASCII") << modbusAscii();
    QTest::newRow("length field") << lengthField();
    QTest::newRow("gap of a fraction of a millisecond") << rtuAt(1750);
    QTest::newRow("gap of whole seconds") << rtuAt(2'000'000);
    FramingSettings slots;
    slots.mode = FramingMode::ProtocolSlots;
    QTest::newRow("protocol slots") << slots;
}

void tst_FramingSettings::roundTrip() {
    QFETCH(FramingSettings, settings);
    QCOMPARE(readKeys(written(settings)), settings);
}

// What a hand-edited section may hold.
void tst_FramingSettings::handEdited_data() {
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<FramingSettings>("settings");
    QTest::newRow("words in any case, blanks around")
        << Keys{{"Rx framing", " Gap "}, {"Rx frame gap", "1.75"}, {"Rx decoder", "Modbus-RTU"}}
        << rtuAt(1750);
    QTest::newRow("auto gap") << Keys{{"Rx framing", "gap"},
                                      {"Rx frame gap", "AUTO"},
                                      {"Rx decoder", "modbus-rtu"}}
                              << [] {
                                     FramingSettings settings = rtuAt(0);
                                     settings.gapUs.reset();
                                     return settings;
                                 }();
    QTest::newRow("unknown words keep the defaults") << Keys{{"Rx framing", "magic"},
                                                             {"Rx decoder", "dnp3"},
                                                             {"Rx length order", "middle"},
                                                             {"Rx length counts", "all"}}
                                                     << FramingSettings();
    QTest::newRow("numbers out of range keep the defaults") << Keys{{"Rx frame gap", "0"},
                                                                    {"Rx frame limit", "0"},
                                                                    {"Rx length size", "3"},
                                                                    {"Rx length offset", "-1"},
                                                                    {"Rx frame timeout", "-5"}}
                                                            << FramingSettings();
    QTest::newRow("the largest limit") << Keys{{"Rx frame limit", "1048576"}} << [] {
        FramingSettings settings;
        settings.limit = maxFrameLimit;
        return settings;
    }();
    QTest::newRow("beyond the largest limit") << Keys{{"Rx frame limit", "1048577"}} << FramingSettings();
    QTest::newRow("a gap of more than a minute") << Keys{{"Rx frame gap", "60001"}} << FramingSettings();
    QTest::newRow("not a number") << Keys{{"Rx frame gap", "nan"}, {"Rx frame limit", "12k"}}
                                  << FramingSettings();
}

void tst_FramingSettings::handEdited() {
    QFETCH(Keys, keys);
    QFETCH(FramingSettings, settings);
    QCOMPARE(readKeys(keys), settings);
}

// The README names these keys; a rename must show here.
void tst_FramingSettings::keys() {
    const QList<QByteArray> expected{"Rx framing",       "Rx frame gap",     "Rx frame start",
                                     "Rx frame end",     "Rx length offset", "Rx length size",
                                     "Rx length order",  "Rx length counts", "Rx length extra",
                                     "Rx frame timeout", "Rx frame limit",   "Rx decoder"};
    QCOMPARE(written(FramingSettings()).keys().size(), expected.size());
    for (const QByteArray& key : expected)
        QVERIFY2(written(FramingSettings()).contains(key), key.constData());
    QCOMPARE(written(modbusAscii()).value("Rx frame start"), "{3A}");
    QCOMPARE(written(rtuAt(1750)).value("Rx frame gap"), "1.75");
    QCOMPARE(written(FramingSettings()).value("Rx frame gap"), "auto");
}

QTEST_GUILESS_MAIN(tst_FramingSettings)
#include "tst_FramingSettings.moc"
