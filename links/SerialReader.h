#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <deque>
#include <mutex>
#include <thread>

// Reads a serial device on a thread of its own, so that the kernel's part of each read (a
// pseudo-terminal or a UART driver hands over a few KiB at a time) overlaps the UI thread's work on
// the bytes before. At most `capacity` bytes wait to be taken; while that much waits the thread
// leaves the device alone, so the driver's own buffer and flow control hold the rest.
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
    // Takes up to max of the waiting bytes, oldest first.
    [[nodiscard]] QByteArray take(qsizetype max);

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
    [[nodiscard]] Wait waitForWork(bool deviceToo) const;
    void wake() const;
    // Stores a read; the UI thread hears of it once the batch is full or the device pauses.
    void hold(QByteArray chunk);
    void announceHeld();
    // Sent once, after the bytes already stored have been announced.
    void reportFailure(const QString& reason);

    static constexpr qsizetype AnnounceBatch = 16384;

    const int m_readFd;
    const int m_wakeFd; // an eventfd: a take that made room, or the stop
    const qsizetype m_capacity;
    mutable std::mutex m_lock;
    std::deque<QByteArray> m_chunks; // guarded by m_lock: the reads not yet taken, oldest first
    qsizetype m_frontTaken = 0;      // guarded by m_lock: bytes of the oldest read already taken
    qsizetype m_stored = 0;          // guarded by m_lock: their bytes
    qsizetype m_held = 0;            // guarded by m_lock: bytes stored since the last announcement
    bool m_announced = false;        // guarded by m_lock: readyRead() is on its way or unanswered
    bool m_stopping = false;         // guarded by m_lock
    std::thread m_thread;
};
