/*
 * Turns rows of captions, member pointers, tags and bytes into menu entries, and later wires those
 * entries to the panel. Each entry holds its own copy of the bytes and the member to call, so a
 * translated caption plays no part in what a choice does. Filling comes first: connecting walks
 * the entries present at that moment, and later additions need a connection of their own.
 */
#include "monitor/MenuTable.h"

#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"

#include <QCoreApplication>
#include <QMenu>
#include <functional>

MenuEntry::MenuEntry(const QString& caption, MenuHandler handler, int tag, QByteArrayView bytes,
                     QObject* parent)
    : QAction(caption, parent)
    , m_handler(handler)
    , m_bytes(bytes.toByteArray()) {
    if (tag >= 0)
        setData(tag);
}

namespace MenuTable {

QString translated(const char* caption) {
    return QCoreApplication::translate(Context, caption);
}

MenuEntry* addEntry(QMenu* menu, const QString& caption, MenuHandler handler, int tag, QByteArrayView bytes) {
    auto* entry = new MenuEntry(caption, handler, tag, bytes, menu);
    menu->addAction(entry);
    return entry;
}

QList<MenuEntry*> addRows(QMenu* menu, std::initializer_list<MenuRow> rows) {
    QList<MenuEntry*> entries;
    for (const MenuRow& row : rows) {
        QAction* action = nullptr;
        if (qstrcmp(row.caption, "-") == 0) {
            action = menu->addSeparator();
            if (row.tag >= 0)
                action->setData(row.tag);
        } else {
            MenuEntry* entry = addEntry(menu, translated(row.caption), row.handler, row.tag, row.bytes);
            entries.append(entry);
            action = entry;
        }
        if (*row.name)
            action->setObjectName(QString::fromLatin1(row.name));
    }
    return entries;
}

void connectEntries(const QMenu* menu, TfrmMonitor* panel) {
    for (QAction* action : menu->actions()) {
        if (const QMenu* submenu = action->menu())
            connectEntries(submenu, panel);
        // A separator or a submenu's own action is a plain QAction, so the cast gives null and it
        // is skipped.
        auto* entry = qobject_cast<MenuEntry*>(action);
        if (!entry || !entry->handler())
            continue;
        ErrorHandler::connect(entry, &QAction::triggered, panel,
                              [panel, entry] { std::invoke(entry->handler(), panel, *entry); });
    }
}

} // namespace MenuTable
