#pragma once

class QMenu;

// Fills the modem command board: one submenu per group of AT commands. Each entry carries the
// bytes it puts on the line, served by TfrmMonitor::mnOrderToModemClick.
void buildModemCommandMenu(QMenu* menu);
