#include "monitor/ResponseClock.h"

#include "platform/ErrorHandler.h"

ResponseClock::ResponseClock(QObject* parent)
    : QObject(parent) {
    m_limit.setSingleShot(true);
    m_limit.setInterval(LimitMs);
    ErrorHandler::connect(&m_limit, &QTimer::timeout, this, [this] {
        stop();
        Q_EMIT expired();
    });
}

void ResponseClock::sent(const QObject* link) {
    m_link = link;
    m_clock.start();
    m_limit.start();
}

std::optional<double> ResponseClock::received(const QObject* link) {
    if (!m_clock.isValid() || link != m_link)
        return std::nullopt;
    const double milliseconds = static_cast<double>(m_clock.nsecsElapsed()) / 1e6;
    stop();
    return milliseconds;
}

void ResponseClock::forget(const QObject* link) {
    if (link == m_link)
        stop();
}

void ResponseClock::stop() {
    m_clock.invalidate();
    m_link = nullptr;
    m_limit.stop();
}
