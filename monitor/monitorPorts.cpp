// Port settings: the six serial settings, their menus and labels, and their INI keys.

#include "links/ComPortMap.h"
#include "links/RemotePortUrl.h"
#include "links/SerialLink.h"
#include "links/StopBits.h"
#include "monitor/DeviceDialog.h"
#include "monitor/MenuTable.h"
#include "monitor/MonitorLayout.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "platform/PlatformError.h"
#include "ui_monitor.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace {

struct ParityChoice {
    SerialLink::ParityCode parity;
    const char* label;
};

constexpr ParityChoice parities[] = {
    {SerialLink::pNone, "none"}, {SerialLink::pOdd, "odd"},     {SerialLink::pEven, "even"},
    {SerialLink::pMark, "mark"}, {SerialLink::pSpace, "space"},
};

struct FlowChoice {
    const char* label;
    SerialLink::SwFlowOption software;
    SerialLink::HwFlowOptions hardware;
};

using Port = SerialLink;
const FlowChoice flows[] = {
    {"None", Port::swfNone, {}},
    {"XON/XOFF", Port::swfBoth, {}},
    {"RTS/CTS", Port::swfNone, Port::hwfUseRTS | Port::hwfRequireCTS},
    // Receive is throttled with RTS, not DTR; transmit waits for DSR.
    {"DSR/DTR", Port::swfNone, Port::hwfUseRTS | Port::hwfRequireDSR},
};

// Any code beyond the menu's acts as its last entry, "DSR/DTR".
const FlowChoice& flowChoice(qint32 code) {
    return flows[code >= 0 && code < qint32(std::size(flows)) ? code : std::size(flows) - 1];
}

} // namespace

void TfrmMonitor::ConnectPortSettingMenus() {
    for (const QMenu* menu : {m_parts.popBaudRate, m_parts.popDataBits, m_parts.popParity,
                              m_parts.popStopBits, m_parts.popFlowCtrl})
        MenuTable::connectEntries(menu, this);
    ErrorHandler::connect(m_parts.popComNumber, &QMenu::aboutToShow, this, &TfrmMonitor::popComNumberPopup);
    ErrorHandler::connect(portCom, &SerialLink::lineConfirmed, this, &TfrmMonitor::ShowLineSettings);
    // A remote server's refusal comes later than the choice, and is shown as a refusal at once is.
    ErrorHandler::connect(portCom, &SerialLink::settingRefused, this,
                          [](const QString& text) { throw PlatformError(text); });

    // The left button opens a label's menu here; the right button opens it as its context menu.
    for (QLabel* label : ui->pnlComState->findChildren<QLabel*>()) {
        if (MonitorLayout::popupMenuOf(label))
            label->installEventFilter(this);
    }
}

void TfrmMonitor::labConfigMouseDown(QLabel* label, QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (QMenu* menu = MonitorLayout::popupMenuOf(label))
        menu->popup(label->mapToGlobal(event->position().toPoint()));
}

void TfrmMonitor::BuildPortMenu(QMenu* menu) {
    menu->clear();
    for (int number = 1; number <= 30; ++number)
        MenuTable::addEntry(menu, QStringLiteral("COM%1").arg(number), &TfrmMonitor::mnPortNumClick, number);
    menu->setToolTipsVisible(true);
    MenuTable::addRows(menu,
                       {{"-"},
                        {QT_TRANSLATE_NOOP("TfrmMonitor", "장치 선택..."), &TfrmMonitor::mnChooseDeviceClick,
                         -1, "mnChooseDevice"},
                        {QT_TRANSLATE_NOOP("TfrmMonitor", "Close Port"), &TfrmMonitor::mnPortNumClick, 0}});
    MenuTable::connectEntries(menu, this);
}

void TfrmMonitor::mnPortNumClick(MenuEntry& entry) {
    SetPortNumber(entry.tag());
}

void TfrmMonitor::mnChooseDeviceClick(MenuEntry&) {
    // Window-modal without a loop of its own, as the rate's dialog.
    auto* dialog = new DeviceDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    ErrorHandler::connect(dialog, &QDialog::accepted, this, [this, dialog] { OpenDevice(dialog->path()); });
    dialog->open();
}

void TfrmMonitor::OpenDevice(const QString& path) {
    SetPortNumber(ComPortMap(m_programFolder->iniFileName()).numberFor(path));
}

