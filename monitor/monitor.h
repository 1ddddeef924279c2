#pragma once

#include "addons/answers/AnswerRules.h"
#include "addons/answers/AnswerTool.h"
#include "addons/filesend/FileSendTool.h"
#include "addons/timestamps/TimeStampTool.h"
#include "codec/ProtocolFrame.h"
#include "codec/SendText.h"
#include "controls/HighlightRules.h"
#include "monitor/LinkStateText.h"
#include "monitor/MonitorComponents.h"
#include "monitor/UdpDialog.h"
#include "platform/ProgramFolder.h"
#include "session/PanelSession.h"
#include "session/SendState.h"
#include "session/Transmitter.h"
#include "views/HexLineAssembler.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class ActionList;
class CaptureSession;
class CaptureTool;
class FramingTool;
struct CharacterFormat;
class MonitorToolContext;
class TimelineHub;
class ScriptHub;
class ControlLineMenu;
class DeviceReopen;
class HexDumpHistory;
class HexDumpStream;
class IniFile;
class MenuEntry;
class Link;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class SerialLink;
class StatusLightController;
class TcpLink;
class TcpReconnect;
class UdpLink;

namespace Ui {
class TfrmMonitor;
}

// One monitor panel: a serial or TCP link, its receive views, the send editor and the frame it
// sends. The main window shows two of them, told apart by Tag. The behaviour is split by concern
// over monitor*.cpp: core, port settings, connection, receive, send, modem commands, answers,
// files, session, lines and echo.
class TfrmMonitor : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
public:
    explicit TfrmMonitor(QWidget* parent = nullptr);
    ~TfrmMonitor() override;

    [[nodiscard]] int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Core ------------------------------------------------------------------------------------
    // Once, after the panel is placed: sets up state and controls and loads the settings.
    // otherPanel is the window's other panel, whose serial port this one must not take.
    void InitMonitor(const ProgramFolder& programFolder, TfrmMonitor* otherPanel = nullptr);
    // Once, when the window closes: closes the links and saves the send text and the slots.
    void SaveSettings();
    // Once, after InitMonitor: the panel feeds the window's timeline and offers it in its menu.
    void AttachTimeline(TimelineHub& hub);
    // Once, after InitMonitor: scripts run from the panel's menu drive its session.
    void AttachScripts(ScriptHub& hub);
    void ClearAll();
    void ClearHexView();
    void ClearSnap();

    friend struct FormAccess; // tests and benchmarks reach the form through it
    [[nodiscard]] const MonitorComponents& components() const { return m_parts; }
    [[nodiscard]] SerialLink* serialPort() const { return portCom; }
    [[nodiscard]] TcpLink* socketPort() const { return portSock; }
    [[nodiscard]] UdpLink* udpPort() const { return portUdp; }
    [[nodiscard]] const QByteArray& sendData() const;
    [[nodiscard]] const HexDumpStream& hexDump() const { return *HexStream; }

    // Port settings ---------------------------------------------------------------------------
    void BuildPortMenu(QMenu* menu);
    void SetPortNumber(qint32 number);
    void SetBaudRate(qint32 baud);
    // Asks for a rate the menu does not list, then sets it as a menu entry would.
    void AskBaudRate();
    void SetDataBits(qint32 bits);
    void SetParity(qint32 code);
    void SetStopBits(qint32 code);
    void SetFlowControl(qint32 code);
    // The labels from the values the serial link holds (a remote server's answers).
    void ShowLineSettings();
    // Opens a serial device by its path under the COM number it has, or the lowest free one.
    void OpenDevice(const QString& path);
    // Opens what the command line names: a device path, "COMn", or "host:port" to connect to.
    void OpenAtStart(const QString& device);

    // Connection ------------------------------------------------------------------------------
    void OpenComPort();
    void CloseComPort();
    // The link that sends: the serial one while "Serial" is chosen, else the TCP one.
    [[nodiscard]] Link* ActivePort() const;
    // Whether the active link has a peer to take a frame: open, and for a listening server, a
    // client attached.
    [[nodiscard]] bool ActivePortReady() const;
    // Asks the user for a server address and telnet or raw (the address dialog), offering the
    // last address with its port (empty before the first) and the link's telnet setting; nothing
    // when cancelled.
    struct AddressAnswer {
        QString address;
        bool telnet = true;
    };
    using AddressPrompt =
        std::function<std::optional<AddressAnswer>(QWidget* owner, const QString& offered, bool telnet)>;
    void setAddressPrompt(AddressPrompt prompt);

    // Receive ---------------------------------------------------------------------------------
    void ShowReceived(const QByteArray& block);
    // Writes the stored HEX dump, the unfinished line included, to a file; raises PlatformError.
    void SaveHexDump(const QString& path);

    // Send ------------------------------------------------------------------------------------
    void RefreshSendData();
    void SendFrame();
    [[nodiscard]] bool SendEnabled() const;
    void SelectSendItem(quint32 slot);
    void InsertAtCaret(const QString& text);
    // How long a frame waits for room in the port's output buffer before it is refused; for a frame
    // that goes in pieces, counted from the last piece that went out.
    static constexpr int frameWaitMs = Transmitter::defaultWaitMs;
    void setFrameWaitMs(int milliseconds);

    // Menu entries' handlers, which the menu tables name (MenuTable) ----------------------------
    void mnPortNumClick(MenuEntry& entry);
    void mnChooseDeviceClick(MenuEntry& entry);
    void mnBaudClick(MenuEntry& entry);
    void mnAnyBaudClick(MenuEntry& entry);
    void mnDataBitClick(MenuEntry& entry);
    void mnParityClick(MenuEntry& entry);
    void mnStopBitClick(MenuEntry& entry);
    void OnFlowCtrlClick(MenuEntry& entry);
    void popAutoSendClick(MenuEntry& entry);
    void mnInsertDateClick(MenuEntry& entry);
    void mnInsertTestStrClick(MenuEntry& entry);
    // A modem command: the entry's bytes go out on the serial link as they are.
    void mnOrderToModemClick(MenuEntry& entry);

    // Answer rules ----------------------------------------------------------------------------
    [[nodiscard]] const QList<AnswerRule>& answerRules() const;
    [[nodiscard]] bool answersOn() const;
    // Takes the rules (at most maxAnswerRules) and the switch, and stores them in the INI file.
    void SetAnswerRules(const QList<AnswerRule>& rules, bool on);
    // Opens the rules dialog; the rules change when it is confirmed.
    void EditAnswerRules();
    static constexpr int maxPendingAnswers = AnswerTool::maxPendingAnswers;

    // File sending ----------------------------------------------------------------------------
    [[nodiscard]] FileSendTool& fileSendTool() const { return *m_fileSendTool; }
    // Session tools: capture, time stamps, response time -------------------------------------
    // Asks for a capture file; nothing when cancelled.
    using FilePrompt = std::function<std::optional<QString>(QWidget* owner)>;
    void setCapturePrompt(FilePrompt prompt);
    [[nodiscard]] const CaptureSession& capture() const;
    // The caption's context menu; view A's menu shows its entries after its own.
    [[nodiscard]] QMenu* sessionMenu() const { return popSession; }
    // The TCP controls' context menu: the server's settings.
    [[nodiscard]] QMenu* socketMenu() const { return popSocket; }
    // The lights' context menu: DTR and RTS.
    [[nodiscard]] ControlLineMenu* controlLineMenu() const { return popControlLines; }
    // Consoles: the context menus of view A and the terminal.
    [[nodiscard]] QMenu* textViewMenu() const { return popTextView; }
    [[nodiscard]] QMenu* terminalMenu() const { return popTerminal; }
    // Asks for the highlight rules, given those in use; nothing when cancelled.
    using HighlightPrompt =
        std::function<std::optional<QList<HighlightRule>>(QWidget* owner, const QList<HighlightRule>& rules)>;
    void setHighlightPrompt(HighlightPrompt prompt);
    [[nodiscard]] const QList<HighlightRule>& highlightRules() const { return m_highlightRules; }

