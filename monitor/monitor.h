#pragma once

#include "codec/ProtocolFrame.h"
#include "codec/SendText.h"
#include "controls/HighlightRules.h"
#include "monitor/AnswerRules.h"
#include "monitor/FileSender.h"
#include "monitor/MonitorComponents.h"
#include "platform/ProgramFolder.h"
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
class ControlLineMenu;
class DeviceReopen;
class HexDumpHistory;
class HexDumpStream;
class IniFile;
class MenuEntry;
class PortComponent;
class QAction;
class ResponseClock;
class QComboBox;
class QLabel;
class QMenu;
class SerialPortComponent;
class StatusLightController;
class TcpPortComponent;
class TcpReconnect;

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
    void ClearAll();
    void ClearHexView();
    void ClearSnap();

    friend struct FormAccess; // tests and benchmarks reach the form through it
    [[nodiscard]] const MonitorComponents& components() const { return m_parts; }
    [[nodiscard]] SerialPortComponent* serialPort() const { return portCom; }
    [[nodiscard]] TcpPortComponent* socketPort() const { return portSock; }
    [[nodiscard]] const QByteArray& sendData() const { return SendData; }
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

    // Connection ------------------------------------------------------------------------------
    void OpenComPort();
    void CloseComPort();
    // The link that sends: the serial one while "Serial" is chosen, else the TCP one.
    [[nodiscard]] PortComponent* ActivePort() const;
    // Whether the active link has a peer to take a frame: open, and for a listening server, a
    // client attached.
    [[nodiscard]] bool ActivePortReady() const;
    // Asks the user for a server address (the address dialog); nothing when cancelled.
    using AddressPrompt = std::function<std::optional<QString>(QWidget* owner)>;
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
    // How long a frame waits for room in the port's output buffer before it is refused.
    static constexpr int frameWaitMs = 3000;

    // Menu entries' handlers, which the menu tables name (MenuTable) ----------------------------
    void mnPortNumClick(MenuEntry& entry);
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
    [[nodiscard]] const QList<AnswerRule>& answerRules() const { return m_answerRules; }
    [[nodiscard]] bool answersOn() const { return m_answersOn; }
    // Takes the rules (at most maxAnswerRules) and the switch, and stores them in the INI file.
    void SetAnswerRules(const QList<AnswerRule>& rules, bool on);
    // Opens the rules dialog; the rules change when it is confirmed.
    void EditAnswerRules();
    // The most answers that wait for their delay at once: a flood of matches beyond it is dropped,
    // so that a short pattern arriving in bulk cannot pile up timers without end.
    static constexpr int maxPendingAnswers = 256;

    // File sending ----------------------------------------------------------------------------
    // Opens the file-sending dialog.
    void AskFileToSend();
    // Starts sending the file's bytes as they are through the active link; raises PlatformError
    // when the file cannot be read, the link is not ready or a file is being sent already.
    void SendFile(const QString& path, const FileSender::Options& options = {});
    [[nodiscard]] FileSender* fileSender() const { return m_fileSender; }
    // How much of a sent file view A shows.
    static constexpr qint64 fileEchoCap = 16 * 1024;
    // Session tools: capture, time stamps, response time -------------------------------------
    // Asks for a capture file; nothing when cancelled.
    using FilePrompt = std::function<std::optional<QString>(QWidget* owner)>;
    void setCapturePrompt(FilePrompt prompt);
    [[nodiscard]] const CaptureSession& capture() const { return *m_capture; }
    // The caption's context menu; view A's menu shows its entries after its own.
    [[nodiscard]] QMenu* sessionMenu() const { return popSession; }
    // The lights' context menu: DTR and RTS.
    [[nodiscard]] ControlLineMenu* controlLineMenu() const { return popControlLines; }
    // Consoles: the context menus of view A, view B, the terminal and the grid.
    [[nodiscard]] QMenu* textViewMenu() const { return popTextView; }
    [[nodiscard]] QMenu* hexViewMenu() const { return popHexView; }
    [[nodiscard]] QMenu* terminalMenu() const { return popTerminal; }
    [[nodiscard]] QMenu* snapGridMenu() const { return popSnapGrid; }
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
    void socketOpenChanged(bool open);
    void showConnectFailed();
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
    void WriteWaitingFrame();
    void DropWaitingFrame();
    void RefuseWaitingFrame();
    void actSendAfterRefreshExecute();
    void LoadSendItem();
    void SaveSendItem();
    [[nodiscard]] QString CurrentSendItemFile() const;

    // Modem commands
    void ConnectModemCommands();

    // Sent bytes in the views
    void ShowSentCells(const QStringList& cells);
    void EchoSent(QByteArrayView bytes);
    [[nodiscard]] std::array<SlotCode, 5> ProtocolSlots() const;
    // The editor's text as the expansion reads it: code page 949, lines joined.
    [[nodiscard]] static QByteArray EditorBytes(const QString& text);

    // Answer rules
    void ConnectAnswerRules();
    void LoadAnswerRules();
    void ApplyAnswerRules(const QList<AnswerRule>& rules, bool on);
    void AnswerReceived(QByteArrayView block);
    void DropPendingAnswers();
    // Writes once per flood, to the activity log, that matches are being dropped.
    void NoteAnswerFlood();
    void SendAnswer(const AnswerRule& rule);

    // File sending
    void ConnectFileSending();
    // Session tools
    void SetUpSessionTools();
    void Received(PortComponent* port);
    void Sent(const QByteArray& bytes);
    void mnCaptureClick();
    void mnTimeStampsClick();
    // Starts a row of view A with the time, and the response time when there is one.
    void WriteTimeMark(std::optional<double> responseMs);
    void MarkEcho();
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
    SerialPortComponent* portCom = nullptr;
    TcpPortComponent* portSock;
    StatusLightController* apdLights;
    int m_tag = 0;
    std::optional<ProgramFolder> m_programFolder;
    AddressPrompt m_addressPrompt;
    TfrmMonitor* m_otherPanel = nullptr;
    QString m_connectAddress;           // as typed, for the failure text
    QString m_sockMessageBeforeConnect; // shown again once the connection stands
    QByteArray m_breakText;             // goes out when the break ends
    struct WaitingFrame {
        PortComponent* port;
        ComposedFrame frame;
    };
    std::optional<WaitingFrame> m_waitingFrame; // composed, waiting for room in its port
    QTimer m_frameDeadline;
    QList<AnswerRule> m_answerRules;
    bool m_answersOn = false;
    AnswerMatcher m_answerMatcher;
    QObject* m_pendingAnswers = nullptr; // parent of the timers of answers not yet sent
    int m_answersWaiting = 0;            // those timers that have not fired
    bool m_answerFloodNoted = false;     // until the answers waiting have all gone
    QAction* m_answersSwitch = nullptr;
    FileSender* m_fileSender = nullptr;
    qint64 m_fileEchoed = 0; // bytes of the file being sent that view A shows
    CaptureSession* m_capture = nullptr;
    ResponseClock* m_response = nullptr;
    FilePrompt m_capturePrompt;
    QMenu* popSession = nullptr;
    ControlLineMenu* popControlLines = nullptr;
    DeviceReopen* m_reopen = nullptr;
    TcpReconnect* m_reconnect = nullptr;
    QString m_sockMessageBeforeWait; // shown again once a reconnect holds
    bool m_reconnectAttempt = false; // the connection being made is a reconnect's
    QAction* mnCapture = nullptr;
    QAction* mnTimeStamps = nullptr;
    int m_timeStampGapMs = 20;
    QElapsedTimer m_lastTraffic; // since the last block either way, for the time stamps' gap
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
    SendCounters Counters; // ShortCount and LongCount
    std::array<QComboBox*, 5> ProtocolBoxes{};
    QByteArray SendData;
    HexLineAssembler HexLines; // HexLine, HexPart, HexLineCount and HexAddress: the unfinished line
    std::unique_ptr<HexDumpStream> HexStream;
    quint32 SendItemNo = 1;
    bool m_sendItemRead = false; // the editor holds the text of SendItemNo's file
    qint32 SnapCol = 1;
};
