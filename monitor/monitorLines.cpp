// Line tools: DTR and RTS from the lights' context menu, with their state at open kept in the
// panel's section; a serial device that comes back opened again, a TCP client connected again.

#include "links/ComPortMap.h"
#include "links/DeviceReopen.h"
#include "links/RemotePortUrl.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "links/TcpReconnect.h"
#include "monitor/ContextMenu.h"
#include "monitor/ControlLineMenu.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "platform/IniFile.h"
#include "platform/PlatformError.h"
#include "ui_monitor.h"

#include <QTimer>
#include <algorithm>

namespace {

const char* atOpenKey(SerialLink::ControlLine line) {
    return line == SerialLink::ControlLine::Dtr ? "DTR at open" : "RTS at open";
}

} // namespace

void TfrmMonitor::SetUpLineTools() {
    using Line = SerialLink::ControlLine;
    const IniFile ini = Ini();
    for (const Line line : {Line::Dtr, Line::Rts})
        portCom->setControlLineAtOpen(line, ini.readInteger(IniSection(), atOpenKey(line), 1) != 0);
    popControlLines = new ControlLineMenu(
        portCom, [this](Line line, bool high) { WriteSetting(atOpenKey(line), high ? 1 : 0); }, this);

    const QList<QWidget*> places = {ui->litRxD,  ui->litTxD,  ui->litDSR,   ui->litDCD,
                                    ui->litCTS,  ui->litRing, ui->litBreak, ui->litError,
                                    ui->Label10, ui->Label9,  ui->Label11,  ui->Label13,
                                    ui->Label14, ui->Label3,  ui->Label22,  ui->Label26};
    for (QWidget* place : places)
        attachContextMenu(place, popControlLines);
    AddReconnectChoices();
}

void TfrmMonitor::AddReconnectChoices() {
    const IniFile ini = Ini();
    m_reopen = new DeviceReopen(portCom, ComPortMap(m_programFolder->iniFileName()), this);
    m_reopen->setEnabled(ini.readInteger(IniSection(), "Reopen device", 1) != 0);
    m_reconnect = new TcpReconnect(portSock, this);
    m_reconnect->setEnabled(ini.readInteger(IniSection(), "TCP reconnect", 0) != 0);

    popSession->addSeparator();
    QAction* reopen = popSession->addAction(tr("장치가 돌아오면 다시 열기(&R)"));
    reopen->setObjectName(QStringLiteral("mnReopenDevice"));
    reopen->setCheckable(true);
    reopen->setChecked(m_reopen->isEnabled());
    ErrorHandler::connect(reopen, &QAction::triggered, this, [this](bool on) {
        m_reopen->setEnabled(on);
        WriteSetting("Reopen device", on ? 1 : 0);
        // The wait that ended is not shown as running.
        if (!on && m_serialState.kind == LinkState::Kind::DeviceWaiting)
            SetSerialState(SerialStateOf(LinkState::Kind::DeviceGone, portCom->ComNumber()));
    });
    QAction* reconnect = popSession->addAction(tr("TCP 연결이 끊기면 다시 접속(&K)"));
    reconnect->setObjectName(QStringLiteral("mnReconnectTcp"));
    reconnect->setCheckable(true);
    reconnect->setChecked(m_reconnect->isEnabled());
    ErrorHandler::connect(reconnect, &QAction::triggered, this, [this](bool on) {
        m_reconnect->setEnabled(on);
        if (!on && m_socketState.kind == LinkState::Kind::Reconnecting)
            SetSocketState({LinkState::Kind::PeerClosed, TargetName()});
        WriteSetting("TCP reconnect", on ? 1 : 0);
    });

    // The seconds left are counted down while the wait runs, and only then.
    auto* countdown = new QTimer(this);
    countdown->setInterval(1000);
    const auto showWait = [this](int ms) {
        SetSocketState({LinkState::Kind::Reconnecting,
                        TargetName(),
                        {},
                        LinkState::Failure::Other,
                        std::max(1, (ms + 500) / 1000)});
    };
    ErrorHandler::connect(m_reconnect, &TcpReconnect::waiting, this, [showWait, countdown](int pauseMs) {
        showWait(pauseMs);
        countdown->start();
    });
    ErrorHandler::connect(countdown, &QTimer::timeout, this, [this, showWait, countdown] {
        if (!m_reconnect->isWaiting()) {
            countdown->stop();
            return;
        }
        showWait(m_reconnect->remainingMs());
    });
    // After the reopening's own handler, which has begun to wait when it will.
    ErrorHandler::connect(portCom, &SerialLink::deviceLost, this, [this] {
        SetSerialState(SerialStateOf(m_reopen->isWaiting() ? LinkState::Kind::DeviceWaiting
                                                           : LinkState::Kind::DeviceGone,
                                     portCom->ComNumber()));
    });
    ErrorHandler::connect(m_reopen, &DeviceReopen::reopened, this, [this] {
        SetSerialState(SerialStateOf(LinkState::Kind::DeviceReopened, portCom->ComNumber()));
    });
    ErrorHandler::connect(m_reconnect, &TcpReconnect::reconnectRequested, this,
                          &TfrmMonitor::ReconnectSocket);
    ErrorHandler::connect(portCom, &Link::stateChanged, this, &TfrmMonitor::ShowRemotePortState);
}

void TfrmMonitor::ShowRemotePortState() {
    const std::optional<SocketAddress>& server = portCom->remoteTarget();
    // A wait for the server to come back is shown as such, whatever each try comes to.
    if (!server || m_reopen->isWaiting())
        return;
    const int number = portCom->ComNumber();
    switch (portCom->state()) {
    case Link::State::Opening:
        SetSerialState(
            SerialStateOf(LinkState::Kind::RemoteConnecting, number, RemotePortUrl::name(*server)));
        break;
    case Link::State::Open:
        SetSerialState(SerialStateOf(LinkState::Kind::RemoteOpen, number, socketAddressText(*server)));
        break;
    case Link::State::Failed:
        SetSerialState(SerialStateOf(LinkState::Kind::SerialOpenFailed, number, portCom->stateReason()));
        ui->labPortNumber->setToolTip(portCom->stateReason());
        break;
    case Link::State::Closed:
    case Link::State::Lost:
        break; // told by the close and by the loss
    }
}

void TfrmMonitor::ReconnectSocket() {
    // The user has moved on: to the serial link, to a server, or to a connection of their own.
    if (ui->radComPort->isChecked() || ui->chkServerMode->isChecked() || portSock->isOpen() ||
        portSock->isConnecting()) {
        m_reconnect->cancel();
        return;
    }
    // The outcome comes later: socketOpenChanged() or showConnectFailed() take it.
    m_reconnectAttempt = true;
    // An open() that throws has no later outcome to wait for, so the attempt flag is taken back
    // and the failure reported to m_reconnect here. Letting the exception out would skip
    // attemptFailed().
    try {
        portSock->open();
    } catch (const PlatformError&) {
        m_reconnectAttempt = false;
        m_reconnect->attemptFailed();
    }
}
