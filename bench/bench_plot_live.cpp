// A live plot as a user has it: Monitor A open on a pseudo-terminal, its plot opened from the
// caption menu, and a device thread on the far end writing 8 series at 10,000 samples a second
// each as `name:value` lines (one line a sample of all 8), paced by the clock. Counted: samples
// the plot kept against lines sent, the plot view's paint events a second, the UI thread's CPU
// (the panel runs on the main thread, as in the program) and the resident memory in the middle
// and at the end of the run. Painted on Qt's offscreen platform (into memory).
//
// Usage: bench_plot_live [seconds]   (60 by default)
#include "FormAccess.h"
#include "PoppedMenu.h"
#include "PtyPair.h"
#include "TempProgramFolder.h"
#include "addons/plot/PlotTool.h"
#include "links/SerialLink.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "plotview/PlotView.h"
#include "plotview/PlotWindow.h"
#include "ui_monitor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int seriesCount = 8;
constexpr int samplesPerSecond = 10000;
constexpr int paceMs = 1;
constexpr int drainDeadlineMs = 10000;
constexpr double repaintGoal = 30;
constexpr double cpuGoal = 0.25;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_plot_live: %s\n", what);
    std::exit(1);
}

double threadCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

QByteArray sampleLine(qint64 index) {
    QByteArray line;
    for (int series = 0; series < seriesCount; ++series)
        line += (series ? " s" : "s") + QByteArray::number(series) + ':' +
                QByteArray::number(static_cast<double>((index * (series + 1)) % 1000) / 8.0) + ' ';
    line.chop(1);
    return line + "\r\n";
}

// The device: writes the lines due by the clock every millisecond until `total` are sent.
class Device {
public:
    Device(int fd, qint64 total)
        : m_thread([this, fd, total] { run(fd, total); }) {}
    ~Device() {
        m_stop = true;
        m_thread.join();
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    [[nodiscard]] qint64 sent() const { return m_sent; }
    [[nodiscard]] bool failed() const { return m_failed; }

private:
    void run(int fd, qint64 total) {
        QElapsedTimer clock;
        clock.start();
        while (m_sent < total && !m_stop) {
            const qint64 due = std::min(total, clock.nsecsElapsed() * samplesPerSecond / 1000000000);
            QByteArray chunk;
            for (qint64 index = m_sent; index < due; ++index)
                chunk += sampleLine(index);
            if (!writeAll(fd, chunk)) {
                m_failed = true;
                return;
            }
            m_sent = due;
            std::this_thread::sleep_for(std::chrono::milliseconds(paceMs));
        }
    }
    bool writeAll(int fd, const QByteArray& bytes) const {
        for (qsizetype done = 0; done < bytes.size() && !m_stop;) {
            const ssize_t n =
                ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
            if (n > 0) {
                done += n;
            } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                pollfd room{fd, POLLOUT, 0};
                ::poll(&room, 1, 100);
            } else {
                return false;
            }
        }
        return true;
    }

    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_failed = false;
    std::atomic<qint64> m_sent = 0;
    std::thread m_thread;
};

class PaintCounter : public QObject {
public:
    [[nodiscard]] qint64 count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return QObject::eventFilter(watched, event);
    }

private:
    qint64 m_count = 0;
};

void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    const int seconds = argc >= 2 ? std::atoi(argv[1]) : 60;
    if (seconds <= 0)
        fail("the run must last at least a second");
    ErrorHandler::setSink([](const QString& text) { std::fprintf(stderr, "error: %s\n", qPrintable(text)); });

    const TempProgramFolder folder;
    const PtyPair line;
    folder.write(QStringLiteral("Kestrum.ini"),
                 "[comport0]\r\nPort num=3\r\nBaud rate=115200\r\nPlotSource=pairs\r\n"
                 "[Ports]\r\nCOM3=" +
                     line.slavePath().toLocal8Bit() + "\r\n");
    TfrmMonitor panel;
    panel.setTag(0);
    panel.InitMonitor(ProgramFolder(folder.path()));
    panel.show();
    if (!panel.serialPort()->isOpen())
        fail("Monitor A did not open its line");
    QAction* entry =
        rightClickMenu(FormAccess::form(panel).labCaption).entry(QStringLiteral("그래프(&G)..."));
    if (!entry)
        fail("no plot entry in the caption menu");
    entry->trigger();
    const auto* tool = panel.findChild<PlotTool*>();
    if (!tool || !tool->window())
        fail("the plot did not open");
    PlotWindow& plot = *tool->window();
    PaintCounter paints;
    plot.view().installEventFilter(&paints);
    runFor(200);

    const qint64 total = qint64(seconds) * samplesPerSecond;
    const qint64 keptBefore = plot.store().samples();
    const qint64 paintsBefore = paints.count();
    const double cpuBefore = threadCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    double midMiB = 0;
    qint64 drainMs = 0;
    {
        const Device device(line.masterFd(), total);
        runFor(seconds * 500);
        midMiB = residentMiB();
        while (device.sent() < total && !device.failed() && clock.elapsed() < qint64(seconds) * 2000)
            runFor(100);
        if (device.failed())
            fail("the device could not write");
        const qint64 sentAt = clock.elapsed();
        while (plot.store().samples() - keptBefore < total && clock.elapsed() - sentAt < drainDeadlineMs)
            runFor(10);
        drainMs = clock.elapsed() - sentAt;
    }
    const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const double cpu = (threadCpuSeconds() - cpuBefore) / elapsed;
    const double repaints = static_cast<double>(paints.count() - paintsBefore) / elapsed;
    const qint64 kept = plot.store().samples() - keptBefore;
    const double endMiB = residentMiB();
    // Put away before the panel goes: the tool saves the window's settings through the panel's
    // context when the window hides, and on the panel's destruction that context is already gone.
    plot.close();

    std::printf("live plot, %d series x %d samples/s as name:value lines through a pty for %d s (offscreen; "
                "%.1f s in all, %lld ms to take the rest after the last line):\n",
                seriesCount, samplesPerSecond, seconds, elapsed, static_cast<long long>(drainMs));
    std::printf(
        "  samples kept %lld of %lld sent = %.4f (goal 1)%s; values dropped %lld; series %d, %lld points "
        "kept in the first (window %lld)\n",
        static_cast<long long>(kept), static_cast<long long>(total),
        static_cast<double>(kept) / static_cast<double>(total), kept == total ? "" : "  BELOW GOAL",
        static_cast<long long>(plot.store().droppedValues()), plot.store().seriesCount(),
        static_cast<long long>(plot.store().seriesCount() ? plot.store().series(0).points.size() : 0),
        static_cast<long long>(plot.store().windowPoints()));
    std::printf("  repaints %.1f/s = %.2f of %.0f/s (goal >= 1)%s\n", repaints, repaints / repaintGoal,
                repaintGoal, repaints >= repaintGoal ? "" : "  BELOW GOAL");
    std::printf("  UI thread CPU %.1f %% of a core = %.2f of %.0f %% (goal <= 1)%s\n", 100.0 * cpu,
                cpu / cpuGoal, 100.0 * cpuGoal, cpu <= cpuGoal ? "" : "  ABOVE GOAL");
    std::printf(
        "  resident %.1f MiB at half time, %.1f MiB at the end = %.2f (bounded by the window: goal <= "
        "about 1)\n",
        midMiB, endMiB, endMiB / midMiB);
    return 0;
}
