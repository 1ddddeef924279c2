// SerialLink on a port served over RFC 2217: the requests that stand in for the device's own
// settings, lines and break, and the server's answers and notifications taken back.

#include "links/RemotePortUrl.h"
#include "links/RemoteSerialPort.h"
#include "links/SerialLink.h"
#include "platform/PlatformError.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

using Option = ComPortOption;
using Setting = ComPortOption::Setting;

Option::StopBits wireStopBits(const SerialLink::LineSettings& line) {
    if (!setsTwoStopBits(line.stopBits, line.dataBits))
        return Option::StopBits::One;
    return line.dataBits == 5 ? Option::StopBits::OneAndHalf : Option::StopBits::Two;
}

Option::FlowControl wireFlow(const SerialLink::LineSettings& line) {
    if (line.swFlow == SerialLink::swfBoth)
        return Option::FlowControl::XonXoff;
    if (line.hwFlow & SerialLink::hwfRequireDSR)
        return Option::FlowControl::DsrDtr;
    if (line.hwFlow & (SerialLink::hwfUseRTS | SerialLink::hwfRequireCTS))
        return Option::FlowControl::RtsCts;
    return Option::FlowControl::None;
}

QString settingName(Setting setting) {
    switch (setting) {
    case Setting::BaudRate:
        return QStringLiteral("baud rate");
    case Setting::DataSize:
        return QStringLiteral("data bits");
    case Setting::Parity:
        return QStringLiteral("parity");
    case Setting::StopBits:
        return QStringLiteral("stop bits");
    case Setting::FlowControl:
    case Setting::InboundFlowControl:
        return QStringLiteral("flow control");
    case Setting::Dtr:
        return QStringLiteral("DTR");
    case Setting::Rts:
        return QStringLiteral("RTS");
    case Setting::Break:
        return QStringLiteral("break");
    case Setting::Purge:
        return QStringLiteral("purge");
    case Setting::LineStateMask:
        return QStringLiteral("line state mask");
    case Setting::ModemStateMask:
        return QStringLiteral("modem state mask");
    }
    return {};
}

} // namespace

void SerialLink::setRemoteDeadlines(int agreementMs, int answerMs) {
    m_agreementDeadlineMs = agreementMs;
    m_answerDeadlineMs = answerMs;
}

void SerialLink::openRemote(const QString& url) {
    const std::optional<SocketAddress> target = RemotePortUrl::address(url);
    if (!target)
        failOpen(RemotePortUrl::problem(url));
    retireRemote();
    m_remoteTarget = target;
    m_remote = new RemoteSerialPort(this);
    if (m_agreementDeadlineMs > 0)
        m_remote->setAgreementDeadline(m_agreementDeadlineMs);
    if (m_answerDeadlineMs > 0)
        m_remote->setAnswerDeadline(m_answerDeadlineMs);
    connect(m_remote, &RemoteSerialPort::opened, this, &SerialLink::remoteOpened);
    connect(m_remote, &RemoteSerialPort::failed, this, &SerialLink::remoteFailed);
    connect(m_remote, &RemoteSerialPort::lost, this, &SerialLink::remoteLost);
    connect(m_remote, &RemoteSerialPort::received, this, &SerialLink::remoteReceived);
    connect(m_remote, &RemoteSerialPort::news, this, &SerialLink::remoteNews);
    connect(m_remote, &RemoteSerialPort::unanswered, this, &SerialLink::remoteUnanswered);
    connect(m_remote, &RemoteSerialPort::bytesWritten, this, &Link::bytesSent);
    m_log.add(QStringLiteral("Connect COM%1 to %2")
                  .arg(QString::number(m_comNumber), RemotePortUrl::name(*target)));
    setState(State::Opening);
    m_remote->open(*target);
}