private:
    // Core
    void LoadSettings();
    void ApplyIdentity();
    void ApplyStartOptions(const IniFile& ini, const QByteArray& section);
    void SetUpCheckSumGrid();
    void SetUpProtocolBoxes();
    void SetUpSnapGrid();
    void SetUpActions();
    [[nodiscard]] QByteArray IniSection() const;
    // "Monitor A" or "Monitor B".
    [[nodiscard]] QString PanelName() const;
    [[nodiscard]] IniFile Ini() const;
    void WriteSetting(const char* key, int value) const;

    // Port settings
    struct SavedLine {
        qint32 baud;
        qint32 dataBits;
        qint32 parity;
        qint32 stopBits;
        qint32 flowControl;
    };
    void SeedLine(const SavedLine& line);
    void ConnectPortSettingMenus();
    void labConfigMouseDown(QLabel* label, QMouseEvent* event);
    void popComNumberPopup();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Connection
    void ConnectConnectionControls();
    void UseSerialLink();
    void UseSocketLink();
    void UpdatePortControls();
    void SetLightMonitoring(bool on);
    void btnOpenClick();
    void radComPortClick();
    void chkServerModeClick();
    void btnConnectToServerClick();
    void ConnectToServer(const QString& address);
    void socketOpenChanged(bool open);
    [[nodiscard]] QString OfferedAddress() const;
    void showConnectFailed(const QString& reason, LinkState::Failure failure);
    void SetUpServerSettings();
    // Opens the server's settings; fromServerBox: the box was checked for a server with no port yet.
    void AskServerSettings(bool fromServerBox);
    void ListenAsServer();

    // UDP, chosen from the TCP side's menu
    void SetUpUdpLink();
    // A start device udp://PORT or udp://PORT/HOST:PORT chosen and opened; false for another kind.
    bool OpenUdpAtStart(const QString& device);
    [[nodiscard]] UdpDialog::Settings UdpSettings() const;
    void AskUdpSettings();
    void ApplyUdpSettings(const UdpDialog::Settings& settings);
    void UseUdpLink();
    // Back to the TCP link when UDP is the one in use; false when it was not.
    bool LeaveUdpLink();
    void ShowUdpState();

    // The links' state in words
    void SetSerialState(LinkState state);
    void SetSocketState(LinkState state);
    void ShowLinkStates();
    [[nodiscard]] LinkState SerialStateOf(LinkState::Kind kind, int number, QString detail = {}) const;
    // A remote serial port's connection in words, as it opens, fails or opens again.
    void ShowRemotePortState();
    [[nodiscard]] QString ListenName() const;
    [[nodiscard]] QString TargetName() const;
    void showPeerDropped(const QString& reason);
    // A line in the panel's activity log.
    void LogActivity(const QString& event) const;
    void actBreakExecute();
    void sendBreakText();

    // Receive
    void ConnectReceivePath();
    void ShowInTextView(const QByteArray& block);
    void ShowInHexView(const QByteArray& block);
    void ShowInSnapGrid(const QByteArray& block);
    void actSaveDataExecute();

    // Send
    void ConnectSendPath();
    // The transmit queue of the active link.
    [[nodiscard]] Transmitter* ActiveTransmitter() const;
    void SendTyped(const QByteArray& bytes);
    void actSendAfterRefreshExecute();
    [[nodiscard]] SendState& Send() const;
    void ShowCheckSums();
    void ShowProtocolSlots();

    // Modem commands
    void ConnectModemCommands();

    // Sent bytes in the views
    void ShowSentCells(const ComposedFrame& frame);
    void EchoSent(QByteArrayView bytes);
    // The serial line's character format while the serial link is active, for the framing's gaps.
    [[nodiscard]] std::optional<CharacterFormat> LineFormat() const;

    // Answer rules
    void ConnectAnswerRules();

    // File sending
    void ConnectFileSending();
    // Session tools
    void SetUpSessionTools();
    void SetUpLineTools();
    void AddReconnectChoices();
    // Consoles: scrollback, copy, find and highlight rules
    void SetUpConsoles();
    void SetUpHighlightRules();
    void ApplyHighlightRules(const QList<HighlightRule>& rules);
    void mnHighlightRulesClick();
    void ReconnectSocket();

    std::unique_ptr<Ui::TfrmMonitor> ui;
    MonitorComponents m_parts;
    ActionList* m_actions;
    PanelSession* m_session = nullptr;
    SerialLink* portCom = nullptr;
    TcpLink* portSock = nullptr;
    UdpLink* portUdp = nullptr;
    StatusLightController* apdLights;
    int m_tag = 0;
    std::optional<ProgramFolder> m_programFolder;
    AddressPrompt m_addressPrompt;
    TfrmMonitor* m_otherPanel = nullptr;
    QString m_connectAddress; // as typed, for the failure text
    QByteArray m_breakText;   // goes out when the break ends
    int m_frameWaitMs = frameWaitMs;
    AnswerTool* m_answerTool = nullptr;
    FileSendTool* m_fileSendTool = nullptr;
    std::unique_ptr<MonitorToolContext> m_toolContext;
    CaptureTool* m_captureTool = nullptr;
    FramingTool* m_framingTool = nullptr;
    QMenu* popSession = nullptr;
    ControlLineMenu* popControlLines = nullptr;
    DeviceReopen* m_reopen = nullptr;
    TcpReconnect* m_reconnect = nullptr;
    QMenu* popSocket = nullptr;
    LinkState m_serialState;
    LinkState m_socketState{LinkState::Kind::ClientMode};
    QString m_lastPeer;              // a server's client, for the words when it leaves
    bool m_starting = false;         // InitMonitor runs: no dialog is opened for a start option
    bool m_reconnectAttempt = false; // the connection being made is a reconnect's
    TimeStampTool* m_timeStampTool = nullptr;
    std::unique_ptr<HexDumpHistory> m_hexHistory;
    QMenu* popTextView = nullptr;
    QMenu* popHexView = nullptr;
    QMenu* popTerminal = nullptr;
    QMenu* popSnapGrid = nullptr;
    QList<HighlightRule> m_highlightRules;
    HighlightMatcher m_highlighter;
    HighlightPrompt m_highlightPrompt;

    // The panel's state.
    qint32 PortNumber = 0;
    std::array<QComboBox*, 5> ProtocolBoxes{};
    HexLineAssembler HexLines; // HexLine, HexPart, HexLineCount and HexAddress: the unfinished line
    std::unique_ptr<HexDumpStream> HexStream;
    qint32 SnapCol = 1;
};
