// Connection control: which link is active, opening and closing it, the lights, the enable
// rules of the port controls, and break.

#include "links/ActivityLog.h"
#include "links/SerialLink.h"
#include "links/SocketAddress.h"
#include "links/TcpLink.h"
#include "links/TcpReconnect.h"
#include "links/UdpLink.h"
#include "monitor/ContextMenu.h"
#include "monitor/StatusLightController.h"
#include "monitor/TcpServerDialog.h"
#include "monitor/monitor.h"
#include "platform/CodePage949.h"
#include "platform/ErrorHandler.h"
#include "platform/IniFile.h"
#include "terminal/TerminalView.h"
#include "ui_monitor.h"

#include <QMenu>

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

LinkState::Failure wordsFor(TcpLink::ConnectFailure failure) {
    switch (failure) {
    case TcpLink::ConnectFailure::Refused:
        return LinkState::Failure::Refused;
    case TcpLink::ConnectFailure::HostNotFound:
        return LinkState::Failure::HostNotFound;
    case TcpLink::ConnectFailure::NoAnswer:
        return LinkState::Failure::NoAnswer;
    case TcpLink::ConnectFailure::Other:
        break;
    }
    return LinkState::Failure::Other;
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
    ErrorHandler::connect(portCom, &Link::openChanged, this, &TfrmMonitor::UpdatePortControls);
    ErrorHandler::connect(portSock, &Link::openChanged, this, &TfrmMonitor::socketOpenChanged);
    ErrorHandler::connect(portSock, &TcpLink::connectFailed, this,
                          [this](const QString& reason, TcpLink::ConnectFailure failure) {
                              showConnectFailed(reason, wordsFor(failure));
                          });
    ErrorHandler::connect(portSock, &TcpLink::peerDropped, this, &TfrmMonitor::showPeerDropped);
    ErrorHandler::connect(portSock, &TcpLink::peerNote, this, &TfrmMonitor::LogActivity);
    ErrorHandler::connect(portSock, &TcpLink::peerClosed, this, [this] {
        SetSocketState({LinkState::Kind::PeerClosed, TargetName()});
    });
    ErrorHandler::connect(portSock, &TcpLink::peerAttached, this, [this] {
        if (portSock->wsMode() != TcpLink::WsMode::wsServer)
            return;
        m_lastPeer = portSock->peerName();
        SetSocketState({LinkState::Kind::ClientAttached, ListenName(), m_lastPeer});
    });
    ErrorHandler::connect(portSock, &TcpLink::clientLeft, this, [this] {
        // A peer we dropped leaves too: why it went is the news.
        if (m_socketState.kind == LinkState::Kind::PeerDropped)
            return;
        SetSocketState({LinkState::Kind::ClientLeft, ListenName(), m_lastPeer});
    });
    ErrorHandler::connect(portCom, &SerialLink::breakEnded, this, &TfrmMonitor::sendBreakText);
    ui->apdTerminal->setPort(portCom);
    ErrorHandler::connect(ui->apdTerminal, &TerminalView::typed, this, &TfrmMonitor::SendTyped);
}

Link* TfrmMonitor::ActivePort() const {
    return m_session->activeLink();
}

bool TfrmMonitor::ActivePortReady() const {
    // A server without a client counts as open, yet refuses every write: sending waits for the
    // client instead of failing on each auto-send tick.
    return ActivePort()->canWrite();
}

void TfrmMonitor::SetLightMonitoring(bool on) {
    apdLights->setMonitoring(on);
}

void TfrmMonitor::OpenComPort() {
    Send().composer().resetCounters();
    SetLightMonitoring(false);
    ui->labPortNumber->setText(tr("X"));
    ui->labPortNumber->setToolTip(QString());
    portCom->setOpen(false);
    portCom->setComNumber(0);
    if (const int number = PortNumber; number > 0) {
        try {
            portCom->setComNumber(number);
            portCom->setOpen(true);
            ui->labPortNumber->setText(QString::number(number));
            SetSerialState(portCom->isOpen() ? SerialStateOf(LinkState::Kind::SerialOpen, number)
                                             : m_serialState);
        } catch (const std::exception& error) {
            // A port that cannot be opened is forgotten without a message box; its "X" tells why.
            SetPortNumber(0);
            const QString reason = QString::fromStdString(error.what());
            ui->labPortNumber->setToolTip(reason);
            SetSerialState(SerialStateOf(LinkState::Kind::SerialOpenFailed, number, reason));
        }
    } else {
        SetSerialState({LinkState::Kind::NoPort});
    }
    UpdatePortControls();
}

