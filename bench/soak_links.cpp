// Soak runs of a monitor panel's links, minutes each, so they stay out of the test suite:
//   cycles  the panel's TCP server through 10,000 connect/disconnect cycles, then a lone client
//           that must be served; repeated
//   flood   1 GiB through a pseudo-terminal with all three views on, memory sampled every second
//   flap    the device removed (its pseudo-terminal closed) mid-flood and restored, 100 times
//   disk    the program folder on a small disk that a capture fills mid-flood, then the settings,
//           a send text and a dump written there, 20 times: each file stays as it was, each
//           failure is told once with its cause (needs root to mount the disk; skipped otherwise)
//   hostile a client of the panel's TCP server that sends 1 GiB of telnet requests (IAC DO) and
//           never reads the answers, memory sampled as it goes
// Each prints its figures and exits non-zero when a bound breaks.
// Usage: soak_links cycles|flood|flap|disk|hostile [repeats] [MiB or cycles]
#include "Flood.h"
#include "FormAccess.h"
#include "FreeTcpPort.h"
#include "Loopback.h"
#include "PtyPair.h"
#include "SmallDisk.h"
#include "TempProgramFolder.h"
#include "addons/capture/CaptureSession.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "platform/IniFile.h"
#include "ui_monitor.h"
#include "views/HexDumpStream.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

double residentMiB() {
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.value(1).toDouble() * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

qsizetype openDescriptors() {
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
}

// Runs the event loop until done() holds or the time is up; false when the time ran out.
template <typename Done> bool runUntil(Done done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start(5);
    if (!done())
        loop.exec();
    return done();
}

// How late a 20 ms timer fires while the panel is busy: what a click or a close request waits.
class LoopLateness {
public:
    LoopLateness() {
        m_clock.start();
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_worstMs = std::max(m_worstMs, now - m_last - Interval);
            m_last = now;
        });
        m_tick.start(Interval);
    }
    [[nodiscard]] qint64 worstMs() const { return m_worstMs; }

private:
    static constexpr qint64 Interval = 20;
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = 0;
    qint64 m_worstMs = 0;
};

// Monitor A in a fresh program folder, shown, with errors counted instead of shown in a box.
struct Panel {
    TempProgramFolder folder;
    TfrmMonitor panel;
    int errors = 0;

    explicit Panel(const QByteArray& ini) {
        folder.write(QStringLiteral("Kestrum.ini"), ini);
        ErrorHandler::setSink([this](const QString& text) {
            ++errors;
            std::fprintf(stderr, "error shown: %s\n", qPrintable(text));
        });
        panel.setTag(0);
        panel.InitMonitor(ProgramFolder(folder.path()));
        panel.show();
    }
    [[nodiscard]] Ui::TfrmMonitor& ui() { return FormAccess::form(panel); }
    void allViewsOn() {
        for (QCheckBox* view : {ui().chkTrMonitor, ui().chkHexMonitor, ui().chkGridMonitor})
            view->setChecked(true);
    }
    // Monitor A's server started on the port its settings name; nothing, said on stderr, when it
    // did not open.
    [[nodiscard]] TcpLink* listen() {
        ui().radWinSock->setChecked(true);
        ui().chkServerMode->setChecked(true);
        TcpLink* server = panel.socketPort();
        if (server->isOpen())
            return server;
        std::fprintf(stderr, "the panel's server did not open\n");
        return nullptr;
    }
};

// Monitor A's start-up settings with its serial port on COM3, which is the given line.
QByteArray onComThree(const PtyPair& line) {
    return "[comport0]\r\nPort num=3\r\n[Ports]\r\nCOM3=" + line.slavePath().toLocal8Bit() + "\r\n";
}

// What a lone client saw: the panel answered "ping" with "pong" within the time, or not.
bool loneClientServed(int fd, int timeoutMs) {
    if (::send(fd, "ping", 4, MSG_NOSIGNAL) != 4)
        return false;
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (!got.contains("pong") && clock.elapsed() < timeoutMs) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 10) <= 0)
            continue;
        char buffer[64];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false; // turned away
        got.append(buffer, n);
    }
    return got.contains("pong");
}

// The cycles run in a thread of their own, as an outside program would make them, while the
// panel's server runs on the main thread.
struct CycleRound {
    std::atomic<bool> done = false;
    std::atomic<int> failedConnects = 0;
    std::atomic<bool> served = false;
    std::atomic<qint64> loneMs = 0;
};

