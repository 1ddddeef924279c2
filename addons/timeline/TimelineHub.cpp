#include "addons/timeline/TimelineHub.h"

#include "timeline/TimelineModel.h"
#include "timelineview/TimelineWindow.h"

TimelineHub::TimelineHub(QWidget* windowParent, QObject* parent)
    : QObject(parent)
    , m_windowParent(windowParent) {}

TimelineHub::~TimelineHub() {
    // The window shows the model: it goes first.
    delete m_window;
}

void TimelineHub::open() {
    if (!m_model) {
        m_model = std::make_unique<TimelineModel>();
        m_window = new TimelineWindow(*m_model, m_windowParent);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
