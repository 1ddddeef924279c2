#include "monitor/monitor.h"

#include "addons/capture/CaptureSession.h"
#include "addons/capture/CaptureTool.h"
#include "addons/framing/FramingTool.h"
#include "addons/scripts/ScriptHub.h"
#include "addons/scripts/SessionScriptPanel.h"
#include "addons/timeline/TimelineTool.h"
#include "codec/ProtocolFrame.h"
#include "controls/ActionList.h"
#include "links/ComPortMap.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "monitor/HexDumpHistory.h"
#include "monitor/MonitorLayout.h"
#include "monitor/MonitorToolContext.h"
#include "monitor/StatusLightController.h"
#include "platform/ErrorHandler.h"
#include "platform/IniFile.h"
#include "session/SendItems.h"
#include "session/SendState.h"
#include "ui_monitor.h"
#include "views/HexDumpStream.h"

#include <QCursor>
#include <QKeySequence>
#include <QMenu>

namespace {

struct Identity {
    const char* caption;
    const char* sendCaption;
    const char* convAndSendCaption;
    Qt::Key sendKey;
    Qt::Key convAndSendKey;
    Qt::Key clearKey;
    const char* logName;
};

constexpr Identity monitorA{"Monitor A", "F5", "F6", Qt::Key_F5, Qt::Key_F6, Qt::Key_F11, "Left.Log"};
constexpr Identity monitorB{"Monitor B", "F7", "F8", Qt::Key_F7, Qt::Key_F8, Qt::Key_F12, "Right.Log"};

} // namespace

TfrmMonitor::TfrmMonitor(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TfrmMonitor>())
    , m_parts(this)
    , m_actions(new ActionList(this))
    , apdLights(new StatusLightController(this)) {
    ui->setupUi(this);
    MonitorLayout::finish(this);
    apdLights->setLights({ui->litCTS, ui->litDSR, ui->litDCD, ui->litRing, ui->litTxD, ui->litRxD,
                          ui->litError, ui->litBreak});
}

TfrmMonitor::~TfrmMonitor() = default;

QByteArray TfrmMonitor::IniSection() const {
    return "comport" + QByteArray::number(m_tag);
}

IniFile TfrmMonitor::Ini() const {
    return IniFile(m_programFolder->iniFileName());
}

void TfrmMonitor::WriteSetting(const char* key, int value) const {
    Ini().writeInteger(IniSection(), key, value);
}

void TfrmMonitor::InitMonitor(const ProgramFolder& programFolder, TfrmMonitor* otherPanel) {
    m_starting = true;
    m_programFolder = programFolder;
    m_otherPanel = otherPanel;
    m_session = new PanelSession(LinkSetup{ComPortMap(programFolder.iniFileName())}, this);
    portCom = m_session->link<SerialLink>();
    portSock = m_session->link<TcpLink>();
    m_session->setWaitMs(m_frameWaitMs);
    // A port no TCP link can use reads as the key's default.
    const int tcpPort = Ini().readInteger(IniSection(), "TCP port", TcpLink::telnetPort);
    portSock->setWsPort(tcpPort >= 1 && tcpPort <= 65535 ? static_cast<quint16>(tcpPort)
                                                         : TcpLink::telnetPort);

    HexLines.clear();
    ui->crtHex->Write(HexLines.HexLine());
    HexStream = std::make_unique<HexDumpStream>();
    SnapCol = 1;
    ui->pnlInterval->setCaption(m_parts.mn1sec->text());
    setFixedWidth(508);
    SetUpCheckSumGrid();
    SetUpProtocolBoxes();
    SetUpSnapGrid();
    SetUpActions();
    ConnectPortSettingMenus();
    ConnectConnectionControls();
    SetUpServerSettings();
    SetUpUdpLink();
    ConnectReceivePath();
    ConnectSendPath();
    ConnectModemCommands();
    SetUpSessionTools();
    ConnectAnswerRules();
    ConnectFileSending();
    SetUpLineTools();
    SetUpConsoles();
    LoadSettings();
    ErrorHandler::guard([this] { m_answerTool->load(); });
    BuildPortMenu(m_parts.popComNumber);
    ui->edtBreak->clear();
    m_starting = false;
}

void TfrmMonitor::SetUpCheckSumGrid() {
    StringGrid* grid = ui->grdCheckSum;
    const int widths[] = {39, 50, 40};
    for (int column = 0; column < 3; ++column)
        grid->setColumnWidth(column, widths[column]);
    grid->setCells(1, 0, QStringLiteral("10 d"));
    grid->setCells(2, 0, QStringLiteral("16 h"));
    const char* const headings[] = {"count", "sum", " ^", "xor", "crc16", "crc32"};
    for (int row = 1; row <= 6; ++row)
        grid->setCells(0, row, QString::fromLatin1(headings[row - 1]));
    grid->setCells(1, 3, QStringLiteral("*"));
    grid->setCells(1, 6, QStringLiteral("*"));
}

