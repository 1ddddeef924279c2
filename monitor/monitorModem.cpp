// Modem command board: AT commands sent on the serial link.

#include "links/SerialLink.h"
#include "monitor/MenuTable.h"
#include "monitor/monitor.h"
#include "ui_monitor.h"

void TfrmMonitor::ConnectModemCommands() {
    MenuTable::connectEntries(m_parts.popModemCmd, this);
    ui->btnModemCmd->installEventFilter(this);
}

void TfrmMonitor::mnOrderToModemClick(MenuEntry& entry) {
    m_session->transmitter(portCom)->send(entry.bytes(), Transmitter::Origin::ModemCommand);
    SnapCol = 1;
}