int cycles(int repeats, int count) {
    Panel panel("[comport0]\r\nTCP port=" + QByteArray::number(freeTcpPort()) + "\r\n");
    TcpLink* server = panel.listen();
    if (!server)
        return 1;
    QObject::connect(server, &Link::received, [server](const RxBlock& block) {
        if (block.bytes.contains("ping"))
            server->write("pong");
    });
    const quint16 port = server->listeningPort();
    const qsizetype descriptorsBefore = openDescriptors();
    const double residentBefore = residentMiB();
    int refusedLone = 0;
    qsizetype worstDescriptors = 0;
    std::printf("cycles: %d repeats of %d connect/disconnect cycles, then a lone client\n", repeats, count);
    for (int round = 1; round <= repeats; ++round) {
        CycleRound result;
        QElapsedTimer clock;
        clock.start();
        std::thread client([&] {
            for (int i = 0; i < count; ++i) {
                const int fd = connectLoopback(port);
                if (fd < 0)
                    ++result.failedConnects;
                else
                    ::close(fd);
            }
            QElapsedTimer lone;
            lone.start();
            const int fd = connectLoopback(port);
            result.served = fd >= 0 && loneClientServed(fd, 5000);
            result.loneMs = lone.elapsed();
            if (fd >= 0)
                ::close(fd);
            result.done = true;
        });
        runUntil([&] { return result.done.load(); }, 600000);
        client.join();
        const bool settled = runUntil([server] { return !server->isConnected(); }, 5000);
        const qsizetype descriptors = openDescriptors();
        worstDescriptors = std::max(worstDescriptors, descriptors);
        refusedLone += result.served ? 0 : 1;
        std::printf("  round %3d: %6.1f s, failed connects %d, lone client %s in %lld ms, %s, fds %lld, "
                    "resident %.1f MiB\n",
                    round, static_cast<double>(clock.elapsed()) / 1000.0, result.failedConnects.load(),
                    result.served ? "served" : "REFUSED", static_cast<long long>(result.loneMs.load()),
                    settled ? "released" : "STILL HELD", static_cast<long long>(descriptors), residentMiB());
        std::fflush(stdout);
    }
    const double growth = residentMiB() - residentBefore;
    std::printf("cycles: lone clients refused %d of %d; descriptors %lld before, %lld at most; resident "
                "growth %.1f MiB (bound 32); errors shown %d\n",
                refusedLone, repeats, static_cast<long long>(descriptorsBefore),
                static_cast<long long>(worstDescriptors), growth, panel.errors);
    return refusedLone == 0 && worstDescriptors <= descriptorsBefore + 8 && growth <= 32 && panel.errors == 0
               ? 0
               : 1;
}

int flood(qint64 mib) {
    PtyPair line;
    Panel panel(onComThree(line));
    SerialLink* com = panel.panel.serialPort();
    if (!com->isOpen()) {
        std::fprintf(stderr, "the panel's serial port did not open\n");
        return 1;
    }
    panel.allViewsOn();
    const qint64 total = mib * 1024 * 1024;
    qint64 received = 0;
    QObject::connect(com, &Link::received, [&](const RxBlock& block) { received += block.bytes.size(); });
    QList<double> samples;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { samples.append(residentMiB()); });
    sampler.start(1000);
    const LoopLateness lateness;
    QElapsedTimer clock;
    clock.start();
    bool through = false;
    {
        FloodWriter writer(line.masterFd(), Wire::Pty, total);
        through = runUntil([&] { return received >= total; }, 3600 * 1000);
    }
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    if (samples.isEmpty())
        samples.append(residentMiB());
    // Memory after the first tenth (views filled, buffers grown) against the end: no climb.
    const double settledMiB = samples.value(samples.size() / 10);
    const double peak = *std::max_element(samples.cbegin(), samples.cend());
    const double climb = samples.constLast() - settledMiB;
    std::printf(
        "flood: %lld MiB in %.1f s (%.1f MiB/s), %lld samples, resident %.1f MiB after the first tenth, "
        "%.1f at the end, peak %.1f (bound 512), climb %.1f (bound 32); event loop late by %lld ms at "
        "worst; errors shown %d\n",
        static_cast<long long>(received >> 20), seconds, static_cast<double>(received) / 1048576.0 / seconds,
        static_cast<long long>(samples.size()), settledMiB, samples.constLast(), peak, climb,
        static_cast<long long>(lateness.worstMs()), panel.errors);
    return through && peak <= 512 && climb <= 32 && panel.errors == 0 ? 0 : 1;
}

