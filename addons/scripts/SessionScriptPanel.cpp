#include "addons/scripts/SessionScriptPanel.h"

#include "links/ComPortMap.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "platform/CodePage949.h"
#include "platform/ErrorHandler.h"
#include "platform/PlatformError.h"
#include "scripting/ScriptRunner.h"
#include "session/PanelSession.h"
#include "session/SendItems.h"
#include "session/SendState.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

namespace {

SerialLink::ParityCode parityCode(LineSettings::Parity parity) {
    switch (parity) {
    case LineSettings::Parity::None:
        return SerialLink::pNone;
    case LineSettings::Parity::Odd:
        return SerialLink::pOdd;
    case LineSettings::Parity::Even:
        return SerialLink::pEven;
    case LineSettings::Parity::Mark:
        return SerialLink::pMark;
    case LineSettings::Parity::Space:
        return SerialLink::pSpace;
    }
    return SerialLink::pNone;
}

StopBitCode stopBitCode(LineSettings::StopBits stopBits) {
    switch (stopBits) {
    case LineSettings::StopBits::One:
        return StopBitCode::One;
    case LineSettings::StopBits::OneAndHalf:
        return StopBitCode::OneAndHalf;
    case LineSettings::StopBits::Two:
        return StopBitCode::Two;
    }
    return StopBitCode::One;
}

} // namespace

SessionScriptPanel::SessionScriptPanel(PanelSession& session, std::function<ComPortMap()> portMap,
                                       QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_portMap(std::move(portMap)) {}

void SessionScriptPanel::attach(ScriptRunner& runner, int index) {
    m_runner = &runner;
    m_index = index;
    // An exchange is as quick as the answer is handed on: no batching while the script runs.
    m_session.setPromptReads(&runner, true);
    connect(&runner, &ScriptRunner::finished, this,
            [this, &runner] { m_session.setPromptReads(&runner, false); });
    m_session.bus().add(RxStage::Scripts, &runner, [&runner, index](const RxBlock& block) {
        runner.received(index, block.bytes, block.time.monotonicUs);
    });
    ErrorHandler::connect(&m_session, &PanelSession::written, &runner,
                          [&runner, index] { runner.sent(index, ReadTime::now().monotonicUs); });
}

void SessionScriptPanel::sendText(const QString& escapeText) {
    m_session.sendState().sendText(escapeText);
}

void SessionScriptPanel::sendBytes(const QByteArray& bytes) {
    if (!bytes.isEmpty())
        m_session.sendState().sendBytes(bytes);
}

void SessionScriptPanel::sendFrame(const std::optional<QString>& escapeText) {
    SendState& send = m_session.sendState();
    if (escapeText) {
        send.sendFramedText(*escapeText);
        return;
    }
    // The window's F5 does nothing on a closed link; a script is told.
    if (!m_session.activeLink()->canWrite())
        throw PlatformError(QStringLiteral("the panel's link is not open"));
    send.sendFrame();
}

void SessionScriptPanel::sendItem(int number) {
    if (number < 1 || number > 9)
        throw PlatformError(QStringLiteral("send items are numbered 1 to 9, not %1").arg(number));
    m_session.sendItems().send(static_cast<quint32>(number));
}

SerialLink& SessionScriptPanel::serialLink() const {
    auto* serial = m_session.link<SerialLink>();
    if (m_session.activeLink() != serial)
        throw PlatformError(QStringLiteral("the panel's serial link is not the one in use"));
    return *serial;
}

void SessionScriptPanel::setLine(const LineSettings& settings) {
    SerialLink& serial = serialLink();
    SerialLink::LineSettings line = serial.line();
    if (settings.baud)
        line.baud = *settings.baud;
    if (settings.dataBits)
        line.dataBits = *settings.dataBits;
    if (settings.parity)
        line.parity = parityCode(*settings.parity);
    if (settings.stopBits)
        line.stopBits = stopBitCode(*settings.stopBits);
    if (settings.flow) {
        line.swFlow =
            *settings.flow == LineSettings::Flow::XonXoff ? SerialLink::swfBoth : SerialLink::swfNone;
        line.hwFlow = *settings.flow == LineSettings::Flow::RtsCts
                          ? SerialLink::HwFlowOptions(SerialLink::hwfUseRTS | SerialLink::hwfRequireCTS)
                          : SerialLink::HwFlowOptions();
    }
    serial.setLine(line);
}

void SessionScriptPanel::setControlLine(int line, const LineLevel& level) {
    SerialLink& serial = serialLink();
    const auto which = line == 0 ? SerialLink::ControlLine::Dtr : SerialLink::ControlLine::Rts;
    serial.setControlLine(which, level.kind != LineLevel::Kind::Off);
    if (level.kind == LineLevel::Kind::Pulse)
        QTimer::singleShot(level.pulseMs, &serial, [&serial, which] {
            ErrorHandler::guard([&] { serial.setControlLine(which, false); });
        });
}

void SessionScriptPanel::setDtr(const LineLevel& level) {
    setControlLine(0, level);
}

void SessionScriptPanel::setRts(const LineLevel& level) {
    setControlLine(1, level);
}

void SessionScriptPanel::sendBreak(const std::optional<QString>& text) {
    SerialLink& serial = serialLink();
    serial.sendBreak(1);
    if (!text || text->isEmpty())
        return;
    // The text goes when the break ends, as the panel's break text does.
    const QByteArray bytes = CodePage949::fromUnicode(*text);
    auto* once = new QObject(this);
    connect(&serial, &SerialLink::breakEnded, once, [this, once, bytes] {
        once->deleteLater();
        ErrorHandler::guard([&] {
            m_session.transmitter(m_session.link<SerialLink>())->send(bytes, Transmitter::Origin::BreakText);
        });
    });
}

ScriptPanel::OpenProgress SessionScriptPanel::open(const QString& device) {
    static const QRegularExpression comName(QStringLiteral("^COM([0-9]{1,2})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    auto* serial = m_session.link<SerialLink>();
    if (const QRegularExpressionMatch com = comName.match(device);
        com.hasMatch() || QFileInfo::exists(device)) {
        const int number = com.hasMatch() ? com.captured(1).toInt()
                                          : m_portMap().numberFor(QFileInfo(device).absoluteFilePath());
        m_session.setActiveLink(serial);
        serial->setOpen(false);
        serial->setComNumber(number);
        serial->setOpen(true);
        return OpenProgress::Open;
    }
    if (!device.contains(QLatin1Char(':')))
        throw PlatformError(QStringLiteral("not a device path, COMn or host:port: %1").arg(device));
    auto* tcp = m_session.link<TcpLink>();
    m_session.setActiveLink(tcp);
    tcp->close();
    tcp->setWsMode(TcpLink::WsMode::wsClient);
    tcp->setWsAddress(device);
    auto* waiting = new QObject(this);
    const auto finish = [this, waiting](const QString& failure) {
        waiting->deleteLater();
        if (m_runner)
            m_runner->openFinished(m_index, failure);
    };
    connect(tcp, &Link::openChanged, waiting, [finish](bool open) {
        if (open)
            finish({});
    });
    connect(tcp, &TcpLink::connectFailed, waiting, [finish](const QString& reason) { finish(reason); });
    try {
        tcp->open();
    } catch (...) {
        delete waiting;
        throw;
    }
    return OpenProgress::Pending;
}

void SessionScriptPanel::close() {
    m_session.activeLink()->close();
}
