/*
 * Opens a raw pseudo-terminal pair and moves bytes through its non-blocking master, waiting in
 * poll so that reads and writes give up at a deadline.
 */
#include "PtyPair.h"

#include <QDeadlineTimer>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair() {
    char name[256] = {};
    termios raw{};
    // Raw mode turns off echo and line-end translation, so binary data crosses unchanged.
    cfmakeraw(&raw);
    if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) {
        // With -1 in both, isValid() is false and the destructor closes nothing.
        m_master = m_slave = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
    closeMaster();
    if (m_slave >= 0)
        ::close(m_slave);
}

void PtyPair::write(const QByteArray& bytes) const {
    qsizetype done = 0;
    const QDeadlineTimer deadline(5000);
    while (done < bytes.size() && !deadline.hasExpired()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, bytes.size() - done);
        if (n > 0) {
            done += n;
        } else {
            pollfd fd{m_master, POLLOUT, 0};
            ::poll(&fd, 1, 50);
        }
    }
}

QByteArray PtyPair::read(int timeoutMs, qsizetype minBytes) const {
    QByteArray result;
    const QDeadlineTimer deadline(timeoutMs);
    while (result.size() < minBytes && !deadline.hasExpired()) {
        pollfd fd{m_master, POLLIN, 0};
        // Waits at least 1 ms, so a nearly spent deadline does not spin; after a timeout the loop
        // condition decides.
        if (::poll(&fd, 1, static_cast<int>(std::max<qint64>(1, deadline.remainingTime()))) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0)
            result.append(buffer, n);
        else
            break;
    }
    return result;
}

void PtyPair::closeMaster() {
    if (m_master >= 0)
        ::close(m_master);
    // Lets the destructor call this again after a test has already closed the master.
    m_master = -1;
}
