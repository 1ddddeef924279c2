#include "controls/RepaintThrottle.h"

#include <QWidget>

RepaintThrottle::RepaintThrottle(QWidget* widget, int intervalMs)
    : m_widget(widget)
    , m_intervalMs(intervalMs) {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, m_widget, [this] { repaintNow(); });
}

void RepaintThrottle::request() {
    if (m_timer.isActive())
        return;
    const qint64 elapsed = m_sinceLast.isValid() ? m_sinceLast.elapsed() : m_intervalMs;
    // Requests that come about once per interval (a link that batches at the same pace) paint in
    // their own wake-up, rather than each waking the thread again a moment later for a timer.
    if (elapsed >= m_intervalMs - m_intervalMs / 4)
        repaintNow();
    else
        m_timer.start(static_cast<int>(m_intervalMs - elapsed));
}

void RepaintThrottle::repaintNow() {
    m_sinceLast.start();
    m_widget->update();
}
