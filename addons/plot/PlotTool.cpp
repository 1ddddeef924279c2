#include "addons/plot/PlotTool.h"

#include "platform/ErrorHandler.h"
#include "platform/IniFile.h"
#include "plotview/PlotWindow.h"
#include "session/PanelSession.h"
#include "session/ToolContext.h"

#include <QAction>
#include <QEvent>

PlotTool::PlotTool(ToolContext& context, QString panelName, QWidget* windowParent, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_panelName(std::move(panelName))
    , m_windowParent(windowParent)
    , m_entry(new QAction(tr("그래프(&G)..."), this)) {
    m_entry->setObjectName(QStringLiteral("mnPlot"));
    context.addMenuEntry(ToolMenu::Caption, m_entry);
    ErrorHandler::connect(m_entry, &QAction::triggered, this, &PlotTool::open);
    context.session().bus().add(RxStage::Plots, this, [this](const RxBlock& block) {
        if (m_window)
            m_window->addReceived(block.bytes, block.time.monotonicUs);
    });
}

PlotTool::~PlotTool() {
    // The window goes with its parent, after the panel whose context the settings would need.
    if (m_window)
        m_window->removeEventFilter(this);
}

void PlotTool::open() {
    if (!m_window) {
        m_window = new PlotWindow(m_panelName, m_windowParent);
        m_window->setWindowFlag(Qt::Window);
        const IniFile ini(m_context.iniPath());
        const QByteArray section = m_context.iniSection();
        m_window->applySettings(
            PlotSettings::read([&](const QByteArray& key) { return ini.readString(section, key, {}); }));
        m_window->installEventFilter(this);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void PlotTool::addFrame(QByteArrayView frame, qint64 monotonicUs) {
    if (m_window)
        m_window->addFrame(frame, monotonicUs);
}

bool PlotTool::eventFilter(QObject* watched, QEvent* event) {
    // What the user set in the window is kept when the window is put away.
    if (watched == m_window && event->type() == QEvent::Hide)
        ErrorHandler::guard([this] { saveSettings(); });
    return QObject::eventFilter(watched, event);
}

void PlotTool::saveSettings() const {
    IniFile ini(m_context.iniPath());
    const QByteArray section = m_context.iniSection();
    m_window->settings().write(
        [&](const QByteArray& key, const QByteArray& value) { ini.writeString(section, key, value); });
}
