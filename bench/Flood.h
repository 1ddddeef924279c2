#pragma once

// The received-data flood the benchmarks and the soak runs push through a link, and the thread
// that writes it.

#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <poll.h>
#include <thread>
#include <unistd.h>

enum class Wire { Pty, Tcp };

// Mixed received bytes from a fixed seed: runs of printable text, CR LF line ends, control bytes
// and bytes above 0x7F. Made chunk by chunk, so the writer holds no copy of the whole flood.
// Over telnet a data byte 255 would go doubled on the wire and CR NUL would arrive as CR alone:
// those are left out, so the reader gets exactly what was made.
class FloodSource {
public:
    explicit FloodSource(Wire link)
        : m_telnetSafe(link == Wire::Tcp) {}

    void fill(char* out, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            out[i] = static_cast<char>(nextByte());
    }

private:
    std::uint32_t random() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }

    unsigned char nextByte() {
        if (m_pendingLf) {
            m_pendingLf = false;
            return m_last = '\n';
        }
        if (m_run > 0) {
            --m_run;
            return m_last = static_cast<unsigned char>(0x20 + random() % 95);
        }
        const std::uint32_t pick = random() % 16;
        unsigned char byte;
        if (pick < 8) {
            m_run = 1 + random() % 60;
            return nextByte();
        }
        if (pick < 11) {
            m_pendingLf = true;
            byte = '\r';
        } else if (pick < 13) {
            byte = static_cast<unsigned char>(random() % 0x20);
        } else {
            byte = static_cast<unsigned char>(0x80 + random() % 0x80);
        }
        if (m_telnetSafe && (byte == 0xFF || (byte == 0 && m_last == '\r')))
            byte = 0x01;
        return m_last = byte;
    }

    bool m_telnetSafe;
    std::uint32_t m_state = 0x9E3779B9U;
    int m_run = 0;
    bool m_pendingLf = false;
    unsigned char m_last = 0;
};

// Writes the flood to a descriptor (non-blocking ones wait for room) in a thread of its own.
class FloodWriter {
public:
    // whenDone runs in the writer's thread once the last byte is written (or writing failed).
    FloodWriter(int fd, Wire link, qint64 total, std::function<void()> whenDone = {})
        : m_thread([this, fd, link, total, whenDone = std::move(whenDone)] {
            run(fd, link, total);
            if (whenDone)
                whenDone();
        }) {}
    ~FloodWriter() { m_thread.join(); }
    FloodWriter(const FloodWriter&) = delete;
    FloodWriter& operator=(const FloodWriter&) = delete;

    [[nodiscard]] bool failed() const { return m_failed; }

private:
    void run(int fd, Wire link, qint64 total) {
        FloodSource source(link);
        char chunk[16384];
        qint64 written = 0;
        while (written < total) {
            const std::size_t size =
                static_cast<std::size_t>(std::min<qint64>(sizeof chunk, total - written));
            source.fill(chunk, size);
            std::size_t done = 0;
            while (done < size) {
                const ssize_t n = ::write(fd, chunk + done, size - done);
                if (n > 0) {
                    done += static_cast<std::size_t>(n);
                } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                    pollfd wait{fd, POLLOUT, 0};
                    ::poll(&wait, 1, 100);
                } else {
                    m_failed = true;
                    return;
                }
            }
            written += static_cast<qint64>(size);
        }
    }

    std::atomic<bool> m_failed = false;
    std::thread m_thread;
};
