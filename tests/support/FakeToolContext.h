#pragma once

#include "session/PanelSession.h"
#include "session/ToolContext.h"

#include <QAction>
#include <QList>
#include <QStringList>
#include <utility>

// A panel as a tool sees it, without widgets: the entries a tool adds are kept per menu, and what
// it logs is listed.
class FakeToolContext : public ToolContext {
public:
    FakeToolContext(PanelSession& session, QString iniPath)
        : m_session(session)
        , m_iniPath(std::move(iniPath)) {}

    [[nodiscard]] PanelSession& session() override { return m_session; }
    [[nodiscard]] QString iniPath() const override { return m_iniPath; }
    [[nodiscard]] QByteArray iniSection() const override { return "comport0"; }
    void addMenuEntry(ToolMenu menu, QAction* entry) override { entries.append({menu, entry}); }
    void log(const QString& event) override { logged << event; }

    [[nodiscard]] QAction* entry(const QString& name) const {
        for (const auto& [menu, action] : entries)
            if (action->objectName() == name)
                return action;
        return nullptr;
    }

    QList<std::pair<ToolMenu, QAction*>> entries;
    QStringList logged;

private:
    PanelSession& m_session;
    QString m_iniPath;
};
