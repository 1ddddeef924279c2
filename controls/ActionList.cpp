#include "controls/ActionList.h"

#include "platform/ErrorHandler.h"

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
    ErrorHandler::connect(action, &QAction::triggered, this, [action, execute = std::move(execute), update] {
        if (update)
            action->setEnabled(update());
        if (action->isEnabled())
            execute();
    });
    if (update)
        action->setEnabled(update());
    return action;
}

void ActionList::bind(QAbstractButton* button, QAction* action) {
    button->setEnabled(action->isEnabled());
    connect(action, &QAction::enabledChanged, button, &QAbstractButton::setEnabled);
    ErrorHandler::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
}

void ActionList::updateAll() {
    for (const Entry& entry : std::as_const(m_entries)) {
        if (entry.update)
            entry.action->setEnabled(entry.update());
    }
}
