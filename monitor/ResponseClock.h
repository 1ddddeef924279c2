#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <optional>

// How long the far end took to answer: from a block sent on a link to the first block received
// after it on the same link, on the monotonic clock. An answer that has not come within the
// limit is given up, and so is one whose link closed or took a new peer meanwhile.
class ResponseClock : public QObject {
    Q_OBJECT
public:
    static constexpr int LimitMs = 60000;

    explicit ResponseClock(QObject* parent = nullptr);

    // Something was sent on link: the clock runs from now, for that link.
    void sent(const QObject* link);
    // A block arrived on link: the time since the send it answers, in milliseconds, or nothing
    // when it answers none (the first block after a send on the same link takes the answer).
    [[nodiscard]] std::optional<double> received(const QObject* link);
    // The link closed, opened or took a new peer: what it sent before is answered by no one.
    void forget(const QObject* link);

    void setLimitMs(int milliseconds) { m_limit.setInterval(milliseconds); }

Q_SIGNALS:
    // Nothing came within the limit after the last send.
    void expired();

private:
    void stop();

    QElapsedTimer m_clock;
    const QObject* m_link = nullptr; // that sent; compared, never used
    QTimer m_limit;
};