void TfrmMonitor::CloseComPort() {
    portCom->setOpen(false);
    SetSerialState(SerialStateOf(LinkState::Kind::SerialClosed, PortNumber));
    UpdatePortControls();
}

void TfrmMonitor::btnOpenClick() {
    if (ui->btnOpen->isChecked())
        OpenComPort();
    else
        CloseComPort();
}

void TfrmMonitor::UseSerialLink() {
    m_session->setActiveLink(portCom);
    apdLights->setComPort(portCom);
    ui->pnlComState->setVisible(true);
    ui->apdTerminal->setPort(portCom);
}

void TfrmMonitor::UseSocketLink() {
    m_session->setActiveLink(portSock);
    apdLights->setComPort(portSock);
    ui->apdTerminal->setPort(portSock);
    ui->pnlComState->setVisible(false);
    SetSocketState({LinkState::Kind::SocketIdle});
    UpdatePortControls();
}

void TfrmMonitor::radComPortClick() {
    if (ui->radComPort->isChecked()) {
        UseSerialLink();
        portSock->close();
        portUdp->close();
        ui->chkServerMode->setChecked(false);
        SetSocketState({LinkState::Kind::ClientMode});
    } else {
        UseSocketLink();
    }
    ui->apdTerminal->eraseAll();
    ShowLinkStates();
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
    // The caption says what the port is, not only the face.
    ui->btnOpen->setText(serial && open ? tr("Close") : tr("Open"));
}

void TfrmMonitor::chkServerModeClick() {
    LeaveUdpLink(); // the box is TCP's
    SetLightMonitoring(false);
    const bool server = ui->chkServerMode->isChecked();
    ui->btnConnectToServer->setEnabled(!server);
    portSock->close();
    if (server) {
        portSock->setWsMode(TcpLink::WsMode::wsServer);
        // A server nobody gave a port yet asks for one before it listens.
        if (!m_starting && Ini().readString(IniSection(), "TCP port").isEmpty()) {
            SetSocketState({LinkState::Kind::ServerMode});
            AskServerSettings(true);
        } else {
            ListenAsServer();
        }
    } else {
        portSock->setWsMode(TcpLink::WsMode::wsClient);
        SetSocketState({LinkState::Kind::ClientMode});
    }
    UpdatePortControls();
}

void TfrmMonitor::ListenAsServer() {
    // Until it listens it is a server in name only: a port that is taken leaves it so.
    SetSocketState({LinkState::Kind::ServerMode});
    portSock->open();
    SetSocketState({LinkState::Kind::Listening, ListenName()});
}

void TfrmMonitor::SetUpServerSettings() {
    const IniFile ini = Ini();
    portSock->setTelnet(ini.readInteger(IniSection(), "Telnet", 1) != 0);
    // A text that is no address reads as none: every address.
    portSock->setBindAddress(
        QHostAddress(QString::fromLatin1(ini.readString(IniSection(), "TCP bind").trimmed())));

    popSocket = new QMenu(this);
    popSocket->setObjectName(QStringLiteral("popSocket"));
    QAction* settings = popSocket->addAction(tr("서버 설정(&S)..."));
    settings->setObjectName(QStringLiteral("mnServerSettings"));
    ErrorHandler::connect(settings, &QAction::triggered, this, [this] { AskServerSettings(false); });
    // A client's connection is not dropped for a server's settings.
    ErrorHandler::connect(popSocket, &QMenu::aboutToShow, this, [this, settings] {
        settings->setEnabled(portSock->wsMode() == TcpLink::WsMode::wsServer ||
                             !(portSock->isOpen() || portSock->isConnecting()));
    });
    const QList<QWidget*> places = {ui->radWinSock, ui->chkServerMode, ui->btnConnectToServer,
                                    ui->labSockMessage};
    for (QWidget* place : places)
        attachContextMenu(place, popSocket);
}

