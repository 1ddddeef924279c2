// Kestrum as a user meets it: the built program started as a process of its own, its COM1 a
// pseudo-terminal (or its panel a telnet server on a free port) with all three views and the
// terminal on, a writer process that pushes a flood in as fast as it is taken, and as the limit a
// plain reader process (as `cat > /dev/null`) on the same kind of link in the same run. Then the
// start-up against a bare Qt window, and what the program does while nothing arrives. Every
// figure is printed next to its limit, with the ratio and the goal.
//
// Usage: bench_program [MiB] [part...]   (32 MiB by default; the memory figure is taken after
// 256 MiB into Monitor A, then 16 MiB into Monitor B to fill all it keeps too; parts: serial memory
// tcp start idle, all by default, so one can be profiled alone)
#include "ChildProcess.h"
#include "FreeTcpPort.h"
#include "KestrumRun.h"
#include "Loopback.h"
#include "ProcessProbe.h"
#include "PtyPair.h"
#include "Screen.h"
#include "TcpTable.h"
#include "VirtualDisplay.h"
#include "WindowWatch.h"
#include "WireFlood.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 MiB = 1024 * 1024;
constexpr qsizetype patternSize = 4 * MiB;
constexpr qint64 memoryFloodMiB = 256;
constexpr int floodRepeats = 3;
constexpr int startRepeats = 5;
// The program counts as idle from the moment it then used less than 1 ms of CPU in 50 ms.
constexpr int idleWindowMs = 50;
constexpr int idleCheckSeconds = 3;
constexpr int settleDeadlineMs = 30000;
constexpr int floodDeadlineMs = 600000;

constexpr double serialGoal = 0.80;
constexpr double tcpGoal = 0.60;
constexpr double idleAfterGoalMs = 100;
// With both panels' scrollback full: view A's and the terminal's rows and view B's stored dump.
constexpr double residentGoalMiB = 120;
constexpr qint64 secondPanelFloodMiB = 16;
constexpr double startGoal = 1.5;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_program: %s\n", what);
    std::exit(1);
}

QByteArray loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "unknown";
    const QList<QByteArray> fields = file.readAll().split(' ');
    return fields.mid(0, 3).join(' ') + " (1, 5, 15 min; " + QByteArray::number(QThread::idealThreadCount()) +
           " cores)";
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Reads until total bytes came, as `cat > /dev/null` does.
bool readAll(int fd, qint64 total) {
    std::vector<char> buffer(65536);
    for (qint64 got = 0; got < total;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n <= 0)
            return false;
        got += n;
    }
    return true;
}

QByteArray serialIni(const QString& device) {
    return "[comport0]\r\nPort num=1\r\nViews at start=ABC\r\n[Ports]\r\nCOM1=" + device.toLocal8Bit() +
           "\r\n";
}

QByteArray serverIni(quint16 port) {
    return "[comport0]\r\nTCP port=" + QByteArray::number(port) +
           "\r\nTCP server at start=1\r\nViews at start=ABC\r\n";
}

// One flood through one reader.
struct Flood {
    qint64 bytes = 0;
    // From the first byte written until the reader had them all: the plain reader read the last
    // one; Kestrum was idle again (everything read and shown).
    double seconds = 0;
    double idleAfterLastMs = 0; // Kestrum: from the last byte the link took until it was idle
    double cpuSeconds = 0;
    double residentMiB = 0;
    double peakMiB = 0;
    qint64 notTaken = 0; // bytes still waiting for Kestrum once it was idle

    [[nodiscard]] double mibPerSecond() const { return static_cast<double>(bytes) / MiB / seconds; }
};

