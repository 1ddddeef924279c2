#pragma once

#include <QtGlobal>
#include <optional>

// Decides whether a view rings for the bells that came in: at most once per quiet time, as
// terminals do, so that a flood full of BEL bytes neither floods the display server with bell
// requests nor drowns the user in beeps.
class BellGate {
public:
    static constexpr qint64 QuietMs = 200;

    // bellCount is the screen's running count of bells, nowMs any steady clock in milliseconds.
    [[nodiscard]] bool ring(quint64 bellCount, qint64 nowMs) {
        const bool more = bellCount != m_seen;
        m_seen = bellCount;
        if (!more || (m_lastRingMs && nowMs - *m_lastRingMs < QuietMs))
            return false;
        m_lastRingMs = nowMs;
        return true;
    }

private:
    quint64 m_seen = 0;
    std::optional<qint64> m_lastRingMs;
};