void TfrmMonitor::AskServerSettings(bool fromServerBox) {
    auto* dialog =
        new TcpServerDialog({portSock->wsPort(), portSock->bindAddress(), portSock->telnet()}, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    ErrorHandler::connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const TcpServerDialog::Settings chosen = dialog->settings();
        const bool server = ui->chkServerMode->isChecked();
        portSock->close();
        portSock->setWsPort(chosen.port);
        portSock->setBindAddress(chosen.bind);
        portSock->setTelnet(chosen.telnet);
        WriteSetting("TCP port", chosen.port);
        Ini().writeString(IniSection(), "TCP bind",
                          chosen.bind.isNull() ? QByteArray() : chosen.bind.toString().toLatin1());
        WriteSetting("Telnet", chosen.telnet ? 1 : 0);
        if (server)
            ListenAsServer();
        UpdatePortControls();
    });
    if (fromServerBox) // no port, no server
        ErrorHandler::connect(dialog, &QDialog::rejected, this,
                              [this] { ui->chkServerMode->setChecked(false); });
    dialog->open();
}

void TfrmMonitor::setAddressPrompt(AddressPrompt prompt) {
    m_addressPrompt = std::move(prompt);
}

void TfrmMonitor::btnConnectToServerClick() {
    LeaveUdpLink(); // the button is TCP's
    SetLightMonitoring(false);
    // A second click while connecting, or waiting to connect again, cancels, leaving the link as
    // a client that is not open.
    if (portSock->isConnecting() || m_reconnect->isWaiting()) {
        m_reconnect->cancel();
        m_reconnectAttempt = false;
        portSock->close();
        SetSocketState({LinkState::Kind::ClientMode});
        UpdatePortControls();
        return;
    }
    const std::optional<AddressAnswer> answer =
        m_addressPrompt ? m_addressPrompt(this, OfferedAddress(), portSock->telnet()) : std::nullopt;
    if (!answer)
        return;
    portSock->close();
    if (answer->telnet != portSock->telnet()) {
        portSock->setTelnet(answer->telnet);
        WriteSetting("Telnet", answer->telnet ? 1 : 0);
    }
    ConnectToServer(answer->address);
}

void TfrmMonitor::ConnectToServer(const QString& address) {
    m_reconnectAttempt = false;
    portSock->close();
    portSock->setWsMode(TcpLink::WsMode::wsClient);
    portSock->setWsAddress(address);
    m_connectAddress = address;
    // Shown before the attempt starts: its failure may be known at once.
    SetSocketState({LinkState::Kind::Connecting, TargetName()});
    try {
        portSock->open();
    } catch (const std::exception& error) {
        showConnectFailed(QString::fromStdString(error.what()), LinkState::Failure::InvalidAddress);
    }
    UpdatePortControls();
}

QString TfrmMonitor::OfferedAddress() const {
    // With the port it went to, so a changed "TCP port" cannot send the next attempt elsewhere; a
    // text that was no address comes back as typed, to be mended.
    const std::optional<SocketAddress> last = parseSocketAddress(m_connectAddress, portSock->wsPort());
    return last ? socketAddressText(*last) : m_connectAddress;
}

void TfrmMonitor::socketOpenChanged(bool open) {
    if (open && !ui->chkServerMode->isChecked()) {
        m_reconnectAttempt = false;
        SetSocketState({LinkState::Kind::Connected, TargetName()});
    }
    UpdatePortControls();
}

void TfrmMonitor::showConnectFailed(const QString& reason, LinkState::Failure failure) {
    // A reconnect that failed waits longer and tries again, still shown as reconnecting.
    if (std::exchange(m_reconnectAttempt, false)) {
        m_reconnect->attemptFailed();
        return;
    }
    LinkState state{LinkState::Kind::ConnectFailed, m_connectAddress.trimmed(), reason, failure};
    state.seconds = (portSock->connectTimeout() + 999) / 1000;
    SetSocketState(std::move(state));
    UpdatePortControls();
}

void TfrmMonitor::showPeerDropped(const QString& reason) {
    LogActivity(reason);
    const bool server = portSock->wsMode() == TcpLink::WsMode::wsServer;
    SetSocketState({LinkState::Kind::PeerDropped, server ? ListenName() : TargetName(), reason});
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
        m_session->transmitter(portCom)->send(text, Transmitter::Origin::BreakText);
}