void SerialLink::remoteOpened() {
    m_faultsLogged = 0;
    m_silencesLogged = 0;
    m_remoteLines = {};
    m_userAsked = {};
    m_remote->request([](ComPortOption& option) {
        option.setModemStateMask(0xFF);
        option.setLineStateMask(Option::OverrunError | Option::ParityError | Option::FramingError |
                                Option::BreakDetect);
    });
    requestLine(m_line, std::nullopt);
    m_controlLines = m_controlLinesAtOpen;
    m_lineRefused = {};
    applyControlLines();
    endOpenFailures();
    m_log.add(QStringLiteral("Open COM%1 on %2, %3 %4")
                  .arg(QString::number(m_comNumber), RemotePortUrl::name(*m_remoteTarget),
                       QString::number(m_line.baud), frameName(m_line)));
    setState(State::Open);
}

void SerialLink::remoteFailed(const QString& reason) {
    retireRemote();
    noteOpenFailure(tr("Cannot open COM%1: %2: %3")
                        .arg(QString::number(m_comNumber), RemotePortUrl::name(*m_remoteTarget), reason));
}

void SerialLink::remoteLost(const QString& reason) {
    m_log.add(QStringLiteral("COM%1 lost: %2").arg(QString::number(m_comNumber), reason));
    retireRemote();
    setState(State::Lost, tr("%1: %2").arg(RemotePortUrl::name(*m_remoteTarget), reason));
    Q_EMIT deviceLost();
}

void SerialLink::retireRemote() {
    m_breakTimer.stop();
    if (RemoteSerialPort* remote = m_remote.data()) {
        m_remote.clear();
        disconnect(remote, nullptr, this, nullptr);
        remote->close();
        remote->deleteLater(); // it may be telling us this very moment
    }
}

void SerialLink::remoteReceived(const QByteArray& data, ReadTime time) {
    // In blocks no larger than a local device's, all with the time of their read.
    for (qsizetype at = 0; at < data.size() && remoteOpen(); at += InBufferSize)
        deliver(data.mid(at, InBufferSize), time);
}

void SerialLink::requestLine(const LineSettings& line, const std::optional<LineSettings>& before) {
    const auto changed = [&](auto value, auto of) { return !before || of(*before) != value; };
    m_remote->request([&](ComPortOption& option) {
        if (changed(line.baud, [](const LineSettings& l) { return l.baud; }))
            option.setBaudRate(static_cast<quint32>(line.baud));
        if (changed(line.dataBits, [](const LineSettings& l) { return l.dataBits; }))
            option.setDataSize(line.dataBits);
        if (changed(line.parity, [](const LineSettings& l) { return l.parity; }))
            option.setParity(static_cast<Option::Parity>(line.parity + 1));
        if (changed(wireStopBits(line), wireStopBits))
            option.setStopBits(wireStopBits(line));
        if (changed(wireFlow(line), wireFlow))
            option.setFlowControl(wireFlow(line));
    });
}

QString SerialLink::takeAnswer(const ComPortOption::Answer& answer) {
    const quint32 value = answer.value;
    switch (answer.setting) {
    case Setting::BaudRate:
        m_line.baud = static_cast<qint32>(std::min<quint32>(value, std::numeric_limits<qint32>::max()));
        break;
    case Setting::DataSize:
        m_line.dataBits = static_cast<int>(value);
        break;
    case Setting::Parity:
        m_line.parity = static_cast<ParityCode>(value - 1);
        break;
    case Setting::StopBits:
        if (value != static_cast<quint32>(wireStopBits(m_line)))
            m_line.stopBits = value == quint32(Option::StopBits::One)   ? StopBitCode::One
                              : value == quint32(Option::StopBits::Two) ? StopBitCode::Two
                                                                        : StopBitCode::OneAndHalf;
        break;
    case Setting::FlowControl:
        if (value != static_cast<quint32>(wireFlow(m_line))) {
            m_line.swFlow = value == quint32(Option::FlowControl::XonXoff) ? swfBoth : swfNone;
            m_line.hwFlow = value == quint32(Option::FlowControl::RtsCts)   ? hwfUseRTS | hwfRequireCTS
                            : value == quint32(Option::FlowControl::DsrDtr) ? hwfUseRTS | hwfRequireDSR
                                                                            : HwFlowOptions{};
        }
        break;
    case Setting::Dtr:
    case Setting::Rts: {
        const ControlLine line = answer.setting == Setting::Dtr ? ControlLine::Dtr : ControlLine::Rts;
        m_userAsked[index(line)] = false;
        if (answer.refused())
            m_lineRefused[index(line)] = true;
        break;
    }
    case Setting::InboundFlowControl:
    case Setting::Break:
    case Setting::Purge:
    case Setting::LineStateMask:
    case Setting::ModemStateMask:
        break;
    }
    if (!answer.refused())
        return {};
    return tr("The server of COM%1 refused %2 %3 and keeps %4")
        .arg(QString::number(m_comNumber), settingName(answer.setting), QString::number(*answer.asked),
             QString::number(value));
}

