#pragma once

#include "links/RxBlock.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Reads a serial device on a thread of its own, so that the kernel's part of each read (a
// pseudo-terminal or a UART driver hands over a few KiB at a time) overlaps the UI thread's work on
// the bytes before. At most `capacity` bytes wait to be taken; while that much waits the thread
// leaves the device alone, so the driver's own buffer and flow control hold the rest.
// A device that keeps trickling is read and announced once per AnnounceInterval, a device that was
// quiet at once, so that a steady stream wakes neither thread more often than the views repaint.
// Every signal is delivered on the thread the reader lives on.
class SerialReader : public QObject {
    Q_OBJECT
public:
    // Takes the descriptor (opened for reading, non-blocking) and starts reading at once.
    SerialReader(int readFd, qsizetype capacity, QObject* parent = nullptr);
    // Stops the thread; it never blocks anywhere but in a wait that the stop ends.
    ~SerialReader() override;
    SerialReader(const SerialReader&) = delete;
    SerialReader& operator=(const SerialReader&) = delete;

    [[nodiscard]] qsizetype waiting() const;
    // Takes up to max of the waiting bytes, oldest first, with the time the first of them was
    // read. They still count as held (for the flow control) until release() says they were
    // handed on.
    struct Taken {
        QByteArray bytes;
        ReadTime firstRead;
    };
    [[nodiscard]] Taken take(qsizetype max);
    void release(qsizetype count);

    // Holds the far end while the bytes held (stored, or taken and not released) reach holdAt, and
    // lets it go once they have drained to resumeAt; while it is held the device is left unread, so
    // that the driver's own buffer fills behind it. hold(true) and hold(false) alternate, are called
    // under the reader's lock (from the reader's thread or from release()), and must not call back.
    // An empty hold switches the watch off, letting the far end go first.
    struct Flow {
        qsizetype holdAt = 0;
        qsizetype resumeAt = 0;
        std::function<void(bool held)> hold;
    };
    void setFlow(Flow flow);
    // Each read announced at once and taken on its own, with its own time, rather than batched per
    // interval: for a receiver that measures the silence between reads (framing by gaps).
    void setPrompt(bool prompt);
    [[nodiscard]] bool holdsFarEnd() const;

    // A device quiet for at least QuietGap is announced at once; a trickle once per interval, the
    // views' repaint interval, so that each announcement is one wake-up that also paints.
    static constexpr std::chrono::milliseconds AnnounceInterval{20};
    static constexpr std::chrono::milliseconds QuietGap{20};

Q_SIGNALS:
    // Bytes wait: sent when a batch of reads is stored or the device pauses, and not again until
    // take() has emptied the store.
    void readyRead();
    // The device went away or refused a read; sent once, after every byte read before it.
    void failed(const QString& reason);

private:
    void run();
    struct Wait {
        bool stopped = false;
        short device = 0; // poll's revents for the device, 0 when only the UI thread had news
        int error = 0;    // errno of a wait that failed
    };
    // Waits until the device can be read or the UI thread has news.
    // A negative timeout waits without end.
    [[nodiscard]] Wait waitForWork(bool deviceToo, int timeoutMs = -1) const;
    void wake() const;
    // Stores a read; the UI thread hears of it once the batch is full or the device pauses.
    void hold(QByteArray chunk, ReadTime time);
    // True when an announcement was due (bytes came since the last one).
    bool announceHeld();
    [[nodiscard]] bool heldSinceAnnouncement() const;
    // Under m_lock.
    void watchFlowLocked();
    // Sent once, after the bytes already stored have been announced.
    void reportFailure(const QString& reason);

    static constexpr qsizetype AnnounceBatch = 16384;
    // This much read within one interval says the device floods rather than trickles: a driver
    // hands over about this much per read, and its buffer would fill while the reader waits.
    static constexpr qsizetype FloodRead = 4096;

    const int m_readFd;
    const int m_wakeFd; // an eventfd: a take that made room, or the stop
    const qsizetype m_capacity;
    mutable std::mutex m_lock;
    struct Chunk {
        QByteArray bytes;
        ReadTime time;
    };
    std::deque<Chunk> m_chunks; // guarded by m_lock: the reads not yet taken, oldest first
    qsizetype m_frontTaken = 0; // guarded by m_lock: bytes of the oldest read already taken
    qsizetype m_stored = 0;     // guarded by m_lock: their bytes
    qsizetype m_held = 0;       // guarded by m_lock: bytes stored since the last announcement
    bool m_announced = false;   // guarded by m_lock: readyRead() is on its way or unanswered
    qsizetype m_lent = 0;       // guarded by m_lock: taken and not yet released
    Flow m_flow;                // guarded by m_lock
    bool m_farEndHeld = false;  // guarded by m_lock
    bool m_stopping = false;    // guarded by m_lock
    std::atomic<bool> m_prompt = false;
    std::thread m_thread;
};
