#pragma once

#include "links/ActivityLog.h"
#include "links/ComPortMap.h"
#include "links/ComPortOption.h"
#include "links/LineStatusWatch.h"
#include "links/Link.h"
#include "links/RecurringEntry.h"
#include "links/SerialLineControl.h"
#include "links/SerialReader.h"
#include "links/SocketAddress.h"
#include "links/StopBits.h"

#include <QFlags>
#include <QPointer>
#include <QSerialPort>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

class RemoteSerialPort;

// A serial link on QSerialPort with the surface the monitor panel relies on: a COM number mapped
// to a device, an Open switch, line settings that apply at once to an open port, flow control
// on what is held, bounded input and output, break and modem lines, an activity log, and
// received blocks of at most InBufferSize pushed on the thread the link lives on (the UI thread).
// Every failure raises PlatformError; a device that goes away closes the port once.
//
// A COM number mapped to "rfc2217://host:port" is a port on another machine (RemoteSerialPort): open()
// then starts connecting and returns with the link opening; it opens once the server agrees to RFC
// 2217, or fails (stateChanged) with the reason. The settings, the control lines and break go to the
// server as requests, and what it answers is what the link holds (lineConfirmed); a setting it
// refuses, or a control line the user set that it leaves unanswered, is told by settingRefused. Its
// modem and line state notifications drive modemLinesChanged, lineError and breakDetected. A server
// that goes is a lost device (deviceLost).
class SerialLink : public Link {
    Q_OBJECT
public:
    enum ParityCode { pNone, pOdd, pEven, pMark, pSpace };
    enum SwFlowOption { swfNone, swfBoth };
    enum HwFlowOption {
        hwfUseRTS = 0x1,     // RTS throttles the far end while what is held reaches HoldFarEndAt
        hwfRequireCTS = 0x2, // transmit only while CTS is high
        hwfRequireDSR = 0x4, // transmit only while DSR is high
        hwfUseDTR = 0x8,     // DTR throttles the far end as RTS does
    };
    Q_DECLARE_FLAGS(HwFlowOptions, HwFlowOption)

    static constexpr qint64 InBufferSize = 4096;
    // Read from the device ahead of the block being handed on, on the reader's thread: enough to carry a
    // flood over a repaint or two of the UI thread.
    static constexpr qint64 ReadAheadSize = 64 * InBufferSize;
    static constexpr qint64 OutBufferSize = 8192;
    static constexpr qint64 BufferFull = 3072;
    static constexpr qint64 BufferResume = 1024;
    // The thresholds above are for a block of InBufferSize alone, which is handed on at once; the
    // far end is held by everything between the device and the receivers (the reader's store and
    // the block being handed on), at the same three quarters and one quarter of that whole.
    static constexpr qint64 HeldCapacity = ReadAheadSize + InBufferSize;
    static constexpr qint64 HoldFarEndAt = HeldCapacity * BufferFull / InBufferSize;
    static constexpr qint64 ResumeFarEndAt = HeldCapacity * BufferResume / InBufferSize;
    static constexpr int BreakTickMs = 55;
    static constexpr int MaxBreakTicks = 18; // about a second

    struct LineSettings {
        qint32 baud = 19200;
        int dataBits = 8;
        ParityCode parity = pNone;
        StopBitCode stopBits = StopBitCode::One;
        SwFlowOption swFlow = swfNone;
        HwFlowOptions hwFlow;

        friend bool operator==(const LineSettings&, const LineSettings&) = default;
    };

    explicit SerialLink(ComPortMap portMap, QObject* parent = nullptr);
    ~SerialLink() override;

    [[nodiscard]] int ComNumber() const { return m_comNumber; }
    // Takes effect at the next open; on an open port it re-opens on the new number at once.
    void setComNumber(int number);

    // Opening maps ComNumber to its device and raises PlatformError when that fails.
    void open() override;
    void setOpen(bool open);
    [[nodiscard]] bool isOpen() const override;
    void close() override;

