#include "links/SerialLink.h"

#include "links/DeviceLineControl.h"
#include "links/DeviceLock.h"
#include "links/OpenFailureText.h"
#include "links/RemotePortUrl.h"
#include "links/RemoteSerialPort.h"
#include "links/SerialTermios.h"
#include "platform/PlatformError.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int GatePollMs = 10;
constexpr int PullSliceMs = 5;

const char* const ParityLetters = "NOEMS";

} // namespace

SerialLink::SerialLink(ComPortMap portMap, QObject* parent)
    : Link(parent)
    , m_portMap(std::move(portMap))
    , m_lines(std::make_unique<DeviceLineControl>(m_port)) {
    m_gateTimer.setInterval(GatePollMs);
    m_breakTimer.setSingleShot(true);
    m_breakTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_port, &QSerialPort::bytesWritten, this, &Link::bytesSent);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialLink::portError);
    connect(&m_gateTimer, &QTimer::timeout, this, &SerialLink::flushOutput);
    connect(&m_lineWatch, &LineStatusWatch::modemLinesChanged, this, &Link::modemLinesChanged);
    connect(&m_lineWatch, &LineStatusWatch::lineError, this, &Link::lineError);
    connect(&m_lineWatch, &LineStatusWatch::breakDetected, this, &Link::breakDetected);
    connect(&m_breakTimer, &QTimer::timeout, this, &SerialLink::endBreak);
}

SerialLink::~SerialLink() {
    closePort(false);
    endOpenFailures();
}

void SerialLink::setComNumber(int number) {
    if (number == m_comNumber)
        return;
    const bool reopen = isOpen();
    closePort(true);
    m_comNumber = number;
    if (reopen)
        open();
}

void SerialLink::setOpen(bool open) {
    if (!open)
        closePort(true); // a remote port may be opening
    else if (!isOpen())
        this->open();
}

bool SerialLink::isOpen() const {
    return m_port.isOpen() || remoteOpen();
}

bool SerialLink::remoteOpen() const {
    return m_remote && m_remote->isOpen();
}

void SerialLink::close() {
    closePort(true);
}

void SerialLink::setBaud(qint32 baud) {
    changeOne(&LineSettings::baud, baud);
}

void SerialLink::setDataBits(int bits) {
    changeOne(&LineSettings::dataBits, bits);
}

void SerialLink::setParity(ParityCode parity) {
    if (parity < pNone || parity > pSpace)
        throw PlatformError(tr("Parity code %1 not supported").arg(int(parity)));
    changeOne(&LineSettings::parity, parity);
}

void SerialLink::setStopBits(StopBitCode code) {
    changeOne(&LineSettings::stopBits, code);
}

void SerialLink::setSWFlowOptions(SwFlowOption option) {
    if (option != swfNone && option != swfBoth)
        throw PlatformError(tr("Software flow option %1 not supported").arg(int(option)));
    changeOne(&LineSettings::swFlow, option);
}

void SerialLink::setHWFlowOptions(HwFlowOptions options) {
    changeOne(&LineSettings::hwFlow, options);
}

void SerialLink::change(const LineSettings& next) {
    if (m_remote) {
        if (next.baud <= 0)
            throw PlatformError(tr("Baud rate %1 not supported").arg(next.baud));
        if (next.dataBits < 5 || next.dataBits > 8)
            throw PlatformError(tr("Data bits %1 not supported").arg(next.dataBits));
        const LineSettings before = std::exchange(m_line, next);
        // Before the server agreed, the whole line goes at open.
        if (remoteOpen())
            requestLine(next, before);
        return;
    }
    if (isOpen()) {
        try {
            applyLine(next);
        } catch (const PlatformError& error) {
            m_log.add(QStringLiteral("Setting refused: %1").arg(error.text()));
            try {
                applyLine(m_line);
            } catch (const PlatformError&) {
                // The driver took these values before; if it no longer does, the refusal raised
                // below is the news that matters.
            }
            throw;
        }
    }
    m_line = next;
    if (isOpen()) {
        applyFlow();
        applyControlLines();
        flushOutput();
    }
}

