#pragma once

#include <QByteArray>
#include <QString>

class PanelSession;
class QAction;

// The panel menus a tool may add entries to.
enum class ToolMenu {
    Caption, // the caption's menu, which view A's menu shows after its own entries
    Editor,  // the send editor's menu, after the editor's own entries
};

// What a tool is given of the panel it serves, the way a plugin is given its main window: the
// panel's session, where its settings are kept, its activity log and places for menu entries.
// A tool reaches the panel only through this, so it needs no widget and is tested without one.
class ToolContext {
public:
    virtual ~ToolContext() = default;

    [[nodiscard]] virtual PanelSession& session() = 0;
    // The INI file and the panel's section in it.
    [[nodiscard]] virtual QString iniPath() const = 0;
    [[nodiscard]] virtual QByteArray iniSection() const = 0;
    // Shows the entry in that menu, after the entries already there.
    virtual void addMenuEntry(ToolMenu menu, QAction* entry) = 0;
    // A line in the panel's activity log.
    virtual void log(const QString& event) = 0;
};
