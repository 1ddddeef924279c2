#pragma once

#include "IoTimeout.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

// The menu a right click at `at` on `place` pops up, as the user meets it; null when none shows.
inline QMenu* popUpMenu(QWidget* place, QPoint at = QPoint(4, 4)) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, place->mapToGlobal(at));
    QCoreApplication::sendEvent(place, &event);
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, ioTimeout))
        return nullptr;
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The entry of a popped-up menu with this object name; null when it has none.
inline QAction* menuEntry(const QMenu* menu, const QString& name) {
    for (QAction* action : menu->actions()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}
