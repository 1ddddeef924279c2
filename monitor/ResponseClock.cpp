#include "monitor/ResponseClock.h"

#include "platform/ErrorHandler.h"

ResponseClock::ResponseClock(QObject* parent)
    : QObject(parent) {
    m_limit.setSingleShot(true);
    m_limit.setInterval(LimitMs);
    ErrorHandler::connect(&m_limit, &QTimer::timeout, this, [this] {
        m_clock.invalidate();
        Q_EMIT expired();
    });
}

void ResponseClock::sent() {
    m_clock.start();
    m_limit.start();
}

std::optional<double> ResponseClock::received() {
    if (!m_clock.isValid())
        return std::nullopt;
    const double milliseconds = static_cast<double>(m_clock.nsecsElapsed()) / 1e6;
    m_clock.invalidate();
    m_limit.stop();
    return milliseconds;
}