// The limit: a plain reader process on readFd, the writer process on writeFd.
Flood plainRead(int readFd, int writeFd, const QByteArray& pattern, qint64 total) {
    ChildProcess reader = ChildProcess::task([&] { return readAll(readFd, total) ? 0 : 1; });
    QElapsedTimer clock;
    clock.start();
    ChildProcess writer = ChildProcess::task([&] { return pushFlood(writeFd, pattern, total) ? 0 : 1; });
    if (reader.wait(floodDeadlineMs) != 0)
        fail("the plain reader did not get the flood");
    Flood flood;
    flood.bytes = total;
    flood.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    if (writer.wait(floodDeadlineMs) != 0)
        fail("the writer could not put the flood on the link");
    return flood;
}

// Kestrum's read: the writer process pushes into writeFd; then Kestrum is watched until idle.
Flood kestrumRead(const KestrumRun& kestrum, int writeFd, const QByteArray& pattern, qint64 total,
                  const std::function<qint64()>& notTaken) {
    const ProcessProbe& probe = kestrum.probe();
    const qint64 cpuBefore = probe.cpuNs();
    QElapsedTimer clock;
    clock.start();
    ChildProcess writer = ChildProcess::task([&] { return pushFlood(writeFd, pattern, total) ? 0 : 1; });
    if (writer.wait(floodDeadlineMs) != 0)
        fail("the writer could not put the flood on the link");
    const qint64 lastByteNs = clock.nsecsElapsed();
    const std::optional<qint64> idleNs =
        probe.idleSince(clock, idleWindowMs, lastByteNs + qint64(floodDeadlineMs) * 1000000);
    if (!idleNs)
        fail("Kestrum did not come to rest after the flood");
    Flood flood;
    flood.bytes = total;
    flood.seconds = static_cast<double>(std::max(*idleNs, lastByteNs)) / 1e9;
    flood.idleAfterLastMs = static_cast<double>(*idleNs - lastByteNs) / 1e6;
    flood.cpuSeconds = static_cast<double>(probe.cpuNs() - cpuBefore) / 1e9;
    flood.residentMiB = probe.residentMiB();
    flood.peakMiB = probe.peakResidentMiB();
    flood.notTaken = notTaken();
    return flood;
}

Flood serialPlain(const QByteArray& pattern, qint64 total) {
    const PtyPair pty;
    const int reader = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY);
    const Flood flood = plainRead(reader, pty.masterFd(), pattern, total);
    ::close(reader);
    return flood;
}

Flood serialKestrum(const Screen& screen, const QByteArray& pattern, qint64 total) {
    const PtyPair pty;
    // The benchmark's own look at the line: what arrived and is not read yet.
    const int look = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    KestrumRun kestrum(screen, serialIni(pty.slavePath()));
    if (!kestrum.waitUntilSettled([&] { return kestrum.probe().holds(pty.slavePath()); }, settleDeadlineMs))
        fail("Kestrum did not open COM1 at start");
    const Flood flood = kestrumRead(kestrum, pty.masterFd(), pattern, total, [look] {
        int waiting = 0;
        ::ioctl(look, FIONREAD, &waiting);
        return qint64(waiting);
    });
    ::close(look);
    return flood;
}

Flood tcpPlain(const QByteArray& pattern, qint64 total) {
    quint16 port = 0;
    const int listener = listenLoopback(&port);
    const int writer = connectLoopback(port);
    const int reader = ::accept(listener, nullptr, nullptr);
    if (listener < 0 || writer < 0 || reader < 0)
        fail("no loopback connection");
    const Flood flood = plainRead(reader, writer, pattern, total);
    for (const int fd : {reader, writer, listener})
        ::close(fd);
    return flood;
}

Flood tcpKestrum(const Screen& screen, const QByteArray& pattern, qint64 total) {
    const quint16 port = freeTcpPort();
    KestrumRun kestrum(screen, serverIni(port));
    if (!kestrum.waitUntilSettled([port] { return TcpTable::isListening(port); }, settleDeadlineMs))
        fail("Kestrum did not listen at start");
    // The connection stays the benchmark's until the end, so the writer's exit does not close it.
    const int writer = connectLoopback(port);
    if (writer < 0 || !kestrum.waitUntilSettled([] { return true; }, settleDeadlineMs))
        fail("Kestrum did not take the connection");
    const Flood flood =
        kestrumRead(kestrum, writer, pattern, total, [port] { return TcpTable::unreadOnAccepted(port); });
    ::close(writer);
    return flood;
}