int flap(int repeats, qint64 mibPerRound) {
    auto line = std::make_unique<PtyPair>();
    Panel panel(onComThree(*line));
    panel.allViewsOn();
    SerialLink* com = panel.panel.serialPort();
    int closes = 0;
    QObject::connect(com, &Link::openChanged, [&](bool open) { closes += open ? 0 : 1; });
    const LoopLateness lateness;
    const qsizetype descriptorsBefore = openDescriptors();
    int badRounds = 0;
    qint64 worstCloseMs = 0;
    for (int round = 1; round <= repeats; ++round) {
        if (round > 1) {
            // The device comes back under a new name, as a replugged adapter may.
            line = std::make_unique<PtyPair>();
            IniFile(panel.folder.iniPath()).writeString("Ports", "COM3", line->slavePath().toLocal8Bit());
            panel.ui().btnOpen->click();
        }
        if (!com->isOpen()) {
            std::fprintf(stderr, "round %d: the port did not open again\n", round);
            return 1;
        }
        const int closesBefore = closes;
        const int errorsBefore = panel.errors;
        std::atomic<qint64> removedAt = 0;
        QElapsedTimer clock;
        clock.start();
        {
            // The writer closes the master right after its last byte: the device goes mid-flood.
            FloodWriter writer(line->masterFd(), Wire::Pty, mibPerRound * 1024 * 1024, [&] {
                line->closeMaster();
                removedAt = clock.elapsed();
            });
            runUntil([&] { return removedAt.load() != 0 && !com->isOpen(); }, 60000);
        }
        const qint64 closeMs = clock.elapsed() - removedAt;
        runUntil([] { return false; }, 50); // room for a second close or an error to show
        worstCloseMs = std::max(worstCloseMs, closeMs);
        const bool good = !com->isOpen() && closes - closesBefore == 1 && panel.errors == errorsBefore;
        if (!good) {
            ++badRounds;
            std::printf("  round %d: open %d, closes %d, errors %d\n", round, com->isOpen(),
                        closes - closesBefore, panel.errors - errorsBefore);
        }
    }
    const qsizetype descriptors = openDescriptors();
    std::printf("flap: %d removals mid-flood of %lld MiB each; bad rounds %d; the port closed within %lld ms "
                "of the removal at worst (bound 2000); event loop late by %lld ms at worst; descriptors %lld "
                "before, %lld after\n",
                repeats, static_cast<long long>(mibPerRound), badRounds, static_cast<long long>(worstCloseMs),
                static_cast<long long>(lateness.worstMs()), static_cast<long long>(descriptorsBefore),
                static_cast<long long>(descriptors));
    return badRounds == 0 && worstCloseMs <= 2000 && descriptors <= descriptorsBefore + 8 ? 0 : 1;
}

// Monitor A with its program folder on the small disk, errors collected instead of shown.
struct PanelOnDisk {
    TfrmMonitor panel;
    QStringList errors;

    PanelOnDisk(const SmallDisk& disk, const PtyPair& line) {
        disk.write(QStringLiteral("Kestrum.ini"), onComThree(line));
        disk.write(QStringLiteral("SendItem01.txt"), "ATZ\r\nATI");
        disk.write(QStringLiteral("dump.txt"), "an older dump\r\n");
        ErrorHandler::setSink([this](const QString& text) { errors.append(text); });
        panel.setTag(0);
        panel.InitMonitor(ProgramFolder(disk.filePath(QString())));
        panel.show();
    }
    [[nodiscard]] Ui::TfrmMonitor& ui() { return FormAccess::form(panel); }
};

