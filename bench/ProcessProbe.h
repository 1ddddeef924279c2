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
    // Per thread name: every context switch, voluntary and involuntary.
    [[nodiscard]] std::map<QString, qint64> contextSwitches() const;
    [[nodiscard]] double residentMiB() const;
    [[nodiscard]] double peakResidentMiB() const;
    // Whether it holds a descriptor on that file (the link in /proc/<pid>/fd names it).
    [[nodiscard]] bool holds(const QString& path) const;

    // Whether one of its threads runs or waits for a processor (state R), rather than sleeping.
    [[nodiscard]] bool isRunnable() const;

    // Watches the CPU time until the process works no more: the first moment after which it used
    // less than 2 % of quietMs of CPU within quietMs, and at whose end no thread of it waits for a
    // processor (on a busy machine a process may wait that long with work to do). The time on
    // clock (ns) of that moment, or nothing when that did not happen before clock passed deadlineNs.
    [[nodiscard]] std::optional<qint64> idleSince(const QElapsedTimer& clock, int quietMs,
                                                  qint64 deadlineNs) const;

private:
    [[nodiscard]] std::map<QString, qint64> switchesByThread(bool involuntaryToo) const;
    [[nodiscard]] double statusMiB(const char* key) const;

    pid_t m_pid;
};
