#include "monitor/MonitorToolContext.h"

#include <QMenu>

MonitorToolContext::MonitorToolContext(PanelSession& session, QString iniPath, QByteArray iniSection,
                                       Menus menus, std::function<void(const QString&)> log)
    : m_session(session)
    , m_iniPath(std::move(iniPath))
    , m_iniSection(std::move(iniSection))
    , m_menus(menus)
    , m_log(std::move(log)) {}

void MonitorToolContext::addMenuEntry(ToolMenu which, QAction* entry) {
    menu(which)->addAction(entry);
}

QMenu* MonitorToolContext::menu(ToolMenu which) const {
    switch (which) {
    case ToolMenu::Caption:
        return m_menus.caption;
    case ToolMenu::Editor:
        return m_menus.editor;
    }
    Q_UNREACHABLE();
    return nullptr;
}
