#include "links/SerialReader.h"

#include "platform/PlatformError.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

SerialReader::SerialReader(int readFd, qsizetype capacity, QObject* parent)
    : QObject(parent)
    , m_readFd(readFd)
    , m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_capacity(capacity) {
    const auto giveUp = [this](const QString& reason) {
        if (m_wakeFd >= 0)
            ::close(m_wakeFd);
        ::close(m_readFd);
        throw PlatformError(tr("Cannot start reading the port: %1").arg(reason));
    };
    if (m_wakeFd < 0)
        giveUp(qt_error_string(errno));
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error& error) { // the system's limit of threads
        giveUp(QString::fromLocal8Bit(error.what()));
    }
    // Named, so that profilers and the idle check can tell it from the UI thread.
    ::pthread_setname_np(m_thread.native_handle(), "serial reader");
}

SerialReader::~SerialReader() {
    {
        const std::lock_guard guard(m_lock);
        m_stopping = true;
    }
    wake();
    m_thread.join();
    ::close(m_wakeFd);
    ::close(m_readFd);
}

qsizetype SerialReader::waiting() const {
    const std::lock_guard guard(m_lock);
    return m_stored;
}

SerialReader::Taken SerialReader::take(qsizetype max) {
    Taken taken;
    bool madeRoom = false;
    {
        const std::lock_guard guard(m_lock);
        const bool aboveHalf = m_stored > m_capacity / 2;
        // Whole reads are handed over as they are; one cut short keeps its place until taken to
        // its end, so that a small take from a big read moves none of the rest.
        if (!m_chunks.empty())
            taken.firstRead = m_chunks.front().time;
        while (max > 0 && !m_chunks.empty()) {
            const QByteArray& front = m_chunks.front().bytes;
            const qsizetype part = std::min(max, front.size() - m_frontTaken);
            if (m_frontTaken == 0 && part == front.size())
                taken.bytes += front;
            else
                taken.bytes += QByteArrayView(front).sliced(m_frontTaken, part);
            m_frontTaken += part;
            m_stored -= part;
            m_lent += part;
            max -= part;
            if (m_frontTaken < front.size())
                break;
            m_chunks.pop_front();
            m_frontTaken = 0;
            if (m_prompt)
                break; // one read at a time, each with its own time
        }
        if (m_stored == 0) {
            m_announced = false;
            m_held = 0;
        }
        // The thread leaves the device alone once the store is full; it is woken when half is free
        // again, so that each wake-up is worth a few reads rather than one.
        madeRoom = aboveHalf && m_stored <= m_capacity / 2;
    }
    if (madeRoom)
        wake();
    return taken;
}

void SerialReader::release(qsizetype count) {
    bool resumed = false;
    {
        const std::lock_guard guard(m_lock);
        m_lent -= std::min(count, m_lent);
        if (m_farEndHeld && m_stored + m_lent <= m_flow.resumeAt) {
            m_farEndHeld = false;
            m_flow.hold(false);
            resumed = true;
        }
    }
    if (resumed)
        wake(); // back to the device
}

void SerialReader::setPrompt(bool prompt) {
    m_prompt = prompt;
    wake();
}

void SerialReader::setFlow(Flow flow) {
    {
        const std::lock_guard guard(m_lock);
        if (std::exchange(m_farEndHeld, false))
            m_flow.hold(false);
        m_flow = std::move(flow);
        watchFlowLocked();
    }
    wake();
}

bool SerialReader::holdsFarEnd() const {
    const std::lock_guard guard(m_lock);
    return m_farEndHeld;
}

void SerialReader::watchFlowLocked() {
    if (m_flow.hold && !m_farEndHeld && m_stored + m_lent >= m_flow.holdAt) {
        m_farEndHeld = true;
        m_flow.hold(true);
    }
}

void SerialReader::wake() const {
    const quint64 one = 1;
    // A full counter already wakes the thread, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
}

SerialReader::Wait SerialReader::waitForWork(bool deviceToo, int timeoutMs) const {
    std::array<pollfd, 2> fds{{{m_wakeFd, POLLIN, 0}, {m_readFd, POLLIN, 0}}};
    while (::poll(fds.data(), deviceToo ? 2 : 1, timeoutMs) < 0) {
        if (errno != EINTR)
            return {.error = errno};
    }
    if (fds[0].revents != 0) {
        quint64 count = 0;
        [[maybe_unused]] const ssize_t got = ::read(m_wakeFd, &count, sizeof count);
    }
    const std::lock_guard guard(m_lock);
    return {.stopped = m_stopping, .device = fds[1].revents};
}

