#pragma once

class QMenu;

// Fills the modem command board: one submenu per group of AT commands. Each entry's handler tells
// where its command comes from: "mnOrderToModemClick" cuts it from the caption (the tag is its
// length), "btnModemStrCmdClick" looks the tag up among the commands holding an ampersand,
// "mnPPPClick" is the bare "+++".
void buildModemCommandMenu(QMenu* menu);