const Flood& fastest(const std::vector<Flood>& floods) {
    return *std::min_element(floods.begin(), floods.end(),
                             [](const Flood& a, const Flood& b) { return a.seconds < b.seconds; });
}

QByteArray rates(const std::vector<Flood>& floods) {
    QByteArray text;
    for (const Flood& flood : floods)
        text += ' ' + QByteArray::number(flood.mibPerSecond(), 'f', 1);
    return text;
}

// Plain reads and Kestrum's reads taken in turn, so both meet the same load; the fastest of each
// is compared.
void compare(const char* name, double goal, std::optional<double> idleGoalMs,
             const std::function<Flood()>& plain, const std::function<Flood()>& kestrum) {
    std::vector<Flood> plainFloods;
    std::vector<Flood> kestrumFloods;
    for (int repeat = 0; repeat < floodRepeats; ++repeat) {
        plainFloods.push_back(plain());
        kestrumFloods.push_back(kestrum());
    }
    const Flood& limit = fastest(plainFloods);
    const Flood& best = fastest(kestrumFloods);
    const double ratio = best.mibPerSecond() / limit.mibPerSecond();
    std::printf("%s: %.1f MiB in %.2f s = %.1f MiB/s of %.1f MiB/s raw = %.2f (goal %.2f)%s\n", name,
                static_cast<double>(best.bytes) / MiB, best.seconds, best.mibPerSecond(),
                limit.mibPerSecond(), ratio, goal, ratio >= goal ? "" : "  BELOW GOAL");
    std::printf("  runs in MiB/s, fastest of each compared: Kestrum%s; raw%s\n",
                rates(kestrumFloods).constData(), rates(plainFloods).constData());
    double worstIdleMs = 0;
    qint64 notTaken = 0;
    for (const Flood& flood : kestrumFloods) {
        worstIdleMs = std::max(worstIdleMs, flood.idleAfterLastMs);
        notTaken += flood.notTaken;
    }
    const QString idleGoal = !idleGoalMs ? QString()
                             : worstIdleMs <= *idleGoalMs
                                 ? QStringLiteral(" (goal %1 ms)").arg(*idleGoalMs)
                                 : QStringLiteral(" (goal %1 ms)  ABOVE GOAL").arg(*idleGoalMs);
    std::printf(
        "  idle %.0f ms after the link took the last byte, at worst%s; Kestrum's CPU %.2f s (busy %.0f %% of "
        "the time); %s\n",
        worstIdleMs, qPrintable(idleGoal), best.cpuSeconds, 100.0 * best.cpuSeconds / best.seconds,
        notTaken == 0 ? "every byte taken"
                      : qPrintable(QStringLiteral("%1 bytes NOT TAKEN when idle").arg(notTaken)));
    std::fflush(stdout);
}

// Monitor A takes the long flood, then Monitor B enough to fill all it keeps too.
void memoryAfter(const Screen& screen) {
    const QByteArray pattern = floodPattern(Wire::Pty, patternSize);
    const PtyPair lineA;
    const PtyPair lineB;
    QByteArray ini = serialIni(lineA.slavePath());
    ini.replace("[Ports]\r\n", "[comport1]\r\nPort num=2\r\nViews at start=ABC\r\n[Ports]\r\nCOM2=" +
                                   lineB.slavePath().toLocal8Bit() + "\r\n");
    KestrumRun kestrum(screen, ini);
    if (!kestrum.waitUntilSettled(
            [&] {
                return kestrum.probe().holds(lineA.slavePath()) && kestrum.probe().holds(lineB.slavePath());
            },
            settleDeadlineMs))
        fail("Kestrum did not open COM1 and COM2 at start");
    const Flood flood =
        kestrumRead(kestrum, lineA.masterFd(), pattern, memoryFloodMiB * MiB, [] { return qint64(0); });
    const Flood second =
        kestrumRead(kestrum, lineB.masterFd(), pattern, secondPanelFloodMiB * MiB, [] { return qint64(0); });
    std::printf(
        "serial, all views and the terminal, %lld MiB into A and %lld MiB into B: %.1f MiB resident after "
        "(peak %.1f) (goal < %.0f MiB)%s; %.1f MiB/s\n",
        memoryFloodMiB, secondPanelFloodMiB, second.residentMiB, second.peakMiB, residentGoalMiB,
        second.residentMiB < residentGoalMiB ? "" : "  ABOVE GOAL", flood.mibPerSecond());
    std::fflush(stdout);
}

