#pragma once

class QMenu;
class QWidget;

// The right button on `place` pops `menu` up where it was pressed.
void attachContextMenu(QWidget* place, QMenu* menu);