void SerialLink::applyLine(const LineSettings& line) {
    if (line.baud <= 0 || !m_port.setBaudRate(line.baud))
        throw PlatformError(tr("Baud rate %1 not supported").arg(line.baud));
    if (line.dataBits < 5 || line.dataBits > 8 ||
        !m_port.setDataBits(static_cast<QSerialPort::DataBits>(line.dataBits)))
        throw PlatformError(tr("Data bits %1 not supported").arg(line.dataBits));

    static constexpr QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                       QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                       QSerialPort::SpaceParity};
    if (!m_port.setParity(parities[line.parity]))
        throw PlatformError(tr("Parity %1 not supported").arg(QChar(ParityLetters[line.parity])));

    // Two stop bits with 5 data bits is 1.5 on a UART; QSerialPort's own "one and a half" quietly
    // becomes one on this platform.
    const bool twoStopBits = setsTwoStopBits(line.stopBits, line.dataBits);
    if (!m_port.setStopBits(twoStopBits ? QSerialPort::TwoStop : QSerialPort::OneStop))
        throw PlatformError(tr("Stop bits %1 not supported").arg(stopBitCaption(line.stopBits)));

    if (!SerialTermios::setFlowControl(m_port.handle(), line.swFlow == swfBoth, osHandlesRtsCts(line.hwFlow)))
        throw PlatformError(tr("Flow control not supported"));
}

QString SerialLink::frameName(const LineSettings& line) {
    return QString::number(line.dataBits) + QChar(ParityLetters[line.parity]) +
           stopBitsRun(line.stopBits, line.dataBits);
}

