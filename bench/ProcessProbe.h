#pragma once

#include <QElapsedTimer>
#include <QString>
#include <map>
#include <optional>
#include <sys/types.h>

// What /proc tells about another process, as a user's tools (top, ps) see it from outside: its
// CPU time, its wake-ups, its memory and the files it holds.
class ProcessProbe {
public:
    explicit ProcessProbe(pid_t pid)
        : m_pid(pid) {}

    // The CPU time of its threads in nanoseconds, as the scheduler counts it (finer than ticks).
    [[nodiscard]] qint64 cpuNs() const;
    // Its CPU time in clock ticks (user + system, 10 ms each here), the figure top shows.
    [[nodiscard]] qint64 cpuTicks() const;
    // Per thread name: how often its threads went to sleep and were woken again since they began
    // (voluntary context switches; a thread asleep in poll() counts one per wake-up).
    [[nodiscard]] std::map<QString, qint64> wakeUps() const;
    [[nodiscard]] double residentMiB() const;
    [[nodiscard]] double peakResidentMiB() const;
    // Whether it holds a descriptor on that file (the link in /proc/<pid>/fd names it).
    [[nodiscard]] bool holds(const QString& path) const;

    // Watches the CPU time until the process works no more: the first moment after which it used
    // less than 2 % of quietMs of CPU within quietMs. The time on clock (ns) of that moment, or
    // nothing when that did not happen before clock passed deadlineNs.
    [[nodiscard]] std::optional<qint64> idleSince(const QElapsedTimer& clock, int quietMs,
                                                  qint64 deadlineNs) const;

private:
    [[nodiscard]] double statusMiB(const char* key) const;

    pid_t m_pid;
};
