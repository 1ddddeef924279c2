// A datagram storm into a real monitor panel on UDP: 10,000 datagrams a second of 1 KiB for 10 s
// by default, from a sender thread on loopback, into a shown panel with all three views, the
// terminal and a capture on, as a user chooses UDP (the TCP side's menu and its dialog). The limit is
// that none is lost: every datagram sent reaches the panel, and the kernel dropped none for the
// panel's socket (its own count in /proc/net/udp, and the system's UDP receive errors in
// /proc/net/snmp, which other programs on the machine can move too); and memory stays bounded.
// Usage: bench_udp [datagrams per second] [seconds]
#include "FormAccess.h"
#include "TempProgramFolder.h"
#include "addons/capture/CaptureSession.h"
#include "links/UdpLink.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "ui_monitor.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int datagramSize = 1024;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

// The system's UDP receive errors: InErrors and RcvbufErrors of the Udp line in /proc/net/snmp.
std::pair<quint64, quint64> systemUdpErrors() {
    QFile file(QStringLiteral("/proc/net/snmp"));
    if (!file.open(QIODevice::ReadOnly))
        return {0, 0};
    QList<QByteArray> names;
    // A /proc file tells no size, so it is read whole rather than line by line to its end.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.value(0) != "Udp:")
            continue;
        if (names.isEmpty()) {
            names = fields;
            continue;
        }
        return {fields.value(names.indexOf("InErrors")).toULongLong(),
                fields.value(names.indexOf("RcvbufErrors")).toULongLong()};
    }
    return {0, 0};
}

