/*
 * Builds popup menus from item descriptions and later finds entries by the handler name stored on
 * them, so a caller can look up actions without keeping pointers.
 */
#include "monitor/MenuItems.h"

#include <QAction>
#include <QMenu>

namespace MenuItems {

namespace {
constexpr const char* HandlerProperty = "handler";
}

QAction* addItem(QMenu* menu, const Item& item) {
    QAction* action = qstrcmp(item.caption, "-") == 0 ? menu->addSeparator()
                                                      : menu->addAction(QString::fromUtf8(item.caption));
    // Zero is a real tag; only a negative one leaves data() invalid.
    if (item.tag >= 0)
        action->setData(item.tag);
    if (*item.handler)
        action->setProperty(HandlerProperty, QString::fromLatin1(item.handler));
    if (*item.name)
        action->setObjectName(QString::fromLatin1(item.name));
    return action;
}

void addItems(QMenu* menu, std::initializer_list<Item> items) {
    for (const Item& item : items)
        addItem(menu, item);
}

QString handlerOf(const QAction* action) {
    return action->property(HandlerProperty).toString();
}

QList<QAction*> itemsHandledBy(const QMenu* menu, QStringView handler) {
    QList<QAction*> found;
    for (QAction* action : menu->actions()) {
        // An entry that opens a submenu is searched, not matched itself, so its own handler name
        // is never compared.
        if (QMenu* sub = action->menu())
            found += itemsHandledBy(sub, handler);
        else if (handlerOf(action) == handler)
            found.append(action);
    }
    return found;
}

} // namespace MenuItems