void SerialReader::run() {
    using Clock = std::chrono::steady_clock;
    // Drivers hand over a few KiB per read; a bigger buffer would only sit idle.
    constexpr qsizetype maxRead = 65536;
    std::vector<char> buffer(static_cast<std::size_t>(std::min(m_capacity, maxRead)));
    // While reads keep bringing bytes the next one goes without a poll first: under a flood that
    // halves the system calls, and the UI thread hears of the bytes once per batch.
    bool mayHaveMore = false;
    Clock::time_point lastBytes;     // the last read that brought bytes
    Clock::duration quietBefore{};   // the gap before the first bytes since the last announcement
    Clock::time_point nextAnnounce;  // a trickle is announced no sooner
    bool trickling = false;          // bytes were held back for the interval, and may go on coming
    qsizetype readSinceAnnounce = 0; // by this loop's reads, since it last announced
    for (;;) {
        qsizetype room = 0;
        {
            const std::lock_guard guard(m_lock);
            if (m_stopping)
                return;
            room = m_farEndHeld ? 0 : m_capacity - m_stored;
        }
        short shown = 0;
        if (!mayHaveMore || room == 0) {
            const Clock::time_point now = Clock::now();
            const bool pending = heldSinceAnnouncement();
            // Bytes of a device that was not quiet wait for the interval, and the device with them,
            // so that a steady trickle costs one wake-up per interval on either thread; so does the
            // interval after such an announcement, the trickle being likely to go on.
            const bool holdBack = !m_prompt && (pending ? now < nextAnnounce && quietBefore < QuietGap
                                                        : trickling && now < nextAnnounce);
            if (room > 0 && holdBack) {
                const auto rest = std::chrono::ceil<std::chrono::milliseconds>(nextAnnounce - now);
                // A trickle's device waits with its bytes; a flood's is read on meanwhile (its
                // batch is announced when full), or the driver's small buffer would stall the line.
                const bool flooding = readSinceAnnounce >= FloodRead;
                const Wait waited = waitForWork(flooding, static_cast<int>(rest.count()));
                if (waited.stopped)
                    return;
                if (waited.error != 0) {
                    reportFailure(qt_error_string(waited.error));
                    return;
                }
                trickling = true;
                mayHaveMore = true; // what came meanwhile
                continue;
            }
            if (announceHeld()) {
                readSinceAnnounce = 0;
                nextAnnounce = now + AnnounceInterval;
                if (trickling && room > 0)
                    continue; // the next interval is held back too
            } else {
                trickling = false;
            }
            const Wait waited = waitForWork(room > 0);
            if (waited.stopped)
                return;
            if (waited.error != 0) {
                reportFailure(qt_error_string(waited.error));
                return;
            }
            if (waited.device == 0)
                continue; // a take made room
            shown = waited.device;
        }
        const ssize_t got = ::read(m_readFd, buffer.data(),
                                   static_cast<std::size_t>(std::min<qsizetype>(room, buffer.size())));
        mayHaveMore = got > 0;
        if (got > 0) {
            readSinceAnnounce += got;
            const Clock::time_point now = Clock::now();
            if (!heldSinceAnnouncement())
                quietBefore = now - lastBytes;
            lastBytes = now;
            hold(QByteArray(buffer.data(), got), ReadTime::now());
            continue;
        }
        const int error = got < 0 ? errno : 0;
        // A serial line in raw mode reads nothing, not EAGAIN, when nothing is there; only with
        // the hang-up flag from poll is an empty read the end of the line.
        if (error == EAGAIN || error == EINTR || (got == 0 && (shown & (POLLHUP | POLLERR)) == 0))
            continue;
        // A device that went away reads as an error, a hung-up line as the end of the file.
        reportFailure(error == 0 ? tr("The device hung up") : qt_error_string(error));
        return;
    }
}

void SerialReader::reportFailure(const QString& reason) {
    announceHeld();
    QMetaObject::invokeMethod(
        this, [this, reason] { Q_EMIT failed(reason); }, Qt::QueuedConnection);
}

void SerialReader::hold(QByteArray chunk, ReadTime time) {
    bool batchFull = false;
    {
        const std::lock_guard guard(m_lock);
        m_stored += chunk.size();
        m_held += chunk.size();
        m_chunks.push_back({std::move(chunk), time});
        batchFull = m_held >= AnnounceBatch || m_prompt;
        watchFlowLocked();
    }
    if (batchFull)
        announceHeld();
}

bool SerialReader::heldSinceAnnouncement() const {
    const std::lock_guard guard(m_lock);
    return m_held > 0;
}

bool SerialReader::announceHeld() {
    bool first = false;
    {
        const std::lock_guard guard(m_lock);
        if (std::exchange(m_held, 0) == 0)
            return false;
        first = !std::exchange(m_announced, true);
    }
    if (first)
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT readyRead(); }, Qt::QueuedConnection);
    return true;
}