// From exec to the first picture in the program's window, seen from outside on the display.
std::optional<WindowWatch::Shown> startOnce(const Screen& screen, WindowWatch& watch, const QString& program,
                                            const QStringList& arguments) {
    watch.forgetPast();
    QElapsedTimer clock;
    clock.start();
    ChildProcess child = screen.start(program, arguments);
    const std::optional<WindowWatch::Shown> shown =
        watch.waitForShown(clock, qint64(settleDeadlineMs) * 1000000);
    child.terminate();
    return shown;
}

void startUp(const Screen& screen, const VirtualDisplay& display) {
    WindowWatch watch(display.name());
    if (!screen.isVirtualDisplay() || !watch.isValid()) {
        std::printf("start-up: not measured (it is seen from outside on a virtual X display: needs Xvfb with "
                    "DAMAGE)\n");
        return;
    }
    const TempProgramFolder folder;
    const QString kestrum = QStringLiteral(KESTRUM_EXECUTABLE);
    const QStringList kestrumArguments{QStringLiteral("--config-dir"), folder.path()};
    const QString bare = QStringLiteral(BARE_WINDOW_EXECUTABLE);
    std::vector<double> kestrumMs;
    std::vector<double> bareMs;
    std::vector<double> kestrumMappedMs;
    std::vector<double> bareMappedMs;
    // One start of each first, unmeasured: the libraries and fonts in the file cache, Kestrum's
    // settings written, as on every start after the first.
    for (int repeat = -1; repeat < startRepeats; ++repeat) {
        const auto kestrumShown = startOnce(screen, watch, kestrum, kestrumArguments);
        const auto bareShown = startOnce(screen, watch, bare, {});
        if (!kestrumShown || !bareShown)
            fail("a window was not shown");
        if (repeat < 0)
            continue;
        kestrumMs.push_back(static_cast<double>(kestrumShown->paintedNs) / 1e6);
        kestrumMappedMs.push_back(static_cast<double>(kestrumShown->mappedNs) / 1e6);
        bareMs.push_back(static_cast<double>(bareShown->paintedNs) / 1e6);
        bareMappedMs.push_back(static_cast<double>(bareShown->mappedNs) / 1e6);
    }
    const double ratio = median(kestrumMs) / median(bareMs);
    std::printf(
        "start-up, exec to the first picture in the main window (median of %d): Kestrum %.0f ms, bare Qt "
        "window %.0f ms = %.2f (goal %.2f)%s\n",
        startRepeats, median(kestrumMs), median(bareMs), ratio, startGoal,
        ratio <= startGoal ? "" : "  ABOVE GOAL");
    std::printf("  window mapped at: Kestrum %.0f ms, bare %.0f ms (medians)\n", median(kestrumMappedMs),
                median(bareMappedMs));
    std::fflush(stdout);
}