double residentMiB() {
    QFile file(QStringLiteral("/proc/self/statm"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = file.readAll().split(' ');
    return static_cast<double>(fields.value(1).toLongLong()) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// Sends `total` datagrams to the port at `rate` a second, paced per millisecond on the monotonic
// clock, each numbered in its first bytes.
class Sender {
public:
    Sender(quint16 port, int rate, int total)
        : m_thread([this, port, rate, total] { run(port, rate, total); }) {}
    ~Sender() { m_thread.join(); }
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;

    [[nodiscard]] int sent() const { return m_sent.load(); }
    [[nodiscard]] bool failed() const { return m_failed.load(); }
    [[nodiscard]] bool done() const { return m_done.load(); }

private:
    void run(quint16 port, int rate, int total) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        char payload[datagramSize];
        for (int index = 0; index < datagramSize; ++index)
            payload[index] = static_cast<char>(index * 7);
        timespec next{};
        ::clock_gettime(CLOCK_MONOTONIC, &next);
        const double perMs = rate / 1000.0;
        double owed = 0;
        for (int number = 0; number < total;) {
            owed += perMs;
            for (; owed >= 1 && number < total; owed -= 1, ++number) {
                std::memcpy(payload, &number, sizeof number);
                if (::sendto(fd, payload, sizeof payload, 0, reinterpret_cast<const sockaddr*>(&to),
                             sizeof to) != datagramSize) {
                    m_failed = true;
                    break;
                }
                ++m_sent;
            }
            if (m_failed)
                break;
            next.tv_nsec += 1000000;
            if (next.tv_nsec >= 1000000000) {
                next.tv_nsec -= 1000000000;
                ++next.tv_sec;
            }
            ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        }
        ::close(fd);
        m_done = true;
    }

    std::atomic<int> m_sent{0};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// Chooses UDP on the panel's TCP side as the user does: the menu entry, then OK in its dialog.
UdpLink* chooseUdp(TfrmMonitor& panel) {
    QAction* entry = panel.findChild<QAction*>(QStringLiteral("mnUdp"));
    if (!entry)
        fail("the panel has no UDP entry");
    entry->trigger();
    auto* dialog = panel.findChild<QDialog*>(QStringLiteral("dlgUdp"));
    if (!dialog)
        fail("the UDP dialog did not open");
    dialog->accept();
    UdpLink* link = panel.udpPort();
    if (!link->isOpen())
        fail("the UDP link did not open");
    return link;
}

} // namespace

int main(int argc, char** argv) {
    const int rate = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    if (rate <= 0 || seconds <= 0)
        fail("usage: bench_udp [datagrams per second] [seconds]");
    const int total = rate * seconds;

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ErrorHandler::setSink([](const QString& text) { std::fprintf(stderr, "error: %s\n", qPrintable(text)); });

    TempProgramFolder folder;
    folder.write(QStringLiteral("Kestrum.ini"), "[comport0]\r\nUDP address=127.0.0.1\r\n");
    TfrmMonitor panel;
    panel.setTag(0);
    panel.InitMonitor(ProgramFolder(folder.path()));
    panel.show();
    Ui::TfrmMonitor& ui = FormAccess::form(panel);
    for (QCheckBox* view : {ui.chkTrMonitor, ui.chkHexMonitor, ui.chkGridMonitor})
        view->setChecked(true);
    const QString capturePath = folder.filePath(QStringLiteral("storm.log"));
    panel.setCapturePrompt([capturePath](QWidget*) { return std::optional(capturePath); });
    panel.findChild<QAction*>(QStringLiteral("mnCapture"))->trigger();
    if (!panel.capture().isRunning())
        fail("the capture did not start");
    UdpLink* link = chooseUdp(panel);

    // Connected after the panel's own sinks, so a datagram counts once the panel has taken it.
    int received = 0;
    qint64 bytes = 0;
    QObject::connect(link, &Link::received, link, [&](const RxBlock& block) {
        ++received;
        bytes += block.bytes.size();
    });
    double residentEarly = 0;
    double residentPeak = 0;
    QTimer sampler;
    QElapsedTimer clock;
    QObject::connect(&sampler, &QTimer::timeout, &sampler, [&] {
        const double now = residentMiB();
        residentPeak = std::max(residentPeak, now);
        if (residentEarly == 0 && clock.elapsed() >= 2000)
            residentEarly = now;
    });
    sampler.start(100);

    const std::pair<quint64, quint64> errorsBefore = systemUdpErrors();
    const std::optional<quint64> dropsBefore = link->kernelDrops();
    clock.start();
    QEventLoop loop;
    {
        Sender sender(link->boundPort(), rate, total);
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            // A datagram the kernel dropped never comes: the count is whole once each is either.
            const quint64 dropped = link->kernelDrops().value_or(0) - dropsBefore.value_or(0);
            if (sender.failed() || (sender.done() && received + qint64(dropped) >= sender.sent()) ||
                clock.elapsed() > (seconds + 30) * 1000LL)
                loop.quit();
        });
        check.start(20);
        loop.exec();
        if (sender.failed())
            fail("the sender could not send");
    }
    const double elapsed = static_cast<double>(clock.elapsed()) / 1000.0;
    const std::pair<quint64, quint64> errorsAfter = systemUdpErrors();
    const quint64 socketDrops = link->kernelDrops().value_or(0) - dropsBefore.value_or(0);
    const double residentEnd = residentMiB();

    std::printf(
        "UDP storm into a shown panel (views A, B, grid, terminal, capture), %d datagrams of %d bytes at "
        "%d/s for %d s\n",
        total, datagramSize, rate, seconds);
    std::printf("  received %d of %d datagrams (%.1f MiB) in %.2f s: ratio %.4f (goal 1)\n", received, total,
                static_cast<double>(bytes) / (1024.0 * 1024.0), elapsed,
                static_cast<double>(received) / total);
    std::printf("  kernel drops for the panel's socket: %llu%s (goal 0)\n",
                static_cast<unsigned long long>(socketDrops),
                dropsBefore ? "" : " (not told by this system)");
    std::printf("  system UDP InErrors %+lld, RcvbufErrors %+lld (goal 0; other programs count here too)\n",
                static_cast<long long>(errorsAfter.first - errorsBefore.first),
                static_cast<long long>(errorsAfter.second - errorsBefore.second));
    std::printf("  resident memory: %.1f MiB at 2 s, %.1f MiB peak, %.1f MiB at the end: growth ratio %.3f "
                "(bounded: about 1)\n",
                residentEarly, residentPeak, residentEnd,
                residentEarly > 0 ? residentEnd / residentEarly : 0.0);
    return received == total && socketDrops == 0 ? 0 : 2;
}
