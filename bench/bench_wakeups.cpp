// Kestrum at an everyday rate, as a user runs it: the built program on a pseudo-terminal as COM1
// with all three views and the terminal on, a far end writing at a steady pace, and what that
// costs the program while it lasts: context switches (voluntary and involuntary, each a wake-up of
// a thread) per second and per thread, and CPU. The limit is one wake-up per repaint interval
// (100/s) for the UI thread and the serial reader alike. Then a lone request after a quiet line:
// how soon the serial reader hands it to the UI thread's event loop (here, in this process, the
// limit being 1 ms), and in Kestrum the whole round trip to its answer (an answer rule), which
// adds the views' work and paint before the answer goes out.
//
// Usage: bench_wakeups [seconds] [other-kestrum]   (3 s by default; other-kestrum: another build
// to measure in the same run, such as the one before a change)
#include "ChildProcess.h"
#include "KestrumRun.h"
#include "ProcessProbe.h"
#include "PtyPair.h"
#include "Screen.h"
#include "VirtualDisplay.h"
#include "links/SerialReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int settleDeadlineMs = 30000;
constexpr double wakeUpLimitPerSecond = 100;
constexpr double answerLimitMs = 1.0;
constexpr int answerRepeats = 20;
constexpr int quietBeforeRequestMs = 50;
const char* const uiThread = "kestrum";
const char* const readerThread = "serial reader";

struct Pace {
    const char* name;
    int bytes;
    int periodUs;
};

const Pace paces[] = {
    {"92 KB/s, 92 bytes every 1 ms", 92, 1000},
    {"60-byte lines every 10 ms", 60, 10000},
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_wakeups: %s\n", what);
    std::exit(1);
}

QByteArray serialIni(const QString& device) {
    return "[comport0]\r\nPort num=1\r\nViews at start=ABC\r\nAnswers=1\r\nAnswer count=1\r\n"
           "Answer1=1,0,\"PING^M\",\"PONG^M\"\r\n[Ports]\r\nCOM1=" +
           device.toLocal8Bit() + "\r\n";
}

// Printable text in lines, as a device's log output; never the answer rule's request.
QByteArray paceChunk(int bytes) {
    QByteArray chunk;
    for (int i = 0; chunk.size() < bytes; ++i)
        chunk += static_cast<char>('a' + i % 26);
    chunk[bytes - 2] = '\r';
    chunk[bytes - 1] = '\n';
    return chunk;
}