void TfrmMonitor::SetUpProtocolBoxes() {
    ProtocolBoxes = {ui->chk1, ui->chk2, ui->chk3, ui->chk4, ui->chk5};
    for (QComboBox* box : ProtocolBoxes) {
        for (const QLatin1StringView name : ProtocolNames)
            box->addItem(name);
        box->setCurrentIndex(0);
        box->setMaxVisibleItems(static_cast<int>(ProtocolNames.size()));
    }
}

void TfrmMonitor::SetUpSnapGrid() {
    StringGrid* grid = ui->grdSnap;
    grid->setCells(0, 1, tr("Tns"));
    grid->setCells(0, 2, tr("Rcv"));
    for (int column = 1; column < grid->columnCount(); ++column)
        grid->setCells(column, 0, QString::number(column));
}

void TfrmMonitor::SetUpActions() {
    const auto sendable = [this] { return SendEnabled(); };
    m_actions->add(
        ui->actSendData, [this] { SendFrame(); }, sendable);
    m_actions->add(
        ui->actSendAfterRefresh, [this] { actSendAfterRefreshExecute(); }, sendable);
    m_actions->add(ui->actClearData, [this] { ClearAll(); });
    m_actions->add(
        ui->actAutoSend, [this] { Send().setAutoSendOn(ui->btnAutoSend->isChecked()); }, sendable);
    // A second break while one holds the line is not taken: the button is out for those 55 ms.
    m_actions->add(
        ui->actBreak, [this] { actBreakExecute(); }, [this] { return SendEnabled() && !portCom->inBreak(); });
    m_actions->add(ui->actSaveData, [this] { actSaveDataExecute(); });
    for (QAction* action : {ui->actSendData, ui->actSendAfterRefresh, ui->actClearData, ui->actSaveData})
        addAction(action);
    ActionList::bind(ui->btnSend, ui->actSendData);
    ActionList::bind(ui->btnConvAndSend, ui->actSendAfterRefresh);
    ActionList::bind(ui->btnClear, ui->actClearData);
    ActionList::bind(ui->btnAutoSend, ui->actAutoSend);
    ActionList::bind(ui->btnBreak, ui->actBreak);
    ErrorHandler::connect(ui->btnClearSnap, &QAbstractButton::clicked, this, &TfrmMonitor::ClearSnap);
}

QString TfrmMonitor::PanelName() const {
    return QString::fromLatin1((m_tag == 0 ? monitorA : monitorB).caption);
}

void TfrmMonitor::AttachTimeline(TimelineHub& hub) {
    auto* timeline =
        new TimelineTool(*m_toolContext, hub, m_tag == 0 ? Timeline::Panel::A : Timeline::Panel::B, this);
    timeline->setFramed(m_framingTool->isOn());
    connect(m_framingTool, &FramingTool::switched, timeline, &TimelineTool::setFramed);
    connect(m_framingTool, &FramingTool::framed, timeline, &TimelineTool::addFrame);
}

void TfrmMonitor::AttachScripts(ScriptHub& hub) {
    auto* script = new SessionScriptPanel(
        *m_session, [this] { return ComPortMap(m_programFolder->iniFileName()); }, this);
    hub.setPanel(m_tag, script);
    auto* entry = new QAction(tr("스크립트 실행(&R)..."), this);
    entry->setObjectName(QStringLiteral("mnRunScript"));
    m_toolContext->addMenuEntry(ToolMenu::Caption, entry);
    ErrorHandler::connect(entry, &QAction::triggered, this, [this, &hub] { hub.chooseAndRun(this); });
}

void TfrmMonitor::ApplyIdentity() {
    const Identity& identity = m_tag == 0 ? monitorA : monitorB;
    ui->labCaption->setText(QString::fromLatin1(identity.caption));
    ui->btnSend->setText(QString::fromLatin1(identity.sendCaption));
    ui->btnConvAndSend->setText(QString::fromLatin1(identity.convAndSendCaption));
    ui->actSendData->setShortcut(QKeySequence(identity.sendKey));
    ui->actSendAfterRefresh->setShortcut(QKeySequence(identity.convAndSendKey));
    ui->actClearData->setShortcut(QKeySequence(identity.clearKey));
    portCom->setLogName(m_programFolder->filePath(QString::fromLatin1(identity.logName)));
    if (m_tag == 0)
        MonitorLayout::setViewColumnRight(*ui, true);
}

