#pragma once

#include <QObject>
#include <QTimer>

class TcpLink;

// Asks for a TCP client to connect again after its peer closed, after a pause that grows with each
// failed attempt (1 s, 2 s, 4 s … at most 30 s) and starts over once a connection holds. Off by
// default. The owner makes the attempt and reports a failure.
class TcpReconnect : public QObject {
    Q_OBJECT
public:
    static constexpr int FirstPauseMs = 1000;
    static constexpr int LongestPauseMs = 30000;

    explicit TcpReconnect(TcpLink* port, QObject* parent = nullptr);

    // Off ends a wait that runs.
    void setEnabled(bool on);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    [[nodiscard]] bool isWaiting() const { return m_pause.isActive(); }
    // The pause before the next attempt.
    [[nodiscard]] int pauseMs() const { return m_pauseMs; }
    // What is left of the pause that runs; 0 when none does.
    [[nodiscard]] int remainingMs() const { return isWaiting() ? m_pause.remainingTime() : 0; }

    // The attempt failed: the next one comes after a longer pause.
    void attemptFailed();
    // The user changed the link: no attempt is made.
    void cancel();

Q_SIGNALS:
    // A pause began; the owner shows that the link is connecting.
    void waiting(int pauseMs);
    // The pause is over: the owner connects again.
    void reconnectRequested();

private:
    void wait();

    QTimer m_pause;
    bool m_enabled = false;
    int m_pauseMs = FirstPauseMs;
};
