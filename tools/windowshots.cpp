// windowshots <window> [ko|en]: shows one of the program's secondary windows with realistic
// contents, for tools/screenshot.sh to grab (SCREENSHOT_TITLE names the window's title).
//   timeline  both panels' Modbus RTU traffic, a master on A and a slave on B, decoded
//   plot      a panel's plot of three sensor series, a few hundred samples each
//   framing   the receive framing dialog, Modbus RTU chosen
//   udp       the UDP link's dialog
//   scripts   the script window after a run with a passed and a failed step
#include "addons/scripts/ScriptHub.h"
#include "codec/DeviceChecks.h"
#include "framing/FramingSettings.h"
#include "framing/ModbusDecoder.h"
#include "monitor/FramingDialog.h"
#include "monitor/UdpDialog.h"
#include "platform/Fonts.h"
#include "plotview/PlotWindow.h"
#include "timeline/TimelineModel.h"
#include "timelineview/TimelineWindow.h"
#include "translations/InterfaceLanguage.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr qint64 wallStartUs = 1'799'053'200'000'000; // 2027-01-04 09:00 UTC

QByteArray rtu(QByteArray pdu) {
    return pdu + LowByteFirst(CalcCrc16Modbus(pdu));
}

// A master's poll on panel A and the slave's answers on panel B, over one line: each frame is
// sent by one panel and read by the other a little later.
class ModbusTraffic {
public:
    explicit ModbusTraffic(TimelineModel& model)
        : m_model(model) {}

