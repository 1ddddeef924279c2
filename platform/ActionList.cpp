#include "ActionList.h"

#include "ErrorHandler.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>

ActionList::ActionList(QObject* parent)
    : QObject(parent) {
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &ActionList::updateAll);
}

QAction* ActionList::add(QAction* action, Execute execute, Update update) {
    action->setShortcutContext(Qt::WindowShortcut);
    m_entries.append({action, update});
    // An error is shown here: an exception must not travel back through Qt's signal delivery.
    connect(action, &QAction::triggered, this, [action, execute = std::move(execute), update] {
        ErrorHandler::guard([&] {
            if (update)
                action->setEnabled(update());
            if (action->isEnabled())
                execute();
        });
    });
    if (update)
        action->setEnabled(update());
    return action;
}

void ActionList::bind(QAbstractButton* button, QAction* action) {
    button->setEnabled(action->isEnabled());
    connect(action, &QAction::enabledChanged, button, &QAbstractButton::setEnabled);
    connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
}

void ActionList::updateAll() {
    for (const Entry& entry : std::as_const(m_entries)) {
        if (entry.update)
            entry.action->setEnabled(entry.update());
    }
}
