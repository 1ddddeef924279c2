#include "session/ResponseClock.h"

#include "platform/ErrorHandler.h"

#include <algorithm>

ResponseClock::ResponseClock(QObject* parent)
    : QObject(parent) {
    m_limit.setSingleShot(true);
    m_limit.setInterval(LimitMs);
    ErrorHandler::connect(&m_limit, &QTimer::timeout, this, [this] {
        stop();
        Q_EMIT expired();
    });
}

void ResponseClock::sent(const QObject* link, qint64 sentUs) {
    m_link = link;
    m_sentUs = sentUs;
    m_limit.start();
}

std::optional<double> ResponseClock::received(const QObject* link, qint64 readUs) {
    if (!m_sentUs || link != m_link)
        return std::nullopt;
    // A block read before the send was handed on (a late block of the same batch) answers it in no time.
    const double milliseconds = static_cast<double>(std::max<qint64>(0, readUs - *m_sentUs)) / 1e3;
    stop();
    return milliseconds;
}

void ResponseClock::forget(const QObject* link) {
    if (link == m_link)
        stop();
}

void ResponseClock::stop() {
    m_sentUs.reset();
    m_link = nullptr;
    m_limit.stop();
}
