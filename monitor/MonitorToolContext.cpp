#include "monitor/MonitorToolContext.h"

#include <QMenu>

MonitorToolContext::MonitorToolContext(PanelSession& session, QString iniPath, QByteArray iniSection,
                                       Menus menus, std::function<void(const QString&)> log)
    : m_session(session)
    , m_iniPath(std::move(iniPath))
    , m_iniSection(std::move(iniSection))
    , m_menus(menus)
    , m_log(std::move(log)) {}

void MonitorToolContext::addMenuEntry(ToolMenu menu, QAction* entry) {
    switch (menu) {
    case ToolMenu::Caption:
        m_menus.caption->addAction(entry);
        break;
    }
}