    void exchange(const QByteArray& request, const QByteArray& response, qint64 answerAfterUs) {
        frame(Timeline::Panel::A, request);
        m_nowUs += answerAfterUs;
        frame(Timeline::Panel::B, response);
        m_nowUs += 95'000;
    }

private:
    void frame(Timeline::Panel sender, const QByteArray& bytes) {
        const Timeline::Panel reader = sender == Timeline::Panel::A ? Timeline::Panel::B : Timeline::Panel::A;
        add(sender, Timeline::Direction::Tx, bytes, m_nowUs);
        add(reader, Timeline::Direction::Rx, bytes, m_nowUs + 1'900);
    }

    void add(Timeline::Panel panel, Timeline::Direction direction, const QByteArray& bytes, qint64 atUs) {
        Frame frame;
        frame.bytes = bytes;
        frame.monotonicUs = atUs;
        frame.wallUs = wallStartUs + atUs;
        frame.direction = direction == Timeline::Direction::Rx ? Direction::Rx : Direction::Tx;
        const DecodedFrame decoded = m_decoders[panel == Timeline::Panel::A ? 0 : 1].decode(frame);
        TimelineEntry entry;
        entry.panel = panel;
        entry.direction = direction;
        entry.monotonicUs = atUs;
        entry.wallUs = frame.wallUs;
        entry.bytes = bytes;
        entry.check = decoded.check.verdict == FrameCheck::Verdict::Good  ? Timeline::Check::Ok
                      : decoded.check.verdict == FrameCheck::Verdict::Bad ? Timeline::Check::Bad
                                                                          : Timeline::Check::None;
        entry.decode = decoded.line;
        m_model.add(entry);
    }

    TimelineModel& m_model;
    ModbusDecoder m_decoders[2]{ModbusDecoder(ModbusTransport::Rtu), ModbusDecoder(ModbusTransport::Rtu)};
    qint64 m_nowUs = 14 * 60'000'000LL + 37'250'000;
};

std::unique_ptr<QWidget> timelineWindow(TimelineModel& model) {
    ModbusTraffic traffic(model);
    const QByteArray readHolding = rtu(QByteArray::fromHex("010300000004"));
    const QByteArray holding = rtu(QByteArray::fromHex("01030800e6019a00000bb8"));
    const QByteArray holdingLater = rtu(QByteArray::fromHex("01030800e7019800000bb8"));
    traffic.exchange(readHolding, holding, 12'400);
    traffic.exchange(rtu(QByteArray::fromHex("010100000010")), rtu(QByteArray::fromHex("010102a50f")), 9'800);
    traffic.exchange(rtu(QByteArray::fromHex("0106000a01f4")), rtu(QByteArray::fromHex("0106000a01f4")),
                     15'100);
    traffic.exchange(rtu(QByteArray::fromHex("010400100002")), rtu(QByteArray::fromHex("018402")), 8'700);
    QByteArray corrupted = holdingLater;
    corrupted[5] = char(0x9b);
    traffic.exchange(readHolding, corrupted, 12'900);
    traffic.exchange(readHolding, holdingLater, 12'200);
    auto window = std::make_unique<TimelineWindow>(model);
    window->resize(1180, 420);
    return window;
}

std::unique_ptr<QWidget> plotWindow() {
    auto window = std::make_unique<PlotWindow>(QStringLiteral("Monitor A"));
    // A sensor board reporting twice a second for five minutes: the room warms, the humidity
    // falls with it, the fan's duty follows the temperature in steps.
    for (int sample = 0; sample < 600; ++sample) {
        const double t = sample * 0.5;
        const double warming = 21.0 + 4.0 / (1.0 + std::exp(-(t - 140.0) / 25.0));
        const double temperature = warming + 0.15 * std::sin(t * 1.7);
        const double humidity =
            48.0 - 6.0 / (1.0 + std::exp(-(t - 150.0) / 30.0)) + 0.4 * std::sin(t * 0.9 + 1.0);
        const double fan = 20.0 + 5.0 * std::floor((warming - 20.5) * 2.0);
        const QByteArray line = QStringLiteral("temp:%1 humidity:%2 fan:%3\r\n")
                                    .arg(temperature, 0, 'f', 2)
                                    .arg(humidity, 0, 'f', 1)
                                    .arg(fan, 0, 'f', 0)
                                    .toLatin1();
        window->addReceived(line, qint64(sample) * 500'000);
    }
    window->resize(900, 480);
    return window;
}

std::unique_ptr<QWidget> framingDialog() {
    FramingSettings settings;
    settings.mode = FramingMode::Gap;
    settings.decoder = QByteArrayLiteral("modbus-rtu");
    return std::make_unique<FramingDialog>(settings, nullptr);
}

std::unique_ptr<QWidget> udpDialog() {
    UdpDialog::Settings settings;
    settings.port = 5020;
    settings.remote = QStringLiteral("192.168.10.20:5020");
    return std::make_unique<UdpDialog>(settings, nullptr);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString window = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const std::optional<InterfaceLanguage> language =
        interfaceLanguageNamed(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("ko"));
    if (!language) {
        std::fprintf(stderr, "usage: windowshots timeline|plot|framing|udp|scripts [ko|en]\n");
        return 2;
    }
    const InterfaceTranslation translation(*language);
    QApplication::setFont(Fonts::panelFont(12));

    TimelineModel model;
    std::unique_ptr<QWidget> shown;
    std::unique_ptr<ScriptHub> scripts;
    QTemporaryDir folder;
    if (window == QLatin1String("timeline")) {
        shown = timelineWindow(model);
    } else if (window == QLatin1String("plot")) {
        shown = plotWindow();
    } else if (window == QLatin1String("framing")) {
        shown = framingDialog();
    } else if (window == QLatin1String("udp")) {
        shown = udpDialog();
    } else if (window == QLatin1String("scripts")) {
        QFile script(folder.filePath(QStringLiteral("poll.lua")));
        if (!script.open(QIODevice::WriteOnly))
            return 1;
        script.write("step('read the unit id', function() check(true) end)\n"
                     "step('temperature within limits', function() check(false, 'got 31.5') end)\n");
        script.close();
        scripts = std::make_unique<ScriptHub>(nullptr, [](QWidget*, const QString&) { return std::nullopt; });
        scripts->run(script.fileName());
        return QApplication::exec();
    } else {
        std::fprintf(stderr, "usage: windowshots timeline|plot|framing|udp|scripts [ko|en]\n");
        return 2;
    }
    shown->show();
    return QApplication::exec();
}