    [[nodiscard]] qint32 Baud() const { return m_line.baud; }
    [[nodiscard]] int DataBits() const { return m_line.dataBits; }
    [[nodiscard]] ParityCode Parity() const { return m_line.parity; }
    // As the user chose it; what the line runs follows from it and DataBits (links/StopBits.h).
    [[nodiscard]] StopBitCode StopBits() const { return m_line.stopBits; }
    [[nodiscard]] SwFlowOption SWFlowOptions() const { return m_line.swFlow; }
    [[nodiscard]] HwFlowOptions HWFlowOptions() const { return m_line.hwFlow; }

    // On a closed port each value waits for the next open (which then fails when the driver
    // refuses it); on an open port it applies at once, and a refusal raises PlatformError and
    // keeps the previous value.
    void setBaud(qint32 baud);
    void setDataBits(int bits);
    void setParity(ParityCode parity);
    void setStopBits(StopBitCode code);
    void setSWFlowOptions(SwFlowOption option);
    void setHWFlowOptions(HwFlowOptions options);
    // What a line with these settings runs, as "8N1" or "5N1.5".
    [[nodiscard]] static QString frameName(const LineSettings& line);
    // All six at once, by the same rules.
    [[nodiscard]] const LineSettings& line() const { return m_line; }
    void setLine(const LineSettings& line) { change(line); }

    // The activity log file (full path); empty switches logging off.
    [[nodiscard]] QString LogName() const { return m_log.path(); }
    void setLogName(const QString& path) { m_log.setPath(path); }

    [[nodiscard]] qint64 writeRoom() const override;
    [[nodiscard]] qint64 writeCapacity() const override { return OutBufferSize; }
    // Raises PlatformError when the port is closed or the output buffer cannot take the bytes.
    void write(const QByteArray& bytes) override;
    [[nodiscard]] ModemLines modemLines() const override;
    void setPromptReads(bool prompt) override;
    // The flow options hold the far end (RTS or DTR low, or XOFF sent).
    [[nodiscard]] bool holdsFarEnd() const { return m_reader && m_reader->holdsFarEnd(); }

    // Raises the break and returns; it ends after ticks of 55 ms (1 to MaxBreakTicks) with
    // breakEnded(). Refused while the port is closed or a break already holds the line.
    void sendBreak(int ticks);
    [[nodiscard]] bool inBreak() const { return m_breakTimer.isActive(); }

    enum class ControlLine { Dtr, Rts };
    // The user's DTR and RTS outputs. At each open the lines take their state at open, before
    // anything is read; a change applies at once to an open port. A line that the flow options
    // drive (RTS with hwfUseRTS, DTR with hwfUseDTR) follows them and keeps the user's state for
    // when they let it go.
    [[nodiscard]] bool controlLine(ControlLine line) const { return m_controlLines[index(line)]; }
    // Raises PlatformError when the driver refuses the change, once: the line is then refused.
    void setControlLine(ControlLine line, bool high);
    // The driver refused to set the line since the port opened (a pseudo-terminal has no DTR or
    // RTS): its state is unknown, and no change is tried again until the next open.
    [[nodiscard]] bool controlLineRefused(ControlLine line) const { return m_lineRefused[index(line)]; }
    [[nodiscard]] bool controlLineAtOpen(ControlLine line) const { return m_controlLinesAtOpen[index(line)]; }
    void setControlLineAtOpen(ControlLine line, bool high) { m_controlLinesAtOpen[index(line)] = high; }
    [[nodiscard]] bool flowDrives(ControlLine line) const;
    // "DTR" or "RTS".
    [[nodiscard]] static QString controlLineName(ControlLine line);

    // Puts other line wires in place of the device's own (a pseudo-terminal has none).
    void setLineControl(std::unique_ptr<SerialLineControl> lines);

