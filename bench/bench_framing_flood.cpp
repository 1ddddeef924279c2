// The serial flood into the built program with receive framing by gap and the Modbus RTU decoder
// on (keys of the panel's section), all views on, against a plain reader process on the same kind
// of line in the same run, taken in turn so both meet the same load. The timeline collects only
// once a user opened it from the caption menu, which this outside run cannot do: it is not on.
//
// Usage: bench_framing_flood [MiB]   (32 by default)
#include "ChildProcess.h"
#include "KestrumRun.h"
#include "ProcessProbe.h"
#include "PtyPair.h"
#include "Screen.h"
#include "VirtualDisplay.h"
#include "WireFlood.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 MiB = 1024 * 1024;
constexpr qsizetype patternSize = 4 * MiB;
constexpr int repeats = 3;
constexpr int idleWindowMs = 50;
constexpr int settleDeadlineMs = 30000;
constexpr int floodDeadlineMs = 600000;
constexpr double goal = 0.60;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_framing_flood: %s\n", what);
    std::exit(1);
}

double mibPerSecond(qint64 bytes, qint64 ns) {
    return static_cast<double>(bytes) / MiB / (static_cast<double>(ns) / 1e9);
}

// The limit, as `cat > /dev/null` on the slave side.
double plainRead(const QByteArray& pattern, qint64 total) {
    const PtyPair pty;
    const int fd = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY);
    ChildProcess reader = ChildProcess::task([&] {
        std::vector<char> buffer(65536);
        for (qint64 got = 0; got < total;) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n <= 0)
                return 1;
            got += n;
        }
        return 0;
    });
    QElapsedTimer clock;
    clock.start();
    ChildProcess writer =
        ChildProcess::task([&] { return pushFlood(pty.masterFd(), pattern, total) ? 0 : 1; });
    if (reader.wait(floodDeadlineMs) != 0)
        fail("the plain reader did not get the flood");
    const qint64 ns = clock.nsecsElapsed();
    if (writer.wait(floodDeadlineMs) != 0)
        fail("the writer could not put the flood on the line");
    ::close(fd);
    return mibPerSecond(total, ns);
}

// Kestrum's read: from the first byte written until it rests again with everything read.
double framedRead(const Screen& screen, const QByteArray& pattern, qint64 total, double* cpuShare) {
    const PtyPair pty;
    KestrumRun kestrum(screen, "[comport0]\r\nPort num=1\r\nViews at start=ABC\r\nRx framing=gap\r\n"
                               "Rx decoder=modbus-rtu\r\n[Ports]\r\nCOM1=" +
                                   pty.slavePath().toLocal8Bit() + "\r\n");
    if (!kestrum.waitUntilSettled([&] { return kestrum.probe().holds(pty.slavePath()); }, settleDeadlineMs))
        fail("Kestrum did not open COM1 at start");
    const qint64 cpuBefore = kestrum.probe().cpuNs();
    QElapsedTimer clock;
    clock.start();
    ChildProcess writer =
        ChildProcess::task([&] { return pushFlood(pty.masterFd(), pattern, total) ? 0 : 1; });
    if (writer.wait(floodDeadlineMs) != 0)
        fail("the writer could not put the flood on the line");
    const qint64 lastByteNs = clock.nsecsElapsed();
    const std::optional<qint64> idleNs =
        kestrum.probe().idleSince(clock, idleWindowMs, lastByteNs + qint64(floodDeadlineMs) * 1000000);
    if (!idleNs)
        fail("Kestrum did not come to rest after the flood");
    const qint64 ns = std::max(*idleNs, lastByteNs);
    *cpuShare = static_cast<double>(kestrum.probe().cpuNs() - cpuBefore) / static_cast<double>(ns);
    return mibPerSecond(total, ns);
}

} // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    const qint64 total = (argc >= 2 ? std::atoll(argv[1]) : 32) * MiB;
    if (total <= 0)
        fail("the flood must be at least 1 MiB");
    const VirtualDisplay display;
    const Screen screen(display);
    const QByteArray pattern = floodPattern(Wire::Pty, patternSize);
    std::vector<double> plain;
    std::vector<double> framed;
    double cpuShare = 0;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        plain.push_back(plainRead(pattern, total));
        framed.push_back(framedRead(screen, pattern, total, &cpuShare));
    }
    const double limit = *std::max_element(plain.begin(), plain.end());
    const double best = *std::max_element(framed.begin(), framed.end());
    const double ratio = best / limit;
    std::printf(
        "serial flood %s, gap framing and the Modbus RTU decoder on, all views (timeline not open: only "
        "the caption menu opens it): %.1f MiB/s of %.1f MiB/s raw = %.2f (goal %.2f)%s; Kestrum busy "
        "%.0f %% of the last run\n",
        qPrintable(screen.description()), best, limit, ratio, goal, ratio >= goal ? "" : "  BELOW GOAL",
        100.0 * cpuShare);
    std::printf("  runs in MiB/s, fastest of each compared: Kestrum");
    for (const double rate : framed)
        std::printf(" %.1f", rate);
    std::printf("; raw");
    for (const double rate : plain)
        std::printf(" %.1f", rate);
    std::printf("\n");
    return 0;
}
