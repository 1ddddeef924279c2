#pragma once

#include <QObject>
#include <QTimer>
#include <optional>

// How long the far end took to answer: from a block sent on a link to the first block received
// after it on the same link, on the monotonic clock, from the times the bytes were written and
// read (so however late a block is handed on, its answer time stays true). An answer that has not
// come within the limit is given up, and so is one whose link closed or took a new peer meanwhile.
class ResponseClock : public QObject {
    Q_OBJECT
public:
    static constexpr int LimitMs = 60000;

    explicit ResponseClock(QObject* parent = nullptr);

    // Something was sent on link at sentUs (monotonic µs): the clock runs from then, for that link.
    void sent(const QObject* link, qint64 sentUs);
    // A block read at readUs arrived on link: the time since the send it answers, in
    // milliseconds, or nothing when it answers none (the first block after a send on the same
    // link takes the answer).
    [[nodiscard]] std::optional<double> received(const QObject* link, qint64 readUs);
    // The link closed, opened or took a new peer: what it sent before is answered by no one.
    void forget(const QObject* link);

    void setLimitMs(int milliseconds) { m_limit.setInterval(milliseconds); }

Q_SIGNALS:
    // Nothing came within the limit after the last send.
    void expired();

private:
    void stop();

    std::optional<qint64> m_sentUs;
    const QObject* m_link = nullptr; // that sent; compared, never used
    QTimer m_limit;
};
