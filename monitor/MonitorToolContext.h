#pragma once

#include "session/ToolContext.h"

#include <functional>

class QMenu;

// A panel's side of ToolContext: its session, its settings and its menus.
class MonitorToolContext : public ToolContext {
public:
    struct Menus {
        QMenu* caption = nullptr;
    };

    MonitorToolContext(PanelSession& session, QString iniPath, QByteArray iniSection, Menus menus,
                       std::function<void(const QString&)> log);

    [[nodiscard]] PanelSession& session() override { return m_session; }
    [[nodiscard]] QString iniPath() const override { return m_iniPath; }
    [[nodiscard]] QByteArray iniSection() const override { return m_iniSection; }
    void addMenuEntry(ToolMenu menu, QAction* entry) override;
    void log(const QString& event) override { m_log(event); }

private:
    PanelSession& m_session;
    QString m_iniPath;
    QByteArray m_iniSection;
    Menus m_menus;
    std::function<void(const QString&)> m_log;
};
