#include "scripting/ScriptArguments.h"

#include <QTest>

Q_DECLARE_METATYPE(LineFields)
Q_DECLARE_METATYPE(LineSettings)

namespace {

LineSettings lineOf(std::optional<qint32> baud, std::optional<int> data = {},
                    std::optional<LineSettings::Parity> parity = {},
                    std::optional<LineSettings::StopBits> stop = {},
                    std::optional<LineSettings::Flow> flow = {}) {
    return {baud, data, parity, stop, flow};
}

} // namespace

class tst_ScriptArguments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hexBytes_data();
    void hexBytes();
    void lineSettings_data();
    void lineSettings();
    void lineLevel_data();
    void lineLevel();
    void waitMs_data();
    void waitMs();
};

void tst_ScriptArguments::hexBytes_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("bytes"); // hex of the result; "error" for a refusal
    QTest::newRow("pairs") << QByteArray("01 03") << QByteArray("0103");
    QTest::newRow("groups of pairs") << QByteArray("0103 0000\t0002") << QByteArray("010300000002");
    QTest::newRow("either case, line breaks") << QByteArray("aB\r\nCd") << QByteArray("abcd");
    QTest::newRow("empty") << QByteArray("  ") << QByteArray("");
    QTest::newRow("odd group") << QByteArray("01 3") << QByteArray("error");
    QTest::newRow("odd end") << QByteArray("010") << QByteArray("error");
    QTest::newRow("not hex") << QByteArray("0G") << QByteArray("error");
    QTest::newRow("prefix") << QByteArray("0x01") << QByteArray("error");
}

void tst_ScriptArguments::hexBytes() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, bytes);
    if (bytes == "error") {
        QVERIFY_THROWS_EXCEPTION(ArgumentError, static_cast<void>(parseHexBytes(text)));
        return;
    }
    QCOMPARE(parseHexBytes(text).toHex(), bytes);
}

void tst_ScriptArguments::lineSettings_data() {
    using P = LineSettings::Parity;
    using S = LineSettings::StopBits;
    using F = LineSettings::Flow;
    QTest::addColumn<LineFields>("fields");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<LineSettings>("settings");
    QTest::newRow("nothing") << LineFields{} << true << LineSettings{};
    QTest::newRow("all") << LineFields{{"baud", "115200"},
                                       {"data", "7"},
                                       {"parity", "even"},
                                       {"stop", "2"},
                                       {"flow", "rtscts"}}
                         << true << lineOf(115200, 7, P::Even, S::Two, F::RtsCts);
    QTest::newRow("a float that is whole")
        << LineFields{{"baud", "9600.0"}, {"stop", "1.0"}} << true << lineOf(9600, {}, {}, S::One);
    QTest::newRow("letters, any case") << LineFields{{"parity", "O"}, {"stop", "1.5"}, {"flow", "XonXoff"}}
                                       << true << lineOf({}, {}, P::Odd, S::OneAndHalf, F::XonXoff);
    QTest::newRow("words for flow") << LineFields{{"flow", "hardware"}, {"parity", "space"}} << true
                                    << lineOf({}, {}, P::Space, {}, F::RtsCts);
    QTest::newRow("misspelt key") << LineFields{{"bauds", "9600"}} << false << LineSettings{};
    QTest::newRow("baud zero") << LineFields{{"baud", "0"}} << false << LineSettings{};
    QTest::newRow("baud fraction") << LineFields{{"baud", "9600.5"}} << false << LineSettings{};
    QTest::newRow("baud past 32 bits") << LineFields{{"baud", "4294967296"}} << false << LineSettings{};
    QTest::newRow("baud not a number") << LineFields{{"baud", "fast"}} << false << LineSettings{};
    QTest::newRow("baud infinite") << LineFields{{"baud", "inf"}} << false << LineSettings{};
    QTest::newRow("data 9") << LineFields{{"data", "9"}} << false << LineSettings{};
    QTest::newRow("data 4") << LineFields{{"data", "4"}} << false << LineSettings{};
    QTest::newRow("parity unknown") << LineFields{{"parity", "evn"}} << false << LineSettings{};
    QTest::newRow("stop 3") << LineFields{{"stop", "3"}} << false << LineSettings{};
    QTest::newRow("flow unknown") << LineFields{{"flow", "dtrdsr"}} << false << LineSettings{};
}

void tst_ScriptArguments::lineSettings() {
    QFETCH(LineFields, fields);
    QFETCH(bool, valid);
    if (!valid) {
        QVERIFY_THROWS_EXCEPTION(ArgumentError, static_cast<void>(parseLineSettings(fields)));
        return;
    }
    QFETCH(LineSettings, settings);
    QCOMPARE(parseLineSettings(fields), settings);
}

void tst_ScriptArguments::lineLevel_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("pulseMs");
    QTest::newRow("on") << QByteArray("on") << true << int(LineLevel::Kind::On) << 0;
    QTest::newRow("OFF") << QByteArray("OFF") << true << int(LineLevel::Kind::Off) << 0;
    QTest::newRow("pulse") << QByteArray("250") << true << int(LineLevel::Kind::Pulse) << 250;
    QTest::newRow("zero") << QByteArray("0") << false << 0 << 0;
    QTest::newRow("negative") << QByteArray("-5") << false << 0 << 0;
    QTest::newRow("fraction") << QByteArray("2.5") << false << 0 << 0;
    QTest::newRow("past int") << QByteArray("2147483648") << false << 0 << 0;
    QTest::newRow("word") << QByteArray("high") << false << 0 << 0;
}

void tst_ScriptArguments::lineLevel() {
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    if (!valid) {
        QVERIFY_THROWS_EXCEPTION(ArgumentError, static_cast<void>(parseLineLevel(text)));
        return;
    }
    QFETCH(int, kind);
    QFETCH(int, pulseMs);
    QCOMPARE(parseLineLevel(text), (LineLevel{static_cast<LineLevel::Kind>(kind), pulseMs}));
}

void tst_ScriptArguments::waitMs_data() {
    QTest::addColumn<double>("milliseconds");
    QTest::addColumn<int>("wait"); // -1: refused
    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("whole") << 1500.0 << 1500;
    QTest::newRow("fraction rounds up") << 0.2 << 1;
    QTest::newRow("largest") << 2147483647.0 << 2147483647;
    QTest::newRow("past a timer") << 2147483648.0 << -1;
    QTest::newRow("negative") << -1.0 << -1;
    QTest::newRow("not a number") << std::nan("") << -1;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << -1;
}

void tst_ScriptArguments::waitMs() {
    QFETCH(double, milliseconds);
    QFETCH(int, wait);
    if (wait < 0) {
        QVERIFY_THROWS_EXCEPTION(ArgumentError, static_cast<void>(parseWaitMs(milliseconds)));
        return;
    }
    QCOMPARE(parseWaitMs(milliseconds), wait);
}

QTEST_APPLESS_MAIN(tst_ScriptArguments)
#include "tst_ScriptArguments.moc"