int disk(int repeats, qint64 mibPerRound) {
    SmallDisk disk;
    if (!disk.isMounted()) {
        std::printf("disk: skipped: %s\n", qPrintable(disk.skipReason()));
        return 0;
    }
    PtyPair line;
    PanelOnDisk panel(disk, line);
    SerialLink* com = panel.panel.serialPort();
    if (!com->isOpen()) {
        std::fprintf(stderr, "the panel's serial port did not open\n");
        return 1;
    }
    panel.ui().chkHexMonitor->setChecked(true);
    const QString capture = disk.filePath(QStringLiteral("capture.log"));
    panel.panel.setCapturePrompt([capture](QWidget*) { return std::optional(capture); });
    QAction* captureSwitch = panel.panel.findChild<QAction*>(QStringLiteral("mnCapture"));
    const QStringList kept = {QStringLiteral("Kestrum.ini"), QStringLiteral("SendItem01.txt"),
                              QStringLiteral("dump.txt")};
    int badRounds = 0;
    qint64 capturedAtStop = 0;
    for (int round = 1; round <= repeats; ++round) {
        QList<QByteArray> before;
        for (const QString& name : kept)
            before.append(disk.read(name));
        panel.errors.clear();
        captureSwitch->trigger();
        {
            std::atomic<bool> written = false;
            FloodWriter writer(line.masterFd(), Wire::Pty, mibPerRound * 1024 * 1024,
                               [&] { written = true; });
            runUntil([&] { return written && !panel.panel.capture().isRunning(); }, 60000);
        }
        capturedAtStop = QFileInfo(capture).size();
        const bool stoppedWithCause =
            panel.errors.size() == 1 &&
            panel.errors.constFirst().endsWith(QStringLiteral("no space left on the device"));
        // With the disk full: a setting, the send text of a slot left, and the dump.
        ErrorHandler::guard([&] { panel.panel.SetBaudRate(round % 2 == 0 ? 9600 : 19200); });
        panel.ui().memModify->setPlainText(QStringLiteral("round %1").arg(round));
        ErrorHandler::guard([&] { panel.panel.SelectSendItem(2); });
        const qint64 dumpLines = panel.panel.hexDump().lineCount();
        ErrorHandler::guard([&] { panel.panel.SaveHexDump(disk.filePath(QStringLiteral("dump.txt"))); });
        bool filesKept = true;
        for (qsizetype i = 0; i < kept.size(); ++i)
            filesKept = filesKept && disk.read(kept[i]) == before[i];
        // The settings are told once a session, the others each time.
        const qsizetype told = round == 1 ? 4 : 3;
        const bool good =
            stoppedWithCause && filesKept && panel.errors.size() == told &&
            panel.panel.hexDump().lineCount() == dumpLines &&
            disk.names() == QStringList({QStringLiteral("Kestrum.ini"), QStringLiteral("Left.Log"),
                                         QStringLiteral("SendItem01.txt"), QStringLiteral("capture.log"),
                                         QStringLiteral("dump.txt")});
        if (!good) {
            ++badRounds;
            std::printf(
                "  round %d: capture stopped with its cause %d, files kept %d, told %lld: %s; files %s\n",
                round, stoppedWithCause, filesKept, static_cast<long long>(panel.errors.size()),
                qPrintable(panel.errors.join(QStringLiteral(" | "))), qPrintable(disk.names().join(' ')));
        }
        QFile::remove(capture);
    }
    std::printf(
        "disk: %d rounds of a capture that fills the disk (%lld KiB captured when it stopped), then a "
        "setting, a send text and a dump written there; bad rounds %d\n",
        repeats, static_cast<long long>(capturedAtStop >> 10), badRounds);
    return badRounds == 0 ? 0 : 1;
}

int hostile(qint64 mib) {
    Panel panel("[comport0]\r\nTCP port=" + QByteArray::number(freeTcpPort()) + "\r\n");
    TcpLink* server = panel.listen();
    if (!server)
        return 1;
    const double residentBefore = residentMiB();
    const qint64 total = mib * 1024 * 1024;
    std::atomic<qint64> sent = 0;
    std::atomic<bool> done = false;
    QElapsedTimer clock;
    clock.start();
    // An outside program: it asks for an answer with every three bytes and reads none of them.
    std::thread client([&] {
        const int fd = connectLoopback(server->listeningPort());
        const QByteArray requests = QByteArray("\xff\xfd\x1f", 3).repeated(64 * 1024);
        while (fd >= 0 && sent < total) {
            const ssize_t n =
                ::send(fd, requests.constData(), static_cast<size_t>(requests.size()), MSG_NOSIGNAL);
            if (n <= 0)
                break; // the panel let it go
            sent += n;
        }
        if (fd >= 0)
            ::close(fd);
        done = true;
    });
    double peak = residentBefore;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, residentMiB()); });
    sampler.start(100);
    runUntil([&] { return done.load(); }, 600000);
    client.join();
    runUntil([server] { return !server->isConnected(); }, 5000);
    const double growth = peak - residentBefore;
    const bool dropped = sent < total;
    std::printf(
        "hostile: %lld of %lld MiB of requests taken in %.1f s, %s; resident %.1f MiB before, peak %.1f "
        "(growth %.1f, bound 64); errors shown %d\n",
        static_cast<long long>(sent.load() >> 20), static_cast<long long>(mib),
        static_cast<double>(clock.elapsed()) / 1000.0, dropped ? "then dropped" : "never dropped",
        residentBefore, peak, growth, panel.errors);
    return !server->isConnected() && server->isOpen() && growth <= 64 && panel.errors == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QByteArray which = argc >= 2 ? QByteArray(argv[1]) : QByteArray();
    const int repeats = argc >= 3 ? std::atoi(argv[2]) : 0;
    const qint64 size = argc >= 4 ? std::atoll(argv[3]) : 0;
    if (which == "cycles")
        return cycles(repeats > 0 ? repeats : 5, size > 0 ? static_cast<int>(size) : 10000);
    if (which == "flood")
        return flood(size > 0 ? size : 1024);
    if (which == "flap")
        return flap(repeats > 0 ? repeats : 100, size > 0 ? size : 2);
    if (which == "disk")
        return disk(repeats > 0 ? repeats : 20, size > 0 ? size : 2);
    if (which == "hostile")
        return hostile(size > 0 ? size : 1024);
    std::fprintf(stderr, "usage: %s cycles|flood|flap|disk|hostile [repeats] [cycles or MiB]\n", argv[0]);
    return 2;
}