void SerialLink::remoteNews(const ComPortOption::News& news) {
    const LineSettings before = m_line;
    QStringList refusals;
    for (const ComPortOption::Answer& answer : news.answers) {
        if (const QString refusal = takeAnswer(answer); !refusal.isEmpty())
            refusals.append(refusal);
    }
    for (const ComPortOption::FaultCount& fault : news.faults) {
        const quint32 kind = 1u << static_cast<unsigned>(fault.fault);
        if (!(std::exchange(m_faultsLogged, m_faultsLogged | kind) & kind))
            m_log.add(QStringLiteral("The server of COM%1 sent what RFC 2217 does not define (kind %2): %3; "
                                     "such answers are ignored")
                          .arg(QString::number(m_comNumber), QString::number(static_cast<int>(fault.fault)),
                               QString::fromLatin1(fault.first.toHex(' '))));
    }
    for (const QString& refusal : refusals)
        m_log.add(refusal);

    std::optional<ModemLines> lines;
    if (news.modemState) {
        const quint8 state = *news.modemState;
        const ModemLines now{.cts = (state & Option::Cts) != 0,
                             .dsr = (state & Option::Dsr) != 0,
                             .ri = (state & Option::Ri) != 0,
                             .dcd = (state & Option::Dcd) != 0};
        if (now != m_remoteLines)
            lines = m_remoteLines = now;
    }
    const auto count = [&](Option::LineState bit) {
        return news.lineStateCounts[static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(bit)))];
    };
    const bool lineErrors =
        count(Option::OverrunError) + count(Option::ParityError) + count(Option::FramingError) > 0;
    const bool breaks = count(Option::BreakDetect) > 0;

    // Told after everything is taken: a receiver may close the link.
    if (m_line != before)
        Q_EMIT lineConfirmed();
    if (lines)
        Q_EMIT modemLinesChanged(*lines);
    if (lineErrors)
        Q_EMIT lineError();
    if (breaks)
        Q_EMIT breakDetected();
    if (!refusals.isEmpty())
        Q_EMIT settingRefused(refusals.join(QLatin1Char('\n')));
}

void SerialLink::remoteUnanswered(ComPortOption::Setting setting) {
    const quint32 bit = 1u << static_cast<unsigned>(setting);
    if (!(std::exchange(m_silencesLogged, m_silencesLogged | bit) & bit))
        m_log.add(QStringLiteral("The server of COM%1 did not answer %2")
                      .arg(QString::number(m_comNumber), settingName(setting)));
    if (setting != Setting::Dtr && setting != Setting::Rts)
        return;
    const ControlLine line = setting == Setting::Dtr ? ControlLine::Dtr : ControlLine::Rts;
    // Its state is unknown, as that of a line the driver refused; no change is tried again.
    m_lineRefused[index(line)] = true;
    if (std::exchange(m_userAsked[index(line)], false))
        Q_EMIT settingRefused(tr("The server of COM%1 did not answer the change of %2: its state is unknown")
                                  .arg(QString::number(m_comNumber), controlLineName(line)));
}

void SerialLink::purge() {
    if (remoteOpen())
        m_remote->request([](ComPortOption& option) { option.purge(ComPortOption::Purge::Both); });
}