// What Kestrum does while its link is open and nothing arrives.
void idleCheck(const char* name, KestrumRun& kestrum) {
    const ProcessProbe& probe = kestrum.probe();
    const qint64 ticksBefore = probe.cpuTicks();
    const qint64 nsBefore = probe.cpuNs();
    std::map<QString, qint64> wakeUps = probe.wakeUps();
    QThread::sleep(idleCheckSeconds);
    const qint64 ticks = probe.cpuTicks() - ticksBefore;
    const double cpuMs = static_cast<double>(probe.cpuNs() - nsBefore) / 1e6;
    qint64 total = 0;
    QByteArray byThread;
    for (const auto& [thread, count] : probe.wakeUps()) {
        const qint64 more = count - wakeUps[thread];
        total += more;
        if (more > 0)
            byThread += ' ' + thread.toLocal8Bit() + ' ' + QByteArray::number(more) + ',';
    }
    byThread.chop(1);
    const double perSecond = static_cast<double>(total) / idleCheckSeconds;
    std::printf("idle, %s, %d s: %lld CPU ticks (goal 0)%s, %.1f ms CPU; %lld wake-ups = %.1f/s (goal <= "
                "1/s)%s%s%s\n",
                name, idleCheckSeconds, ticks, ticks == 0 ? "" : "  ABOVE GOAL", cpuMs, total, perSecond,
                perSecond <= 1.0 ? "" : "  ABOVE GOAL", total > 0 ? " by thread:" : "", byThread.constData());
    if (perSecond > 1.0)
        std::printf("  a wake-up every %.0f ms on average: a timer that runs while nothing arrives\n",
                    1000.0 / perSecond);
    std::fflush(stdout);
}

void idleChecks(const Screen& screen) {
    {
        const PtyPair pty;
        KestrumRun kestrum(screen, serialIni(pty.slavePath()));
        if (!kestrum.waitUntilSettled([&] { return kestrum.probe().holds(pty.slavePath()); },
                                      settleDeadlineMs))
            fail("Kestrum did not open COM1 at start");
        idleCheck("COM1 open, all views on", kestrum);
    }
    const quint16 port = freeTcpPort();
    KestrumRun kestrum(screen, serverIni(port));
    if (!kestrum.waitUntilSettled([port] { return TcpTable::isListening(port); }, settleDeadlineMs))
        fail("Kestrum did not listen at start");
    idleCheck("telnet server listening, all views on", kestrum);
}

} // namespace

int main(int argc, char** argv) {
    // For QTcpServer's look for a free port; no event loop runs.
    const QCoreApplication application(argc, argv);
    const qint64 floodMiB = argc >= 2 ? std::atoll(argv[1]) : 32;
    const QStringList chosen = QCoreApplication::arguments().mid(2);
    const auto runs = [&chosen](const char* part) {
        return chosen.isEmpty() || chosen.contains(QLatin1String(part));
    };
    const VirtualDisplay display;
    const Screen screen(display);
    std::printf("Kestrum as a user runs it: %s, started as a process of its own %s\n", KESTRUM_EXECUTABLE,
                qPrintable(screen.description()));
    std::printf("load before: %s\n", loadAverage().constData());
    std::fflush(stdout);

    if (runs("serial")) {
        const QByteArray serialPattern = floodPattern(Wire::Pty, patternSize);
        compare(
            "serial, all views and the terminal", serialGoal, idleAfterGoalMs,
            [&] { return serialPlain(serialPattern, floodMiB * MiB); },
            [&] { return serialKestrum(screen, serialPattern, floodMiB * MiB); });
    }
    if (runs("memory"))
        memoryAfter(screen);
    if (runs("tcp")) {
        // Whole patterns, so the stream ends after a complete telnet command.
        const QByteArray telnetPattern = floodPattern(Wire::Tcp, patternSize);
        const qint64 telnetTotal =
            std::max<qint64>(1, floodMiB * MiB / telnetPattern.size()) * telnetPattern.size();
        compare(
            "telnet server, all views and the terminal (255 doubled and commands on the wire)", tcpGoal,
            std::nullopt, [&] { return tcpPlain(telnetPattern, telnetTotal); },
            [&] { return tcpKestrum(screen, telnetPattern, telnetTotal); });
    }
    if (runs("start"))
        startUp(screen, display);
    if (runs("idle"))
        idleChecks(screen);
    std::printf("load after: %s\n\n", loadAverage().constData());
    return 0;
}
