// UDP on the TCP side of the panel, chosen and set up from the TCP message's menu, so no control
// the layout places moves. The link is the session's UdpLink; its settings live in the panel's
// section.

#include "links/TcpLink.h"
#include "links/UdpLink.h"
#include "monitor/StatusLightController.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "platform/IniFile.h"
#include "platform/PlatformError.h"
#include "ui_monitor.h"

#include <QMenu>

namespace {

// Empty reads as none; anything else must be an address.
QHostAddress addressOf(const QString& text, const QString& what) {
    if (text.isEmpty())
        return {};
    const QHostAddress address(text);
    if (address.isNull())
        throw PlatformError(TfrmMonitor::tr("%1: 주소가 아닙니다: %2").arg(what, text));
    return address;
}

} // namespace

bool TfrmMonitor::OpenUdpAtStart(const QString& device) {
    static const QLatin1String scheme("udp://");
    if (!device.startsWith(scheme, Qt::CaseInsensitive))
        return false;
    // udp://PORT answers the last sender; udp://PORT/HOST:PORT sends there.
    const QString rest = device.sliced(scheme.size());
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    const QString portText = slash < 0 ? rest : rest.first(slash);
    bool ok = false;
    const uint port = portText.toUInt(&ok);
    if (!ok || port > 65535 || (slash >= 0 && rest.sliced(slash + 1).trimmed().isEmpty()))
        throw PlatformError(tr("udp://포트 또는 udp://포트/호스트:포트가 아닙니다: %1").arg(device));
    UdpDialog::Settings settings = UdpSettings();
    settings.port = static_cast<quint16>(port);
    settings.remote = slash < 0 ? QString() : rest.sliced(slash + 1).trimmed();
    ApplyUdpSettings(settings);
    return true;
}

UdpDialog::Settings TfrmMonitor::UdpSettings() const {
    return {portUdp->localPort(),
            portUdp->localAddress().isNull() ? QString() : portUdp->localAddress().toString(),
            portUdp->remote(), portUdp->broadcast(),
            portUdp->multicastGroup().isNull() ? QString() : portUdp->multicastGroup().toString()};
}

void TfrmMonitor::SetUpUdpLink() {
    portUdp = m_session->link<UdpLink>();
    const IniFile ini = Ini();
    const int port = ini.readInteger(IniSection(), "UDP port", 0);
    UdpDialog::Settings stored{static_cast<quint16>(port >= 0 && port <= 65535 ? port : 0),
                               QString::fromLatin1(ini.readString(IniSection(), "UDP address").trimmed()),
                               QString::fromUtf8(ini.readString(IniSection(), "UDP remote").trimmed()),
                               ini.readInteger(IniSection(), "UDP broadcast", 0) != 0,
                               QString::fromLatin1(ini.readString(IniSection(), "UDP multicast").trimmed())};
    portUdp->setLocalPort(stored.port);
    portUdp->setRemote(stored.remote);
    portUdp->setBroadcast(stored.broadcast);
    // An address the file garbled reads as none; the dialog shows the link's settings.
    portUdp->setLocalAddress(QHostAddress(stored.local));
    if (const QHostAddress group(stored.multicast); group.isMulticast())
        portUdp->setMulticastGroup(group);

    popSocket->addSeparator();
    QAction* choose = popSocket->addAction(tr("UDP(&U)..."));
    choose->setObjectName(QStringLiteral("mnUdp"));
    ErrorHandler::connect(choose, &QAction::triggered, this, &TfrmMonitor::AskUdpSettings);
    QAction* leave = popSocket->addAction(tr("UDP 끝내기(&E)"));
    leave->setObjectName(QStringLiteral("mnUdpLeave"));
    ErrorHandler::connect(leave, &QAction::triggered, this, [this] { LeaveUdpLink(); });
    ErrorHandler::connect(popSocket, &QMenu::aboutToShow, this,
                          [this, leave] { leave->setEnabled(ActivePort() == portUdp); });
    ErrorHandler::connect(portUdp, &Link::stateChanged, this, &TfrmMonitor::ShowUdpState);
}

void TfrmMonitor::AskUdpSettings() {
    auto* dialog = new UdpDialog(UdpSettings(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    ErrorHandler::connect(dialog, &QDialog::accepted, this,
                          [this, dialog] { ApplyUdpSettings(dialog->settings()); });
    dialog->open();
}

void TfrmMonitor::ApplyUdpSettings(const UdpDialog::Settings& settings) {
    // Every text is judged before anything closes.
    const QHostAddress local = addressOf(settings.local, tr("로컬 주소"));
    const QHostAddress group = addressOf(settings.multicast, tr("멀티캐스트 그룹"));
    UdpLink::checkMulticastGroup(group);
    portUdp->close();
    portUdp->setLocalPort(settings.port);
    portUdp->setLocalAddress(local);
    portUdp->setRemote(settings.remote);
    portUdp->setBroadcast(settings.broadcast);
    portUdp->setMulticastGroup(group);
    WriteSetting("UDP port", settings.port);
    IniFile ini = Ini();
    ini.writeString(IniSection(), "UDP address", settings.local.toLatin1());
    ini.writeString(IniSection(), "UDP remote", settings.remote.toUtf8());
    WriteSetting("UDP broadcast", settings.broadcast ? 1 : 0);
    ini.writeString(IniSection(), "UDP multicast", settings.multicast.toLatin1());

    if (ui->radComPort->isChecked())
        ui->radWinSock->setChecked(true); // the TCP side, where UDP is chosen
    portSock->close();
    UseUdpLink();
    portUdp->open();
}

void TfrmMonitor::UseUdpLink() {
    m_session->setActiveLink(portUdp);
    apdLights->setComPort(portUdp);
    ui->apdTerminal->setPort(portUdp);
    ui->pnlComState->setVisible(false);
    UpdatePortControls();
}

bool TfrmMonitor::LeaveUdpLink() {
    if (ActivePort() != portUdp)
        return false;
    portUdp->close();
    UseSocketLink();
    SetSocketState({LinkState::Kind::ClientMode});
    return true;
}

void TfrmMonitor::ShowUdpState() {
    if (ActivePort() != portUdp)
        return;
    switch (portUdp->state()) {
    case Link::State::Opening:
        SetSocketState({LinkState::Kind::UdpOpening, portUdp->remote()});
        break;
    case Link::State::Open: {
        const QHostAddress bound =
            portUdp->localAddress().isNull() ? QHostAddress(QHostAddress::AnyIPv4) : portUdp->localAddress();
        SetSocketState({LinkState::Kind::UdpOpen, UdpLink::endpointText({bound, portUdp->boundPort()}),
                        portUdp->remote()});
        break;
    }
    case Link::State::Failed:
    case Link::State::Lost:
        SetSocketState({LinkState::Kind::UdpFailed, {}, portUdp->stateReason()});
        break;
    case Link::State::Closed:
        break;
    }
    UpdatePortControls();
}
