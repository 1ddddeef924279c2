#pragma once

#include <QAction>
#include <QObject>
#include <functional>

class QAbstractButton;

// User commands as actions with an execute and an update handler. Updates run whenever the
// application is about to go idle and again right before an action executes, so a disabled
// action, its buttons and its shortcut do nothing.
class ActionList : public QObject {
    Q_OBJECT
public:
    using Execute = std::function<void()>;
    using Update = std::function<bool()>; // returns whether the action is enabled

    explicit ActionList(QObject* parent);

    // Registers an action (owned by its Qt parent) with its handlers; the shortcut acts window-wide.
    QAction* add(QAction* action, Execute execute, Update update = {});

    // A button that triggers the action and follows its enabled state.
    static void bind(QAbstractButton* button, QAction* action);

    void updateAll();

private:
    struct Entry {
        QAction* action;
        Update update;
    };
    QList<Entry> m_entries;
};