    // The server of the port opened, or being opened, last, while that port is a remote one.
    [[nodiscard]] const std::optional<SocketAddress>& remoteTarget() const { return m_remoteTarget; }
    [[nodiscard]] bool isRemote() const { return m_remoteTarget.has_value(); }
    // Empties the buffers of a remote port's server (PURGE-DATA); a local device keeps its own.
    void purge();
    // How long a remote server has to agree to RFC 2217, and to answer a request.
    void setRemoteDeadlines(int agreementMs, int answerMs);

Q_SIGNALS:
    // The line left a break that sendBreak() raised; not sent when the port closed meanwhile.
    void breakEnded();
    // The device went away under the open port, which has closed (after openChanged(false)).
    void deviceLost();
    // A remote server answered settings: line() holds the values it runs.
    void lineConfirmed();
    // A remote server refused a setting (line() holds what it kept), or left a control line the user
    // set unanswered (it is then refused); the text says which.
    void settingRefused(const QString& text);

private:
    void change(const LineSettings& next);
    // Changes one setting of the line, as change() does.
    template <typename Value> void changeOne(Value LineSettings::*field, Value value) {
        LineSettings next = m_line;
        next.*field = value;
        change(next);
    }
    void applyLine(const LineSettings& line);
    [[noreturn]] void failOpen(const QString& reason);
    void endOpenFailures();
    void closePort(bool notify);
    void requireOpen() const;

    // RTS/CTS together is the driver's own handshake on output; RTS follows what is held as with the
    // other options.
    [[nodiscard]] static bool osHandlesRtsCts(HwFlowOptions options);
    [[nodiscard]] bool transmitAllowed() const;
    void flushOutput();
    // Lets the far end go and hands the reader the watch that holds it by the current options.
    void applyFlow();
    static void setThrottleLines(SerialLineControl& lines, HwFlowOptions options, bool high);
    [[nodiscard]] static std::size_t index(ControlLine line) { return line == ControlLine::Dtr ? 0 : 1; }
    void applyControlLines();
    // Sets the wire; false (and the line refused) when the driver refuses.
    [[nodiscard]] bool putControlLine(ControlLine line, bool high);

    void endBreak();
    void pull();
    void queuePull();
    void portError(QSerialPort::SerialPortError error);
    void deviceGone(const QString& reason);
    void noteOpenFailure(const QString& text);

    void openRemote(const QString& url);
    void remoteOpened();
    void remoteFailed(const QString& reason);
    void remoteLost(const QString& reason);
    void remoteReceived(const QByteArray& data, ReadTime time);
    void remoteNews(const ComPortOption::News& news);
    void remoteUnanswered(ComPortOption::Setting setting);
    void retireRemote();
    [[nodiscard]] bool remoteOpen() const;
    // Sends the settings of line that differ from before (all of them without before).
    void requestLine(const LineSettings& line, const std::optional<LineSettings>& before);
    // Takes a server's answer into m_line; the refusal's words when it refused.
    [[nodiscard]] QString takeAnswer(const ComPortOption::Answer& answer);

    ComPortMap m_portMap;
    QSerialPort m_port; // writes and line settings; the reader reads
    std::unique_ptr<SerialReader> m_reader;
    std::unique_ptr<SerialLineControl> m_lines;
    LineStatusWatch m_lineWatch; // after m_lines, which it watches
    ActivityLog m_log;
    // The same open failure again and again, as while a device is waited for, is one entry.
    RecurringEntry m_openFailure;
    QTimer m_gateTimer;
    QTimer m_breakTimer;

    int m_comNumber = 0;
    LineSettings m_line;

    QByteArray m_output;
    bool m_promptReads = false; // held back while the flow rules forbid transmitting
    bool m_pullQueued = false;
    bool m_pulling = false;
    std::array<bool, 2> m_controlLines{true, true}; // DTR, RTS
    std::array<bool, 2> m_controlLinesAtOpen{true, true};
    std::array<bool, 2> m_lineRefused{};

    QPointer<RemoteSerialPort> m_remote;
    std::optional<SocketAddress> m_remoteTarget;
    ModemLines m_remoteLines;
    std::array<bool, 2> m_userAsked{}; // a DTR or RTS change the user asked for awaits its answer
    quint32 m_faultsLogged = 0;        // the kinds of faulty answer logged for this connection
    quint32 m_silencesLogged = 0;      // the settings logged as unanswered for this connection
    int m_agreementDeadlineMs = 0;     // 0: RemoteSerialPort's own
    int m_answerDeadlineMs = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SerialLink::HwFlowOptions)
