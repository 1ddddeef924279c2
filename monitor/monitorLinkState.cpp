// The links' state in words: the TCP message (labSockMessage) and the state line in the HEX
// view's strip (labLinkState), which tells the chosen link's state; each tool tip holds it whole.

#include "links/ComPortMap.h"
#include "links/SocketAddress.h"
#include "links/TcpLink.h"
#include "monitor/FittedLabel.h"
#include "monitor/monitor.h"
#include "ui_monitor.h"

namespace {

QString hostAndPort(const QString& host, quint16 port) {
    return (host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2") : QStringLiteral("%1:%2"))
        .arg(host)
        .arg(port);
}

} // namespace

void TfrmMonitor::SetSerialState(LinkState state) {
    m_serialState = std::move(state);
    ShowLinkStates();
}

void TfrmMonitor::SetSocketState(LinkState state) {
    m_socketState = std::move(state);
    ShowLinkStates();
}

void TfrmMonitor::ShowLinkStates() {
    const LinkStateText socket(m_socketState);
    showFitted(ui->labSockMessage, socket.lines(), socket.sentence());
    const LinkStateText chosen(ui->radComPort->isChecked() ? m_serialState : m_socketState);
    showFitted(ui->labLinkState, {chosen.sentence()}, chosen.sentence());
}

LinkState TfrmMonitor::SerialStateOf(LinkState::Kind kind, int number, QString detail) const {
    if (detail.isEmpty())
        detail = ComPortMap(m_programFolder->iniFileName()).devicePath(number);
    return {kind, QStringLiteral("COM%1").arg(number), std::move(detail)};
}

QString TfrmMonitor::ListenName() const {
    const QHostAddress& bind = portSock->bindAddress();
    const quint16 port = portSock->listeningPort() != 0 ? portSock->listeningPort() : portSock->wsPort();
    return hostAndPort(bind.isNull() ? QStringLiteral("0.0.0.0") : bind.toString(), port);
}

QString TfrmMonitor::TargetName() const {
    const std::optional<SocketAddress> target = parseSocketAddress(portSock->wsAddress(), portSock->wsPort());
    return target ? hostAndPort(target->host, target->port) : portSock->wsAddress();
}