void TfrmMonitor::LoadSettings() {
    ApplyIdentity();
    apdLights->setComPort(portCom);
    m_session->sendItems().setPlace(*m_programFolder, m_tag);
    ErrorHandler::guard([this] { m_session->sendItems().loadFirst(); });

    // A failed INI write must not leave the rest of the panel uninitialised: each setting is
    // applied on its own, and its error is shown rather than ending the load.
    const IniFile ini = Ini();
    const QByteArray section = IniSection();
    const int portNumber = ini.readInteger(section, "Port num", 0);
    const SavedLine line{ini.readInteger(section, "Baud rate", 115200),
                         ini.readInteger(section, "Data bits", 8), ini.readInteger(section, "Parity", 0),
                         ini.readInteger(section, "Stop bits", 1),
                         ini.readInteger(section, "Flow Control", 0)};
    // The port opens on the saved line, so the device never sees another speed first; the setters
    // then show and write each value as a choice from the menus does.
    const SerialLink::LineSettings unseeded = portCom->line();
    SeedLine(line);
    const auto load = [&](int value, void (TfrmMonitor::*setter)(qint32)) {
        ErrorHandler::guard([&] { (this->*setter)(value); });
    };
    load(portNumber, &TfrmMonitor::SetPortNumber);
    if (portNumber > 0 && !portCom->isOpen()) {
        // The driver refused the saved line as a whole: the port opens as it did before, and the
        // setters report the value it refuses.
        portCom->setLine(unseeded);
        load(portNumber, &TfrmMonitor::SetPortNumber);
    }
    load(line.baud, &TfrmMonitor::SetBaudRate);
    load(line.dataBits, &TfrmMonitor::SetDataBits);
    load(line.parity, &TfrmMonitor::SetParity);
    load(line.stopBits, &TfrmMonitor::SetStopBits);
    load(line.flowControl, &TfrmMonitor::SetFlowControl);
    Send().composer().loadSlots(ini, section);
    ShowProtocolSlots();
    ApplyStartOptions(ini, section);
}

// Our own start options, only read (what the user switches while running is not kept): the views
// on at start and a TCP server started at once, for a rig that must be ready without clicks.
void TfrmMonitor::ApplyStartOptions(const IniFile& ini, const QByteArray& section) {
    const QByteArray views = ini.readString(section, "Views at start", "A").toUpper();
    ui->chkTrMonitor->setChecked(views.contains('A'));
    ui->chkHexMonitor->setChecked(views.contains('B'));
    ui->chkGridMonitor->setChecked(views.contains('C'));
    if (ini.readInteger(section, "TCP server at start", 0) != 1)
        return;
    ui->radWinSock->setChecked(true);
    ui->chkServerMode->setChecked(true);
}

void TfrmMonitor::SaveSettings() {
    portCom->close();
    portSock->close();
    Send().setAutoSendOn(false);
    ErrorHandler::guard([this] { m_captureTool->stop(); });
    // Each step is saved on its own, so one failed write does not keep the other from disk; the
    // dump goes last, once nothing can reach it any more.
    ErrorHandler::guard([this] { m_session->sendItems().save(); });
    ErrorHandler::guard([this] {
        IniFile ini = Ini();
        Send().composer().saveSlots(ini, IniSection());
    });
    HexStream->clear();
}

// Mouse presses that open a menu: the settings labels, the interval chip, the modem and the
// special-character buttons.
bool TfrmMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress || !static_cast<QWidget*>(watched)->isEnabled())
        return QWidget::eventFilter(watched, event);
    QMenu* menu = nullptr;
    if (watched == ui->pnlInterval)
        menu = m_parts.popAutoSend;
    else if (watched == ui->btnSpecialChars)
        menu = m_parts.popSpecialChar;
    else if (watched == ui->btnModemCmd)
        menu = m_parts.popModemCmd;
    if (menu) {
        menu->popup(QCursor::pos());
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(watched)) {
        labConfigMouseDown(label, static_cast<QMouseEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMonitor::ClearAll() {
    portCom->purge(); // a remote port's server holds bytes of its own
    ui->crtTR->Clear();
    ui->apdTerminal->eraseAll();
    ClearHexView();
    ClearSnap();
}

void TfrmMonitor::ClearHexView() {
    HexStream->clear();
    HexLines.clear();
    ui->crtHex->Clear();
    ui->crtHex->Write(HexLines.HexLine());
}

void TfrmMonitor::ClearSnap() {
    StringGrid* grid = ui->grdSnap;
    for (int row = 1; row <= 2; ++row) {
        for (int column = 0; column < grid->columnCount(); ++column)
            grid->setCells(column, row, QString());
    }
    grid->setCells(0, 1, tr("Tns"));
    grid->setCells(0, 2, tr("Rcv"));
    SnapCol = 1;
}
