#include "links/TcpReconnect.h"

#include "links/TcpLink.h"
#include "platform/ErrorHandler.h"

#include <algorithm>

TcpReconnect::TcpReconnect(TcpLink* port, QObject* parent)
    : QObject(parent) {
    m_pause.setSingleShot(true);
    ErrorHandler::connect(port, &TcpLink::peerClosed, this, [this] {
        if (m_enabled)
            wait();
    });
    ErrorHandler::connect(port, &Link::openChanged, this, [this](bool open) {
        if (open)
            cancel();
    });
    ErrorHandler::connect(&m_pause, &QTimer::timeout, this, [this] { Q_EMIT reconnectRequested(); });
}

void TcpReconnect::setEnabled(bool on) {
    m_enabled = on;
    if (!on)
        cancel();
}

void TcpReconnect::attemptFailed() {
    if (!m_enabled)
        return;
    m_pauseMs = std::min(2 * m_pauseMs, LongestPauseMs);
    wait();
}

void TcpReconnect::cancel() {
    m_pause.stop();
    m_pauseMs = FirstPauseMs;
}

void TcpReconnect::wait() {
    m_pause.start(m_pauseMs);
    Q_EMIT waiting(m_pauseMs);
}
