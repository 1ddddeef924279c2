#include "PoppedMenu.h"

#include "IoTimeout.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

QStringList PoppedMenu::captions() const {
    QStringList texts;
    for (const QAction* action : actions) {
        if (!action->isSeparator())
            texts.append(action->text());
    }
    return texts;
}

QAction* PoppedMenu::entry(const QString& caption) const {
    for (QAction* action : actions) {
        if (!action->isSeparator() && action->text() == caption)
            return action;
    }
    return nullptr;
}

namespace {

// The press on the widget's window, so the platform's context-menu event follows.
bool rightClick(QWidget* place, QPoint at) {
    QWidget* window = place->window();
    if (!window->isVisible()) {
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return false;
    }
    QWindow* handle = window->windowHandle();
    const QPoint inWindow = place->mapTo(window, at);
    QTest::mousePress(handle, Qt::RightButton, {}, inWindow);
    QTest::mouseRelease(handle, Qt::RightButton, {}, inWindow);
    return true;
}

} // namespace

PoppedMenu rightClickMenu(QWidget* place, QPoint at) {
    PoppedMenu popped;
    // Polled from a timer, since a menu that runs its own loop returns only once it is closed.
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&popped, &watch] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        watch.stop();
        popped.menu = menu;
        popped.actions = menu->actions();
        menu->close();
    });
    watch.start();
    if (!rightClick(place, at))
        return {};
    (void)QTest::qWaitFor([&popped] { return !popped.menu.isNull(); }, ioTimeout); // the caller checks menu
    watch.stop();
    return popped;
}

QMenu* openContextMenu(QWidget* place, QPoint at) {
    if (!rightClick(place, at) ||
        !QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, ioTimeout))
        return nullptr;
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* menuEntry(const QMenu* menu, const QString& name) {
    for (QAction* action : menu->actions()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}
