// Connection control: which link is active, opening and closing it, the lights, the enable
// rules of the port controls, and break.

#include "CodePage949.h"
#include "SerialPortComponent.h"
#include "StatusLightController.h"
#include "TcpPortComponent.h"
#include "monitor.h"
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
    connect(ui->btnOpen, &QAbstractButton::clicked, this, &TfrmMonitor::btnOpenClick);
    connect(ui->radComPort, &QRadioButton::toggled, this, &TfrmMonitor::radComPortClick);
    connect(ui->chkServerMode, &QCheckBox::toggled, this, &TfrmMonitor::chkServerModeClick);
    connect(ui->btnConnectToServer, &QAbstractButton::clicked, this, &TfrmMonitor::btnConnectToServerClick);
    connect(ui->edtBreak, &QLineEdit::returnPressed, ui->actBreak, &QAction::trigger);
    // A device that goes away closes the port by itself; the controls follow.
    connect(portCom, &PortComponent::openChanged, this, &TfrmMonitor::UpdatePortControls);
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
    ui->labPortNumber->setText(QStringLiteral("X"));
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
    ui->btnOpen->setDown(serial && open);
}

void TfrmMonitor::chkServerModeClick() {
    SetLightMonitoring(false);
    const bool server = ui->chkServerMode->isChecked();
    ui->btnConnectToServer->setEnabled(!server);
    portSock->close();
    if (server) {
        portSock->setWsMode(TcpPortComponent::WsMode::wsServer);
        portSock->open();
        ui->labSockMessage->setText(QStringLiteral("Server mode"));
    } else {
        portSock->setWsMode(TcpPortComponent::WsMode::wsClient);
        ui->labSockMessage->setText(QStringLiteral("Client mode"));
    }
    UpdatePortControls();
}

void TfrmMonitor::setAddressPrompt(AddressPrompt prompt) {
    m_addressPrompt = std::move(prompt);
}

void TfrmMonitor::btnConnectToServerClick() {
    SetLightMonitoring(false);
    const std::optional<QString> address = m_addressPrompt ? m_addressPrompt(this) : std::nullopt;
    if (!address)
        return;
    portSock->close();
    portSock->setWsMode(TcpPortComponent::WsMode::wsClient);
    portSock->setWsAddress(*address);
    try {
        portSock->open();
        UpdatePortControls();
    } catch (const std::exception&) {
        ui->labSockMessage->setText(*address + QStringLiteral("\nconnect failed"));
    }
}

void TfrmMonitor::actBreakExecute() {
    const QString text = trimmedOfControls(ui->edtBreak->text());
    portCom->sendBreak(1);
    if (!text.isEmpty())
        portCom->putString(CodePage949::fromUnicode(text));
}