void TfrmMonitor::OpenAtStart(const QString& device) {
    static const QRegularExpression comName(QStringLiteral("^COM([0-9]{1,2})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (OpenUdpAtStart(device))
        return;
    if (const QRegularExpressionMatch com = comName.match(device); com.hasMatch()) {
        const int number = com.captured(1).toInt();
        if (number < ComPortMap::FirstNumber || number > ComPortMap::LastNumber)
            throw PlatformError(
                tr("COM1부터 COM%1까지만 있습니다: %2").arg(ComPortMap::LastNumber).arg(device));
        SetPortNumber(number);
    } else if (RemotePortUrl::isRemote(device)) {
        if (const QString problem = RemotePortUrl::problem(device); !problem.isEmpty())
            throw PlatformError(problem);
        OpenDevice(device.trimmed());
    } else if (device.startsWith(QLatin1Char('/')) || QFileInfo::exists(device)) {
        OpenDevice(QFileInfo(device).absoluteFilePath());
    } else if (device.contains(QLatin1Char(':'))) {
        ui->radWinSock->setChecked(true);
        ui->chkServerMode->setChecked(false); // a server started by the INI file gives way
        ConnectToServer(device);
    } else {
        throw PlatformError(
            tr("장치 경로, COMn, rfc2217://host:port 또는 host:port가 아닙니다: %1").arg(device));
    }
}

void TfrmMonitor::mnBaudClick(MenuEntry& entry) {
    SetBaudRate(entry.tag());
}

void TfrmMonitor::mnAnyBaudClick(MenuEntry&) {
    AskBaudRate();
}

void TfrmMonitor::mnDataBitClick(MenuEntry& entry) {
    SetDataBits(entry.tag());
}

void TfrmMonitor::mnParityClick(MenuEntry& entry) {
    SetParity(entry.tag());
}

void TfrmMonitor::mnStopBitClick(MenuEntry& entry) {
    SetStopBits(entry.tag());
}

void TfrmMonitor::OnFlowCtrlClick(MenuEntry& entry) {
    SetFlowControl(entry.tag());
}

void TfrmMonitor::popComNumberPopup() {
    const QList<QAction*> entries = m_parts.popComNumber->actions();
    // Adapters come and go: their devices are looked up each time the menu opens.
    const QStringList devices = ComPortMap(m_programFolder->iniFileName()).devicePaths();
    for (QAction* entry : entries) {
        entry->setEnabled(true);
        if (const int number = entry->data().toInt(); number > 0 && number <= devices.size()) {
            const QString& device = devices[number - 1];
            // A device named in the INI file that is not there now (an adapter pulled out).
            const bool missing =
                !device.isEmpty() && !RemotePortUrl::isRemote(device) && !QFileInfo::exists(device);
            entry->setToolTip(missing ? tr("%1 (없음)").arg(device) : device);
        }
    }
    // A number beyond the menu (from a hand-edited file) has no entry to disable.
    for (const TfrmMonitor* panel : {this, m_otherPanel}) {
        if (!panel || !panel->portCom)
            continue;
        const int held = panel->portCom->ComNumber();
        if (held > 0 && held <= 30 && held <= entries.size())
            entries[held - 1]->setEnabled(false);
    }
}

void TfrmMonitor::SeedLine(const SavedLine& line) {
    // Values the port refuses by themselves are left to their setters, which report them.
    if (line.baud > 0)
        portCom->setBaud(line.baud);
    if (line.dataBits >= 5 && line.dataBits <= 8)
        portCom->setDataBits(line.dataBits);
    if (line.parity >= 0 && line.parity < static_cast<qint32>(std::size(parities)))
        portCom->setParity(parities[line.parity].parity);
    portCom->setStopBits(StopBitCode(line.stopBits));
    const FlowChoice& flow = flowChoice(line.flowControl);
    portCom->setSWFlowOptions(flow.software);
    portCom->setHWFlowOptions(flow.hardware);
}

void TfrmMonitor::SetPortNumber(qint32 number) {
    PortNumber = number;
    OpenComPort();
    WriteSetting("Port num", PortNumber);
}

void TfrmMonitor::SetBaudRate(qint32 baud) {
    ui->labBaudRate->setText(QString::number(baud));
    portCom->setBaud(baud);
    WriteSetting("Baud rate", baud);
}

void TfrmMonitor::AskBaudRate() {
    // Window-modal and without a loop of its own: the rate is set when the user confirms it.
    auto* dialog = new QInputDialog(this);
    dialog->setObjectName(QStringLiteral("dlgAnyBaud"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("통신 속도"));
    dialog->setLabelText(tr("속도 (bps):"));
    dialog->setInputMode(QInputDialog::IntInput);
    dialog->setIntRange(1, std::numeric_limits<qint32>::max());
    dialog->setIntValue(portCom->Baud());
    ErrorHandler::connect(dialog, &QInputDialog::intValueSelected, this, &TfrmMonitor::SetBaudRate);
    dialog->open();
}

void TfrmMonitor::SetDataBits(qint32 bits) {
    portCom->setDataBits(bits);
    ui->labDataBits->setText(QString::number(bits));
    WriteSetting("Data bits", bits);
}

void TfrmMonitor::SetParity(qint32 code) {
    if (code >= 0 && code < static_cast<qint32>(std::size(parities))) {
        portCom->setParity(parities[code].parity);
        ui->labParities->setText(QString::fromLatin1(parities[code].label));
    }
    WriteSetting("Parity", code);
}

void TfrmMonitor::SetStopBits(qint32 code) {
    portCom->setStopBits(StopBitCode(code));
    ui->labStopBits->setText(stopBitCaption(StopBitCode(code)));
    WriteSetting("Stop bits", code);
}

void TfrmMonitor::ShowLineSettings() {
    const SerialLink::LineSettings& line = portCom->line();
    ui->labBaudRate->setText(QString::number(line.baud));
    ui->labDataBits->setText(QString::number(line.dataBits));
    if (line.parity >= 0 && line.parity < static_cast<qint32>(std::size(parities)))
        ui->labParities->setText(QString::fromLatin1(parities[line.parity].label));
    ui->labStopBits->setText(stopBitCaption(line.stopBits));
    const auto flow = std::find_if(std::begin(flows), std::end(flows), [&](const FlowChoice& choice) {
        return choice.software == line.swFlow && choice.hardware == line.hwFlow;
    });
    if (flow != std::end(flows))
        ui->labFlowCtrl->setText(QString::fromLatin1(flow->label));
}

void TfrmMonitor::SetFlowControl(qint32 code) {
    const FlowChoice& flow = flowChoice(code);
    ui->labFlowCtrl->setText(QString::fromLatin1(flow.label));
    portCom->setSWFlowOptions(flow.software);
    portCom->setHWFlowOptions(flow.hardware);
    WriteSetting("Flow Control", code);
}
