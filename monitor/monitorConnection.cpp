// Connection control: which link is active, opening and closing it, the lights, the enable
// rules of the port controls, and break.

#include "links/ActivityLog.h"
#include "links/SerialPortComponent.h"
#include "links/TcpPortComponent.h"
#include "monitor/StatusLightController.h"
#include "monitor/TcpReconnect.h"
#include "monitor/monitor.h"
#include "platform/CodePage949.h"
#include "platform/ErrorHandler.h"
#include "ui_monitor.h"

namespace {

// Blanks and control characters go from both ends, as the break text is taken.
QString trimmedOfControls(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= ' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= ' ')
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace

void TfrmMonitor::ConnectConnectionControls() {
    ErrorHandler::connect(ui->btnOpen, &QAbstractButton::clicked, this, &TfrmMonitor::btnOpenClick);
    ErrorHandler::connect(ui->radComPort, &QRadioButton::toggled, this, &TfrmMonitor::radComPortClick);
    ErrorHandler::connect(ui->chkServerMode, &QCheckBox::toggled, this, &TfrmMonitor::chkServerModeClick);
    ErrorHandler::connect(ui->btnConnectToServer, &QAbstractButton::clicked, this,
                          &TfrmMonitor::btnConnectToServerClick);
    ErrorHandler::connect(ui->edtBreak, &QLineEdit::returnPressed, ui->actBreak, &QAction::trigger);
    // A device that goes away closes the port by itself, and a connection comes about later than
    // its Connect: the controls follow.
    ErrorHandler::connect(portCom, &PortComponent::openChanged, this, &TfrmMonitor::UpdatePortControls);
    ErrorHandler::connect(portSock, &PortComponent::openChanged, this, &TfrmMonitor::socketOpenChanged);
    ErrorHandler::connect(portSock, &TcpPortComponent::connectFailed, this, &TfrmMonitor::showConnectFailed);
    ErrorHandler::connect(portSock, &TcpPortComponent::peerDropped, this, &TfrmMonitor::showPeerDropped);
    ErrorHandler::connect(portSock, &TcpPortComponent::peerNote, this, &TfrmMonitor::LogActivity);
    // A dropped peer's note stands until the next one comes.
    ErrorHandler::connect(portSock, &TcpPortComponent::peerAttached, this, [this] {
        ui->labSockMessage->setToolTip(QString());
        if (ui->chkServerMode->isChecked())
            ui->labSockMessage->setText(tr("Server mode"));
    });
    ErrorHandler::connect(portCom, &SerialPortComponent::breakEnded, this, &TfrmMonitor::sendBreakText);
    ui->apdTerminal->setPort(portCom);
}

PortComponent* TfrmMonitor::ActivePort() const {
    if (ui->radComPort->isChecked())
        return portCom;
    return portSock;
}

bool TfrmMonitor::ActivePortReady() const {
    // A server without a client counts as open, yet refuses every write: sending waits for the
    // client instead of failing on each auto-send tick.
    if (ui->radComPort->isChecked())
        return portCom->isOpen();
    return portSock->isConnected();
}

void TfrmMonitor::SetLightMonitoring(bool on) {
    apdLights->setMonitoring(on);
}

void TfrmMonitor::OpenComPort() {
    Counters = {};
    SetLightMonitoring(false);
    ui->labPortNumber->setText(tr("X"));
    ui->labPortNumber->setToolTip(QString());
    portCom->setOpen(false);
    portCom->setComNumber(0);
    if (PortNumber > 0) {
        try {
            portCom->setComNumber(PortNumber);
            portCom->setOpen(true);
            ui->labPortNumber->setText(QString::number(PortNumber));
        } catch (const std::exception& error) {
            // A port that cannot be opened is forgotten without a message box; its "X" tells why.
            SetPortNumber(0);
            ui->labPortNumber->setToolTip(QString::fromStdString(error.what()));
        }
    }
    UpdatePortControls();
}

void TfrmMonitor::CloseComPort() {
    portCom->setOpen(false);
    UpdatePortControls();
}

void TfrmMonitor::btnOpenClick() {
    if (ui->btnOpen->isChecked())
        OpenComPort();
    else
        CloseComPort();
}

void TfrmMonitor::UseSerialLink() {
    apdLights->setComPort(portCom);
    ui->pnlComState->setVisible(true);
    ui->apdTerminal->setPort(portCom);
}

void TfrmMonitor::UseSocketLink() {
    apdLights->setComPort(portSock);
    ui->apdTerminal->setPort(portSock);
    ui->pnlComState->setVisible(false);
    ui->labSockMessage->clear();
    UpdatePortControls();
}

void TfrmMonitor::radComPortClick() {
    if (ui->radComPort->isChecked()) {
        UseSerialLink();
        portSock->close();
        ui->chkServerMode->setChecked(false);
    } else {
        UseSocketLink();
    }
    ui->apdTerminal->eraseAll();
    UpdatePortControls();
}

void TfrmMonitor::UpdatePortControls() {
    const bool serial = ui->radComPort->isChecked();
    const bool open = ActivePort()->isOpen();
    const bool hasPort = portCom->ComNumber() > 0;
    ui->btnModemCmd->setEnabled(serial && open);
    SetLightMonitoring(open);
    ui->btnOpen->setEnabled(serial && hasPort);
    ui->btnOpen->setLatched(serial && open);
}

void TfrmMonitor::chkServerModeClick() {
    SetLightMonitoring(false);
    const bool server = ui->chkServerMode->isChecked();
    ui->btnConnectToServer->setEnabled(!server);
    portSock->close();
    if (server) {
        portSock->setWsMode(TcpPortComponent::WsMode::wsServer);
        portSock->open();
        ui->labSockMessage->setText(tr("Server mode"));
    } else {
        portSock->setWsMode(TcpPortComponent::WsMode::wsClient);
        ui->labSockMessage->setText(tr("Client mode"));
    }
    UpdatePortControls();
}

void TfrmMonitor::setAddressPrompt(AddressPrompt prompt) {
    m_addressPrompt = std::move(prompt);
}

void TfrmMonitor::btnConnectToServerClick() {
    SetLightMonitoring(false);
    // A second click while connecting cancels, leaving the link as a client that is not open.
    if (portSock->isConnecting()) {
        portSock->close();
        ui->labSockMessage->setText(tr("Client mode"));
        UpdatePortControls();
        return;
    }
    const std::optional<QString> address = m_addressPrompt ? m_addressPrompt(this) : std::nullopt;
    if (!address)
        return;
    m_reconnectAttempt = false;
    portSock->close();
    portSock->setWsMode(TcpPortComponent::WsMode::wsClient);
    portSock->setWsAddress(*address);
    m_connectAddress = *address;
    // Shown before the attempt starts: its failure may be known at once.
    m_sockMessageBeforeConnect = ui->labSockMessage->text();
    ui->labSockMessage->setText(tr("%1\n연결 중… (다시 누르면 취소)").arg(*address));
    try {
        portSock->open();
    } catch (const std::exception&) {
        showConnectFailed();
    }
    UpdatePortControls();
}

void TfrmMonitor::socketOpenChanged(bool open) {
    if (open && !ui->chkServerMode->isChecked())
        ui->labSockMessage->setText(std::exchange(m_reconnectAttempt, false) ? m_sockMessageBeforeWait
                                                                             : m_sockMessageBeforeConnect);
    UpdatePortControls();
}

void TfrmMonitor::showConnectFailed() {
    // A reconnect that failed waits longer and tries again, still shown as connecting.
    if (std::exchange(m_reconnectAttempt, false)) {
        m_reconnect->attemptFailed();
        return;
    }
    ui->labSockMessage->setText(m_connectAddress + QStringLiteral("\nconnect failed"));
    UpdatePortControls();
}

void TfrmMonitor::showPeerDropped(const QString& reason) {
    LogActivity(reason);
    // The mode or the address stays on the first line; the second says why the peer went.
    const QString mode = ui->labSockMessage->text().section(QLatin1Char('\n'), 0, 0);
    ui->labSockMessage->setText(mode + QLatin1Char('\n') + tr("읽지 않는 상대를 끊음"));
    ui->labSockMessage->setToolTip(reason);
}

void TfrmMonitor::LogActivity(const QString& event) const {
    ActivityLog log;
    log.setPath(portCom->LogName());
    log.add(event);
}

void TfrmMonitor::actBreakExecute() {
    // The text waits for the break's end, which the port reports from the event loop.
    const QString text = trimmedOfControls(ui->edtBreak->text());
    portCom->sendBreak(1);
    m_breakText = CodePage949::fromUnicode(text);
}

void TfrmMonitor::sendBreakText() {
    if (const QByteArray text = std::exchange(m_breakText, {}); !text.isEmpty())
        portCom->putString(text);
}
