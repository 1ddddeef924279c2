#pragma once

class QMenu;
class QPlainTextEdit;
class QWidget;

// The right button on `place` pops `menu` up where it was pressed.
void attachContextMenu(QWidget* place, QMenu* menu);
// The right button on the editor pops up its own menu, then, after a separator, the entries
// `extra` holds at the time.
void extendEditorMenu(QPlainTextEdit* editor, QMenu* extra);
