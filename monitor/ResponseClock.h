#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <optional>

// How long the far end took to answer: from a sent block to the first received block after it,
// on the monotonic clock. An answer that has not come within the limit is given up.
class ResponseClock : public QObject {
    Q_OBJECT
public:
    static constexpr int LimitMs = 60000;

    explicit ResponseClock(QObject* parent = nullptr);

    // Something was sent: the clock runs from now.
    void sent();
    // A block arrived: the time since the send it answers, in milliseconds, or nothing when it
    // answers none (the first block after a send takes the answer).
    [[nodiscard]] std::optional<double> received();

    void setLimitMs(int milliseconds) { m_limit.setInterval(milliseconds); }

Q_SIGNALS:
    // Nothing came within the limit after the last send.
    void expired();

private:
    QElapsedTimer m_clock;
    QTimer m_limit;
};