// Writes the chunk every periodUs, on absolute deadlines so that a late write does not slow the
// pace, for durationMs; throws away what comes back.
int writeAtPace(int fd, const QByteArray& chunk, int periodUs, int durationMs) {
    timespec next{};
    ::clock_gettime(CLOCK_MONOTONIC, &next);
    const qint64 writes = qint64(durationMs) * 1000 / periodUs;
    std::vector<char> back(4096);
    for (qint64 n = 0; n < writes; ++n) {
        if (::write(fd, chunk.constData(), chunk.size()) != chunk.size())
            return 1;
        while (::read(fd, back.data(), back.size()) > 0) {
        }
        next.tv_nsec += qint64(periodUs) * 1000;
        while (next.tv_nsec >= 1000000000) {
            next.tv_nsec -= 1000000000;
            ++next.tv_sec;
        }
        ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    return 0;
}

struct Cost {
    std::map<QString, double> perSecond; // wake-ups by thread
    std::map<QString, double> voluntary; // of them, the thread's own waits ended
    double totalPerSecond = 0;
    double cpuPercent = 0;
};

Cost measureAtPace(const ProcessProbe& probe, int masterFd, const Pace& pace, int seconds) {
    const int warmUpMs = 500;
    ChildProcess writer = ChildProcess::task([&] {
        return writeAtPace(masterFd, paceChunk(pace.bytes), pace.periodUs, warmUpMs + seconds * 1000 + 200);
    });
    QThread::msleep(warmUpMs);
    const std::map<QString, qint64> before = probe.contextSwitches();
    const std::map<QString, qint64> voluntaryBefore = probe.wakeUps();
    const qint64 cpuBefore = probe.cpuNs();
    QElapsedTimer clock;
    clock.start();
    QThread::sleep(seconds);
    const std::map<QString, qint64> after = probe.contextSwitches();
    const std::map<QString, qint64> voluntaryAfter = probe.wakeUps();
    const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const double cpu = static_cast<double>(probe.cpuNs() - cpuBefore) / 1e9;
    if (writer.wait(10000) != 0)
        fail("the far end could not write at its pace");
    Cost cost;
    for (const auto& [thread, count] : after) {
        const auto was = before.find(thread);
        const double rate = static_cast<double>(count - (was == before.end() ? 0 : was->second)) / elapsed;
        if (rate > 0)
            cost.perSecond[thread] = rate;
        cost.totalPerSecond += rate;
        const auto wasVoluntary = voluntaryBefore.find(thread);
        cost.voluntary[thread] =
            static_cast<double>(voluntaryAfter.at(thread) -
                                (wasVoluntary == voluntaryBefore.end() ? 0 : wasVoluntary->second)) /
            elapsed;
    }
    cost.cpuPercent = 100.0 * cpu / elapsed;
    return cost;
}

void printCost(const char* program, const Pace& pace, const Cost& cost) {
    const auto rate = [&cost](const char* thread) {
        const auto found = cost.perSecond.find(QString::fromLatin1(thread));
        return found == cost.perSecond.end() ? 0.0 : found->second;
    };
    const double ui = rate(uiThread);
    const double reader = rate(readerThread);
    const bool within = ui <= wakeUpLimitPerSecond && reader <= wakeUpLimitPerSecond;
    std::printf("%s, %s: UI thread %.0f wake-ups/s = %.2f of the limit, serial reader %.0f/s = %.2f "
                "(limit %.0f/s each)%s; all threads %.0f/s; CPU %.1f %%\n",
                program, pace.name, ui, ui / wakeUpLimitPerSecond, reader, reader / wakeUpLimitPerSecond,
                wakeUpLimitPerSecond, within ? "" : "  ABOVE LIMIT", cost.totalPerSecond, cost.cpuPercent);
    QByteArray byThread;
    for (const auto& [thread, perSecond] : cost.perSecond)
        byThread += ' ' + thread.toLocal8Bit() + ' ' + QByteArray::number(perSecond, 'f', 0) + " (" +
                    QByteArray::number(cost.voluntary.at(thread), 'f', 0) + "),";
    byThread.chop(1);
    std::printf("  by thread, per second (of them voluntary):%s\n", byThread.constData());
    std::fflush(stdout);
}

// From the request's last byte written to the answer's last byte read at the far end, after a
// quiet line each time.
std::vector<double> answerTimesMs(int masterFd) {
    std::vector<double> times;
    std::vector<char> back(256);
    while (::read(masterFd, back.data(), back.size()) > 0) {
    }
    for (int repeat = 0; repeat < answerRepeats; ++repeat) {
        QThread::msleep(quietBeforeRequestMs);
        QElapsedTimer clock;
        if (::write(masterFd, "PING\r", 5) != 5)
            fail("the request could not be written");
        clock.start();
        QByteArray answer;
        while (!answer.endsWith("PONG\r") && clock.elapsed() < 2000) {
            pollfd fd{masterFd, POLLIN, 0};
            if (::poll(&fd, 1, 100) > 0) {
                const ssize_t n = ::read(masterFd, back.data(), back.size());
                if (n > 0)
                    answer.append(back.data(), n);
            }
        }
        if (!answer.endsWith("PONG\r"))
            fail("no answer came");
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times;
}

// From the request's last byte written to the UI thread's handler of the reader's announcement.
void readerHandOver() {
    const PtyPair pty;
    const int fd = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        fail("the pseudo-terminal cannot be opened");
    SerialReader reader(fd, 4096);
    std::vector<double> times;
    QEventLoop loop;
    QElapsedTimer clock;
    QObject::connect(&reader, &SerialReader::readyRead, &loop, [&] {
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        (void)reader.take(4096);
        loop.quit();
    });
    for (int repeat = 0; repeat < answerRepeats; ++repeat) {
        QThread::msleep(quietBeforeRequestMs);
        pty.write("PING\r");
        clock.start();
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (times.size() != std::size_t(answerRepeats))
        fail("a request was not announced");
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf(
        "serial reader, a lone request after %d ms quiet reaches the UI thread (%d times): median %.3f "
        "ms = %.2f of the limit, worst %.3f ms (limit %.1f ms)%s\n",
        quietBeforeRequestMs, answerRepeats, median, median / answerLimitMs, times.back(), answerLimitMs,
        median <= answerLimitMs ? "" : "  ABOVE LIMIT");
    std::fflush(stdout);
}

void measureProgram(const Screen& screen, const char* label, const QString& program, int seconds) {
    const PtyPair pty;
    KestrumRun kestrum(screen, serialIni(pty.slavePath()), program);
    if (!kestrum.waitUntilSettled([&] { return kestrum.probe().holds(pty.slavePath()); }, settleDeadlineMs))
        fail("Kestrum did not open COM1 at start");
    for (const Pace& pace : paces)
        printCost(label, pace, measureAtPace(kestrum.probe(), pty.masterFd(), pace, seconds));
    const std::vector<double> times = answerTimesMs(pty.masterFd());
    const double median = times[times.size() / 2];
    const double worst = times.back();
    std::printf("%s, a lone request and its answer back after %d ms quiet (%d times): median %.3f ms, worst "
                "%.3f ms (the views and their paint run before the answer goes out)\n",
                label, quietBeforeRequestMs, answerRepeats, median, worst);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    const int seconds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 3;
    const QString other = argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    const VirtualDisplay display;
    const Screen screen(display);
    std::printf("Kestrum at an everyday rate: %s %s, %d s per pace\n", KESTRUM_EXECUTABLE,
                qPrintable(screen.description()), seconds);
    // CuteCom and GTKTerm, the peers one would compare with, open no device without a click:
    // CuteCom only from its dialog, GTKTerm not on a pseudo-terminal given as its port.
    std::printf("peers: not measured (they cannot be driven headless on a pseudo-terminal); limits only\n");
    std::fflush(stdout);
    readerHandOver();
    measureProgram(screen, "Kestrum", {}, seconds);
    if (!other.isEmpty())
        measureProgram(screen, qPrintable(QStringLiteral("other build (%1)").arg(other)), other, seconds);
    return 0;
}
