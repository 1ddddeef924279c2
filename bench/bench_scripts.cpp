// A script's request/answer rate as a user runs it: the built program headless
// (`kestrum --run SCRIPT --port DEVICE`) exchanging request/answer pairs with a peer on the far end
// of a pseudo-terminal, against the same exchange by a plain loop of this benchmark's own on a
// second pseudo-terminal (write the request, poll and read the answer). The peer is the same
// thread code for both and times from the first request it reads to the last answer it writes,
// so the program's start and end are not counted.
//
// Usage: bench_scripts [exchanges]   (10000 by default)
#include "ChildProcess.h"
#include "PtyPair.h"
#include "TempProgramFolder.h"

#include <QElapsedTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr double goal = 0.5;
constexpr int pollStepMs = 100;
constexpr int answerDeadlineMs = 2000;
constexpr int runDeadlineMs = 600000;
const QByteArray request = "PING\r\n";
const QByteArray answer = "PONG\r\n";

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_scripts: %s\n", what);
    std::exit(1);
}

// The far end: answers every whole request it reads, until it answered `exchanges` of them or
// stop is set. Times from the first request read to the last answer written.
class Peer {
public:
    Peer(int masterFd, int exchanges)
        : m_thread([this, masterFd, exchanges] { run(masterFd, exchanges); }) {}
    ~Peer() {
        m_stop = true;
        waitUntilDone();
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    void waitUntilDone() {
        if (m_thread.joinable())
            m_thread.join();
    }
    [[nodiscard]] int answered() const { return m_answered; }
    [[nodiscard]] double seconds() const { return static_cast<double>(m_ns) / 1e9; }

private:
    void run(int fd, int exchanges) {
        QElapsedTimer clock;
        QByteArray pending;
        char buffer[4096];
        while (m_answered < exchanges && !m_stop) {
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, pollStepMs) <= 0)
                continue;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                return;
            if (!clock.isValid())
                clock.start();
            pending.append(buffer, n);
            for (qsizetype at = pending.indexOf(request); at >= 0; at = pending.indexOf(request)) {
                pending.remove(0, at + request.size());
                if (::write(fd, answer.constData(), static_cast<std::size_t>(answer.size())) != answer.size())
                    return;
                ++m_answered;
            }
        }
        m_ns = clock.isValid() ? clock.nsecsElapsed() : 0;
    }

    std::atomic<bool> m_stop = false;
    std::atomic<int> m_answered = 0;
    std::atomic<qint64> m_ns = 0;
    std::thread m_thread;
};

bool awaitAnswer(int fd) {
    QByteArray got;
    char buffer[64];
    while (!got.contains(answer)) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, answerDeadlineMs) <= 0)
            return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        got.append(buffer, n);
    }
    return true;
}

// The limit: the plain loop on the slave side, raw as a serial port is opened.
double plainLoop(int exchanges) {
    const PtyPair line;
    const int fd = ::open(line.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    termios raw{};
    if (fd < 0 || ::tcgetattr(fd, &raw) != 0)
        fail("cannot open the plain loop's line");
    ::cfmakeraw(&raw);
    ::tcsetattr(fd, TCSANOW, &raw);
    Peer peer(line.masterFd(), exchanges);
    for (int i = 0; i < exchanges; ++i) {
        if (::write(fd, request.constData(), static_cast<std::size_t>(request.size())) != request.size() ||
            !awaitAnswer(fd))
            fail("the plain loop lost an answer");
    }
    peer.waitUntilDone();
    ::close(fd);
    return peer.seconds() / exchanges;
}

QByteArray script(int exchanges) {
    return "step(\"request and answer\", function()\n"
           "  for i = 1, " +
           QByteArray::number(exchanges) +
           " do\n"
           "    A:send_bytes(\"PING\\r\\n\")\n"
           "    A:expect(\"PONG\\r\\n\", " +
           QByteArray::number(answerDeadlineMs) +
           ")\n"
           "  end\n"
           "end)\n";
}

double kestrumRun(int exchanges) {
    const PtyPair line;
    const TempProgramFolder folder;
    folder.write(QStringLiteral("Kestrum.ini"), "[Ports]\r\nCOM3=" + line.slavePath().toLocal8Bit() +
                                                    "\r\n[comport0]\r\nPort num=3\r\nBaud rate=115200\r\n");
    folder.write(QStringLiteral("exchange.lua"), script(exchanges));
    Peer peer(line.masterFd(), exchanges);
    ChildProcess kestrum = ChildProcess::program(
        QStringLiteral(KESTRUM_EXECUTABLE),
        {QStringLiteral("--config-dir"), folder.path(), QStringLiteral("--run"),
         folder.filePath(QStringLiteral("exchange.lua")), QStringLiteral("--port"), line.slavePath(),
         QStringLiteral("--timeout"), QString::number(runDeadlineMs / 1000)},
        {{"QT_QPA_PLATFORM", "offscreen"}});
    const std::optional<int> exit = kestrum.wait(runDeadlineMs);
    if (exit != 0)
        fail("the script did not pass");
    peer.waitUntilDone();
    if (peer.answered() != exchanges)
        fail("the script ended before every exchange");
    return peer.seconds() / exchanges;
}

} // namespace

int main(int argc, char** argv) {
    const int exchanges = argc >= 2 ? std::atoi(argv[1]) : 10000;
    if (exchanges <= 0)
        fail("the number of exchanges must be positive");
    const double plain = plainLoop(exchanges);
    const double kestrum = kestrumRun(exchanges);
    const double ratio = plain / kestrum;
    std::printf(
        "script exchanges over a pty (%d, \"%s\" answered by \"%s\"): kestrum --run %.1f us each, plain "
        "loop %.1f us each = rate %.4f of the plain loop's (goal >= %.2f)%s\n",
        exchanges, "PING\\r\\n", "PONG\\r\\n", kestrum * 1e6, plain * 1e6, ratio, goal,
        ratio >= goal ? "" : "  BELOW GOAL");
    return 0;
}