void SerialLink::open() {
    const QString device = m_portMap.devicePath(m_comNumber);
    if (device.isEmpty())
        failOpen(QStringLiteral("no device for this port number"));
    if (RemotePortUrl::isRemote(device))
        return openRemote(device);
    m_remoteTarget.reset();
    // The device's own name, so that every alias of it takes the same lock.
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        failOpen(OpenFailureText::missing(device));
    // Another program's lock file (minicom, cu) keeps us off its device, as ours keeps it off.
    if (const std::optional<QString> holder = DeviceLock::lockFileHolder(target))
        failOpen(OpenFailureText::busy(target, *holder));
    // Reading has a descriptor and a thread of its own (SerialReader). It is opened before the port
    // takes the device for itself, so that no other program can slip in between, and holds the
    // flock that picocom and tio honour (and take) for as long as the port is open.
    const int readFd =
        ::open(QFile::encodeName(target).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const int readError = errno;
    if (readFd >= 0) {
        if (const std::optional<QString> holder = DeviceLock::takeFlock(readFd)) {
            ::close(readFd);
            failOpen(OpenFailureText::busy(target, *holder));
        }
    }
    m_port.setPortName(target);
    if (!m_port.open(QIODevice::WriteOnly)) {
        if (readFd >= 0)
            ::close(readFd);
        failOpen(OpenFailureText::serial(target, m_port.error(), m_port.errorString()));
    }
    if (readFd < 0) {
        m_port.close();
        failOpen(qt_error_string(readError));
    }
    try {
        m_reader = std::make_unique<SerialReader>(readFd, ReadAheadSize);
    } catch (const PlatformError& error) {
        m_port.close();
        failOpen(error.text());
    }
    m_reader->setPrompt(m_promptReads);
    connect(m_reader.get(), &SerialReader::readyRead, this, &SerialLink::pull);
    connect(m_reader.get(), &SerialReader::failed, this, &SerialLink::deviceGone);
    try {
        if (!SerialTermios::enableReceiver(m_port.handle()))
            throw PlatformError(tr("The receiver cannot be turned on"));
        applyLine(m_line);
    } catch (const PlatformError& error) {
        closePort(false);
        failOpen(error.text());
    }

    endOpenFailures();
    m_log.add(
        QStringLiteral("Open COM%1 on %2, %3 %4")
            .arg(QString::number(m_comNumber), target, QString::number(m_line.baud), frameName(m_line)));
    m_output.clear();
    applyFlow();
    m_controlLines = m_controlLinesAtOpen;
    m_lineRefused = {};
    applyControlLines();
    m_lineWatch.start(*m_lines);
    setState(State::Open);
}

void SerialLink::failOpen(const QString& reason) {
    const QString text = tr("Cannot open COM%1: %2").arg(QString::number(m_comNumber), reason);
    noteOpenFailure(text);
    throw PlatformError(text);
}

void SerialLink::noteOpenFailure(const QString& text) {
    if (text != m_openFailure.entry())
        endOpenFailures();
    m_openFailure.occur(m_log, text);
    setState(State::Failed, text);
}

void SerialLink::endOpenFailures() {
    m_openFailure.end(m_log, QStringLiteral("Ended after %1 times: %2")
                                 .arg(QString::number(m_openFailure.count()), m_openFailure.entry()));
}

void SerialLink::closePort(bool notify) {
    if (m_remote) {
        const bool wasOpen = remoteOpen();
        retireRemote();
        if (wasOpen)
            m_log.add(QStringLiteral("Close COM%1").arg(m_comNumber));
        if (notify)
            setState(State::Closed);
        return;
    }
    if (!m_port.isOpen())
        return;
    m_gateTimer.stop();
    m_lineWatch.stop(); // before the device closes under its wait
    if (inBreak()) {
        m_breakTimer.stop();
        m_lines->setBreak(false);
    }
    m_reader.reset();
    SerialTermios::discardOutput(m_port.handle());
    m_port.close();
    m_port.clearError();
    m_output.clear();
    m_log.add(QStringLiteral("Close COM%1").arg(m_comNumber));
    if (notify)
        setState(State::Closed);
}

void SerialLink::requireOpen() const {
    if (!isOpen())
        throw PlatformError(tr("Port not open"));
}

bool SerialLink::osHandlesRtsCts(HwFlowOptions options) {
    return (options & hwfUseRTS) && (options & hwfRequireCTS);
}

bool SerialLink::transmitAllowed() const {
    const bool needCts = (m_line.hwFlow & hwfRequireCTS) && !osHandlesRtsCts(m_line.hwFlow);
    const bool needDsr = m_line.hwFlow & hwfRequireDSR;
    if (!needCts && !needDsr)
        return true;
    // A device without status lines never raises them, so its output waits.
    const ModemLines lines = m_lines->modemLines().value_or(ModemLines{});
    return (!needCts || lines.cts) && (!needDsr || lines.dsr);
}

void SerialLink::flushOutput() {
    if (m_output.isEmpty() || !isOpen()) {
        m_gateTimer.stop();
        return;
    }
    if (!transmitAllowed()) {
        if (!m_gateTimer.isActive())
            m_gateTimer.start();
        return;
    }
    m_gateTimer.stop();
    m_port.write(std::exchange(m_output, {}));
}

void SerialLink::applyFlow() {
    m_reader->setFlow({});
    setThrottleLines(*m_lines, m_line.hwFlow, true);
    const HwFlowOptions options = m_line.hwFlow;
    const bool sendsXoff = m_line.swFlow == swfBoth;
    if (!(options & (hwfUseRTS | hwfUseDTR)) && !sendsXoff)
        return;
    // Runs on the reader's thread too: it takes copies, never the component's members.
    m_reader->setFlow({.holdAt = HoldFarEndAt,
                       .resumeAt = ResumeFarEndAt,
                       .hold = [lines = m_lines.get(), options, sendsXoff, fd = m_port.handle()](bool held) {
                           setThrottleLines(*lines, options, !held);
                           // The kernel's IXOFF sees only its own buffer, behind the reader's store.
                           if (sendsXoff)
                               SerialTermios::sendFlowCharacter(fd, held);
                       }});
}

void SerialLink::setThrottleLines(SerialLineControl& lines, HwFlowOptions options, bool high) {
    // A device without the line cannot be throttled by it; the flow rules go on all the same. With
    // RTS/CTS the kernel drops RTS too once its own buffer fills behind the held reader, and raises
    // it as the reader drains that buffer, which happens only after this has raised it.
    if (options & hwfUseRTS)
        lines.setRts(high);
    if (options & hwfUseDTR)
        lines.setDtr(high);
}

qint64 SerialLink::writeRoom() const {
    if (!isOpen())
        return 0;
    if (m_remote)
        return std::max<qint64>(0, OutBufferSize - m_remote->bytesToWrite());
    return std::max<qint64>(0, OutBufferSize - m_port.bytesToWrite() - m_output.size());
}

void SerialLink::write(const QByteArray& bytes) {
    requireOpen();
    if (bytes.size() > writeRoom())
        throw PlatformError(
            tr("Output buffer full: %1 bytes do not fit into %2 free").arg(bytes.size()).arg(writeRoom()));
    if (m_remote) {
        m_remote->write(bytes); // the server keeps its own flow control
        return;
    }
    m_output += bytes;
    flushOutput();
}

Link::ModemLines SerialLink::modemLines() const {
    if (!isOpen())
        return {};
    if (m_remote)
        return m_remoteLines;
    return m_lines->modemLines().value_or(ModemLines{});
}

void SerialLink::setPromptReads(bool prompt) {
    m_promptReads = prompt;
    if (m_reader)
        m_reader->setPrompt(prompt);
}

void SerialLink::sendBreak(int ticks) {
    requireOpen();
    if (ticks < 1 || ticks > MaxBreakTicks)
        throw PlatformError(tr("Break of %1 ticks not supported").arg(ticks));
    if (inBreak())
        throw PlatformError(tr("A break already holds the line"));
    if (m_remote)
        m_remote->request([](ComPortOption& option) { option.setBreak(true); });
    else
        m_lines->setBreak(true);
    m_breakTimer.start(ticks * BreakTickMs);
}

void SerialLink::endBreak() {
    if (m_remote)
        m_remote->request([](ComPortOption& option) { option.setBreak(false); });
    else
        m_lines->setBreak(false);
    Q_EMIT breakEnded();
}

void SerialLink::setLineControl(std::unique_ptr<SerialLineControl> lines) {
    m_lineWatch.stop();
    if (m_reader)
        m_reader->setFlow({}); // its hold reaches the wires being replaced
    m_lines = lines ? std::move(lines) : std::make_unique<DeviceLineControl>(m_port);
    if (m_port.isOpen()) {
        applyFlow();
        m_lineWatch.start(*m_lines);
    }
}

void SerialLink::pull() {
    m_pullQueued = false;
    // A handler that runs the event loop gets no second data event inside the first: what comes
    // meanwhile is fetched once it returns.
    if (!isOpen() || m_pulling)
        return;
    const QScopedValueRollback pulling(m_pulling, true);
    // Blocks that keep coming are handed on in one turn of the event loop, for a few milliseconds
    // at most, so that a flood costs one turn per slice rather than one per block.
    QElapsedTimer slice;
    slice.start();
    do {
        SerialReader::Taken taken = m_reader->take(InBufferSize);
        if (taken.bytes.isEmpty())
            return;
        m_lineWatch.noteData();
        const qsizetype size = taken.bytes.size();
        deliver(std::move(taken.bytes), taken.firstRead);
        // Held for the flow control until handed on; a handler may have closed the port.
        if (m_reader)
            m_reader->release(size);
    } while (isOpen() && m_reader->waiting() > 0 && slice.elapsed() < PullSliceMs);
    // The reader announces data only once until it is taken, so whatever is left is fetched in
    // the next turn.
    if (isOpen() && m_reader->waiting() > 0)
        queuePull();
}

void SerialLink::queuePull() {
    if (std::exchange(m_pullQueued, true))
        return;
    QMetaObject::invokeMethod(this, &SerialLink::pull, Qt::QueuedConnection);
}

void SerialLink::portError(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
        error == QSerialPort::WriteError)
        deviceGone(m_port.errorString());
}

