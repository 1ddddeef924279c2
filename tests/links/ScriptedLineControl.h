#pragma once

#include "links/SerialLineControl.h"

#include <QElapsedTimer>
#include <QList>
#include <atomic>
#include <cerrno>
#include <memory>
#include <sys/eventfd.h>
#include <unistd.h>

// Line wires a test sets and reads by hand, in place of the status lines, break and counters a
// pseudo-terminal lacks. The state is shared, so the test keeps it after the component has taken
// the wires over.
class ScriptedLineControl : public SerialLineControl {
public:
    // The doorbell the watch thread waits at, as a driver's wait for the modem lines.
    class Bell {
    public:
        Bell()
            : m_fd(::eventfd(0, EFD_CLOEXEC)) {}
        ~Bell() { ::close(m_fd); }
        Bell(const Bell&) = delete;
        Bell& operator=(const Bell&) = delete;

        void ring() const {
            const quint64 one = 1;
            [[maybe_unused]] const ssize_t written = ::write(m_fd, &one, sizeof one);
        }
        [[nodiscard]] LineWait wait() const {
            quint64 rings = 0;
            if (::read(m_fd, &rings, sizeof rings) == sizeof rings)
                return LineWait::Changed;
            return errno == EINTR ? LineWait::Interrupted : LineWait::Failed;
        }

    private:
        int m_fd;
    };

    struct State {
        std::optional<Link::ModemLines> lines = Link::ModemLines{};
        // Set before the port opens: whether changes of `lines` are announced, as by a driver that
        // can wait for them; otherwise they have to be polled.
        bool announces = false;
        Bell bell;
        EventCounts counts;
        // Atomic: the flow control sets them on the serial reader's thread too.
        std::atomic<bool> rts = true;
        std::atomic<bool> dtr = true;
        std::atomic<int> rtsChanges = 0;
        bool refusesRts = false; // as a driver without the line
        bool refusesDtr = false;
        QList<bool> breakRequests;
        QList<qint64> breakTimesMs; // since clock started, one per request
        QElapsedTimer clock;

        // Sets the lines, and announces the change where the wires do.
        void setLines(std::optional<Link::ModemLines> next) {
            lines = next;
            if (announces)
                bell.ring();
        }
    };

    explicit ScriptedLineControl(std::shared_ptr<State> state)
        : m_state(std::move(state)) {
        m_state->clock.start();
    }

    [[nodiscard]] std::optional<Link::ModemLines> modemLines() const override { return m_state->lines; }
    [[nodiscard]] LineWait waitForLineChange() const override {
        return m_state->announces ? m_state->bell.wait() : LineWait::Unsupported;
    }
    [[nodiscard]] std::optional<EventCounts> eventCounts() const override { return m_state->counts; }
    bool setRts(bool high) override {
        if (!m_state->refusesRts && m_state->rts.exchange(high) != high)
            ++m_state->rtsChanges;
        return !m_state->refusesRts;
    }
    bool setDtr(bool high) override {
        if (!m_state->refusesDtr)
            m_state->dtr = high;
        return !m_state->refusesDtr;
    }
    void setBreak(bool on) override {
        m_state->breakRequests.append(on);
        m_state->breakTimesMs.append(m_state->clock.elapsed());
    }

private:
    std::shared_ptr<State> m_state;
};
