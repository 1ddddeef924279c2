#pragma once

#include <QList>
#include <QStringView>

class QAction;
class QMenu;

// How the panel's popup menus are described: every entry carries its tag as QAction::data() and,
// when choosing it does something, the name of the panel handler that serves it as the dynamic
// property "handler".
namespace MenuItems {

// One entry to add: caption, tag (none when negative), handler name (none when empty).
struct Item {
    const char* caption;
    int tag = -1;
    const char* handler = "";
    const char* name = "";
};

// Appends the entries; a caption "-" makes a separator.
void addItems(QMenu* menu, std::initializer_list<Item> items);
QAction* addItem(QMenu* menu, const Item& item);

// Every entry of the menu and its submenus, in display order, whose handler is the one named.
[[nodiscard]] QList<QAction*> itemsHandledBy(const QMenu* menu, QStringView handler);
[[nodiscard]] QString handlerOf(const QAction* action);

} // namespace MenuItems
