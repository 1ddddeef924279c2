#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <ctime>

// How long the UI thread goes without serving a short timer. Counted in the thread's own CPU
// time, so a loaded machine that only keeps the thread waiting does not count as work that kept
// the window from answering; the wall-clock figure is kept beside it for the record.
class BusyProbe {
public:
    static constexpr int intervalMs = 5;

    BusyProbe() {
        m_tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { sample(); });
        m_clock.start();
        m_lastCpu = threadCpuMs();
        m_tick.start(intervalMs);
    }

    // The most CPU time the thread spent between two ticks, in ms.
    [[nodiscard]] double longestBusyMs() const { return m_longestBusy; }
    // The most a tick came later than its interval, in ms of the wall clock.
    [[nodiscard]] qint64 longestLateMs() const { return m_longestLate; }

private:
    static double threadCpuMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
    }
    void sample() {
        const double cpu = threadCpuMs();
        const qint64 wall = m_clock.elapsed();
        m_longestBusy = std::max(m_longestBusy, cpu - m_lastCpu);
        m_longestLate = std::max(m_longestLate, wall - m_lastWall - intervalMs);
        m_lastCpu = cpu;
        m_lastWall = wall;
    }

    QTimer m_tick;
    QElapsedTimer m_clock;
    double m_lastCpu = 0;
    qint64 m_lastWall = 0;
    double m_longestBusy = 0;
    qint64 m_longestLate = 0;
};
