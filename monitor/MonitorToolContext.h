#pragma once

#include "session/ToolContext.h"

#include <functional>

class QMenu;

// A panel's side of ToolContext: its session, its settings and its menus.
class MonitorToolContext : public ToolContext {
public:
    struct Menus {
        QMenu* caption = nullptr;
        // Holds the entries the editor's menu shows after its own, as that menu is made anew
        // each time it opens.
        QMenu* editor = nullptr;
    };

    MonitorToolContext(PanelSession& session, QString iniPath, QByteArray iniSection, Menus menus,
                       std::function<void(const QString&)> log);

    [[nodiscard]] PanelSession& session() override { return m_session; }
    [[nodiscard]] QString iniPath() const override { return m_iniPath; }
    [[nodiscard]] QByteArray iniSection() const override { return m_iniSection; }
    void addMenuEntry(ToolMenu which, QAction* entry) override;
    void log(const QString& event) override { m_log(event); }

    // The menu that holds the entries added to that menu.
    [[nodiscard]] QMenu* menu(ToolMenu which) const;

private:
    PanelSession& m_session;
    QString m_iniPath;
    QByteArray m_iniSection;
    Menus m_menus;
    std::function<void(const QString&)> m_log;
};
