// Modem command board: AT commands sent on the serial link.

#include "links/SerialPortComponent.h"
#include "monitor/MenuItems.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "ui_monitor.h"

#include <QMenu>

namespace {

// The commands holding an ampersand, which a caption cannot carry, by the entry's tag.
constexpr const char* ampersandCommands[] = {"AT&C1X3", "AT&F", "AT&V", "AT&L0", "AT&L1"};

// The command within a caption: the tag's count of characters after "&d) ".
QByteArray commandInCaption(const QAction* entry) {
    return entry->text().mid(4, entry->data().toInt()).toLatin1();
}

} // namespace

void TfrmMonitor::ConnectModemCommands() {
    QMenu* menu = m_parts.popModemCmd;
    for (QAction* entry : MenuItems::itemsHandledBy(menu, u"mnOrderToModemClick"))
        ErrorHandler::connect(entry, &QAction::triggered, this,
                              [this, entry] { SendModemCommand(commandInCaption(entry)); });
    for (QAction* entry : MenuItems::itemsHandledBy(menu, u"btnModemStrCmdClick")) {
        ErrorHandler::connect(entry, &QAction::triggered, this, [this, entry] {
            const int tag = entry->data().toInt();
            if (tag >= 0 && tag < static_cast<int>(std::size(ampersandCommands)))
                SendModemCommand(ampersandCommands[tag]);
        });
    }
    for (QAction* entry : MenuItems::itemsHandledBy(menu, u"mnPPPClick")) {
        ErrorHandler::connect(entry, &QAction::triggered, this, [this] {
            portCom->putString("+++");
            SnapCol = 1;
        });
    }
    ui->btnModemCmd->installEventFilter(this);
}

void TfrmMonitor::SendModemCommand(const QByteArray& command) {
    portCom->putString(command + "\r\n");
    SnapCol = 1;
}