// A device that went away (adapter pulled, far end of a pseudo-terminal closed) closes the port once.
void SerialLink::deviceGone(const QString& reason) {
    if (!isOpen())
        return;
    // What the device delivered before it went is still handed on.
    SerialReader::Taken rest = m_reader->take(m_reader->waiting());
    m_log.add(QStringLiteral("COM%1 lost: %2").arg(QString::number(m_comNumber), reason));
    closePort(false);
    if (!rest.bytes.isEmpty())
        deliver(std::move(rest.bytes), rest.firstRead);
    setState(State::Lost, reason);
    Q_EMIT deviceLost();
}

void SerialLink::setControlLine(ControlLine line, bool high) {
    m_controlLines[index(line)] = high;
    if (!isOpen() || flowDrives(line) || controlLineRefused(line))
        return;
    if (m_remote) {
        m_userAsked[index(line)] = true; // its silence is news to the user
        (void)putControlLine(line, high);
        return;
    }
    if (!putControlLine(line, high))
        throw PlatformError(tr("The driver refused to set %1 on COM%2: the device has no such line, or "
                               "does not let it be set (a pseudo-terminal has neither DTR nor RTS).")
                                .arg(controlLineName(line))
                                .arg(m_comNumber));
}

QString SerialLink::controlLineName(ControlLine line) {
    return line == ControlLine::Dtr ? QStringLiteral("DTR") : QStringLiteral("RTS");
}

bool SerialLink::putControlLine(ControlLine line, bool high) {
    if (m_remote) {
        // Taken for now: the server's answer, or its silence, judges it.
        m_remote->request([line, high](ComPortOption& option) {
            if (line == ControlLine::Dtr)
                option.setDtr(high);
            else
                option.setRts(high);
        });
        return true;
    }
    const bool taken = line == ControlLine::Dtr ? m_lines->setDtr(high) : m_lines->setRts(high);
    // Not tried again until the next open, so the log says it once; the lines' menu shows it.
    if (!taken && !std::exchange(m_lineRefused[index(line)], true))
        m_log.add(QStringLiteral("The driver refused to set %1 on COM%2")
                      .arg(controlLineName(line), QString::number(m_comNumber)));
    return taken;
}

bool SerialLink::flowDrives(ControlLine line) const {
    if (line == ControlLine::Rts)
        return m_line.hwFlow & hwfUseRTS;
    return m_line.hwFlow & hwfUseDTR;
}

void SerialLink::applyControlLines() {
    if (!isOpen())
        return;
    for (const ControlLine line : {ControlLine::Dtr, ControlLine::Rts}) {
        if (!flowDrives(line) && !controlLineRefused(line))
            (void)putControlLine(line, controlLine(line));
    }
}
