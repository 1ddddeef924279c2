#pragma once

#include <QList>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QStringList>

// The menu that popped up when a test right-clicked a widget as the user does (the press on the
// widget's window, so the platform's context-menu event follows), read while it was up and closed
// again. Works for a menu that pops up and one that runs its own loop (QMenu::exec).
struct PoppedMenu {
    QPointer<QMenu> menu; // null when nothing popped up within ioTimeout
    QList<QAction*> actions;

    // Captions of the entries, separators left out.
    [[nodiscard]] QStringList captions() const;
    // The entry with this caption, or null.
    [[nodiscard]] QAction* entry(const QString& caption) const;
};

// Shows place's window when it is hidden, right-clicks place at `at` and returns what popped up.
[[nodiscard]] PoppedMenu rightClickMenu(QWidget* place, QPoint at = QPoint(2, 2));

// Right-clicks place as rightClickMenu does and leaves the menu up for the test to click in; null
// when none shows. For menus that pop up, not those that run their own loop.
[[nodiscard]] QMenu* openContextMenu(QWidget* place, QPoint at = QPoint(4, 4));
// The entry of a menu with this object name; null when it has none.
[[nodiscard]] QAction* menuEntry(const QMenu* menu, const QString& name);
