// A receive flood into a real monitor panel with all three views on, against a bare read of the
// same kind of link as the limit: through a pseudo-terminal (the serial path) and through loopback
// TCP (the telnet server path). A writer thread pushes the bytes as fast as the reader takes them;
// the panel runs on the main thread, as in the program.
//
// Each case runs in a child process of its own, so that the peak memory is that case's alone.
// Usage: bench_flood [MiB]   (32 by default)
#include "Flood.h"
#include "FormAccess.h"
#include "FreeTcpPort.h"
#include "Loopback.h"
#include "PtyPair.h"
#include "TempProgramFolder.h"
#include "addons/capture/CaptureSession.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "ui_monitor.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

double threadCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double peakMiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// What one case measured, printed by the child as "name value" lines for the parent.
struct Figures {
    double mibPerSecond = 0;
    double cpuSeconds = 0;
    double peakMiB = 0;
    double lastShownSeconds = 0; // from the first byte written to the last byte shown
    double idleAfterMs = 0;      // from the last byte shown until the event loop had nothing left
    double cpuAfterMs = 0;       // the reader's CPU in the half second after that

    void print() const {
        std::printf("mibps %f\ncpu %f\npeak %f\nshown %f\nidle %f\ncpuafter %f\n", mibPerSecond, cpuSeconds,
                    peakMiB, lastShownSeconds, idleAfterMs, cpuAfterMs);
    }
};

int loopbackListener(quint16* port) {
    const int fd = listenLoopback(port);
    if (fd < 0) {
        std::perror("listen");
        std::exit(1);
    }
    return fd;
}

int loopbackClient(quint16 port) {
    const int fd = connectLoopback(port);
    if (fd < 0) {
        std::perror("connect");
        std::exit(1);
    }
    return fd;
}

// The limit: a plain blocking read loop on the same kind of link.
Figures rawRead(Wire link, qint64 total) {
    PtyPair pty;
    int reader = -1;
    int writerFd = -1;
    int listener = -1;
    if (link == Wire::Pty) {
        reader = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY);
        writerFd = pty.masterFd();
    } else {
        quint16 port = 0;
        listener = loopbackListener(&port);
        writerFd = loopbackClient(port);
        reader = ::accept(listener, nullptr, nullptr);
    }
    const double cpuBefore = threadCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    qint64 received = 0;
    {
        FloodWriter writer(writerFd, link, total);
        char buffer[65536];
        while (received < total) {
            const ssize_t n = ::read(reader, buffer, sizeof buffer);
            if (n <= 0) {
                std::perror("read");
                std::exit(1);
            }
            received += n;
        }
    }
    Figures figures;
    figures.lastShownSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    figures.cpuSeconds = threadCpuSeconds() - cpuBefore;
    figures.mibPerSecond = static_cast<double>(total) / (1024.0 * 1024.0) / figures.lastShownSeconds;
    figures.peakMiB = peakMiB();
    ::close(reader);
    if (link == Wire::Tcp) {
        ::close(writerFd);
        ::close(listener);
    }
    return figures;
}

// How the panel runs: as the program has it (shown, all three views on), with one part taken
// away to see what that part costs, or with a text-log capture of the session on top.
enum class Variant { Full, Hidden, ViewsOff, Capture };

// The panel with the link opened by its settings.
Figures panelRead(Wire link, Variant variant, qint64 total, int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ErrorHandler::setSink([](const QString& text) { std::fprintf(stderr, "error: %s\n", qPrintable(text)); });

    TempProgramFolder folder;
    PtyPair pty;
    QByteArray ini = "[comport0]\r\nTCP port=" + QByteArray::number(freeTcpPort()) + "\r\n";
    if (link == Wire::Pty)
        ini += "Port num=1\r\n[Ports]\r\nCOM1=" + pty.slavePath().toLocal8Bit() + "\r\n";
    folder.write(QStringLiteral("Kestrum.ini"), ini);

    TfrmMonitor panel;
    panel.setTag(0);
    panel.InitMonitor(ProgramFolder(folder.path()));
    if (variant != Variant::Hidden)
        panel.show();
    Ui::TfrmMonitor& ui = FormAccess::form(panel);
    for (QCheckBox* view : {ui.chkTrMonitor, ui.chkHexMonitor, ui.chkGridMonitor})
        view->setChecked(variant != Variant::ViewsOff);
    if (variant == Variant::Capture) {
        const QString capturePath = folder.filePath(QStringLiteral("flood.log"));
        panel.setCapturePrompt([capturePath](QWidget*) { return std::optional(capturePath); });
        panel.findChild<QAction*>(QStringLiteral("mnCapture"))->trigger();
        if (!panel.capture().isRunning()) {
            std::fprintf(stderr, "the capture did not start\n");
            std::exit(1);
        }
    }

    Link* port = panel.serialPort();
    int writerFd = pty.masterFd();
    if (link == Wire::Tcp) {
        ui.radWinSock->setChecked(true);
        ui.chkServerMode->setChecked(true);
        port = panel.socketPort();
        writerFd = loopbackClient(panel.socketPort()->listeningPort());
    }
    if (!port->isOpen()) {
        std::fprintf(stderr, "the panel's link did not open\n");
        std::exit(1);
    }

    // Connected after the panel's own handler, so this runs once the panel has shown the block.
    qint64 received = 0;
    QElapsedTimer clock;
    QEventLoop loop;
    qint64 lastShownNs = 0;
    QObject::connect(port, &Link::received, &loop, [&](const RxBlock& block) {
        received += block.bytes.size();
        if (received >= total && lastShownNs == 0) {
            lastShownNs = clock.nsecsElapsed();
            loop.quit();
        }
    });
    QTimer::singleShot(600000, &loop, [&] {
        std::fprintf(stderr, "flood not through after 10 minutes: %lld of %lld bytes\n", received, total);
        std::exit(1);
    });

    const double cpuBefore = threadCpuSeconds();
    clock.start();
    {
        FloodWriter writer(writerFd, link, total);
        loop.exec();
        if (writer.failed()) {
            std::fprintf(stderr, "the writer failed\n");
            std::exit(1);
        }
    }
    // What the panel still has to do after the last byte: the event loop runs until it would
    // wait for something to happen.
    {
        QEventLoop idle;
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &idle,
                         &QEventLoop::quit);
        idle.exec();
    }
    const qint64 idleNs = clock.nsecsElapsed();
    Figures figures;
    figures.cpuSeconds = threadCpuSeconds() - cpuBefore;
    {
        QEventLoop quiet;
        QTimer::singleShot(500, &quiet, &QEventLoop::quit);
        quiet.exec();
    }
    figures.cpuAfterMs = (threadCpuSeconds() - cpuBefore - figures.cpuSeconds) * 1000.0;
    figures.lastShownSeconds = static_cast<double>(lastShownNs) / 1e9;
    figures.idleAfterMs = static_cast<double>(idleNs - lastShownNs) / 1e6;
    figures.mibPerSecond = static_cast<double>(total) / (1024.0 * 1024.0) / figures.lastShownSeconds;
    figures.peakMiB = peakMiB();
    if (link == Wire::Tcp)
        ::close(writerFd);
    return figures;
}

std::map<std::string, double> runChild(const char* self, const QString& mode, qint64 mib) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QString::fromLocal8Bit(self), {QStringLiteral("--child"), mode, QString::number(mib)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::fprintf(stderr, "case %s failed\n", qPrintable(mode));
        std::exit(1);
    }
    std::map<std::string, double> values;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            values[parts[0].toStdString()] = parts[1].toDouble();
    }
    return values;
}

// The receive path's own work: the flood handed to ShowReceived in blocks of the serial link's
// size, with no link, no terminal and no painting (the panel is laid out once and then never given
// an event-loop turn to paint in).
Figures viewsAlone(qint64 total, int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempProgramFolder folder;
    TfrmMonitor panel;
    panel.InitMonitor(ProgramFolder(folder.path()));
    panel.show();
    QCoreApplication::processEvents();
    Ui::TfrmMonitor& ui = FormAccess::form(panel);
    for (QCheckBox* view : {ui.chkTrMonitor, ui.chkHexMonitor, ui.chkGridMonitor})
        view->setChecked(true);
    FloodSource source(Wire::Pty);
    QByteArray block(SerialLink::InBufferSize, Qt::Uninitialized);
    const double cpuBefore = threadCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    for (qint64 done = 0; done < total; done += block.size()) {
        source.fill(block.data(), static_cast<std::size_t>(block.size()));
        panel.ShowReceived(block);
    }
    Figures figures;
    figures.lastShownSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    figures.cpuSeconds = threadCpuSeconds() - cpuBefore;
    figures.mibPerSecond = static_cast<double>(total) / (1024.0 * 1024.0) / figures.lastShownSeconds;
    figures.peakMiB = peakMiB();
    return figures;
}

int childMain(const QString& mode, qint64 total, int argc, char** argv) {
    const QStringList parts = mode.split(QLatin1Char('-'));
    const Wire link = parts.value(1) == QStringLiteral("tcp") ? Wire::Tcp : Wire::Pty;
    const Variant variant = parts.value(2) == QStringLiteral("hidden")    ? Variant::Hidden
                            : parts.value(2) == QStringLiteral("off")     ? Variant::ViewsOff
                            : parts.value(2) == QStringLiteral("capture") ? Variant::Capture
                                                                          : Variant::Full;
    const Figures figures = parts.value(0) == QStringLiteral("raw") ? rawRead(link, total)
                            : parts.value(0) == QStringLiteral("views")
                                ? viewsAlone(total, argc, argv)
                                : panelRead(link, variant, total, argc, argv);
    figures.print();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0)
        return childMain(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]) * 1024 * 1024, argc, argv);

    const qint64 mib = argc >= 2 ? std::atoll(argv[1]) : 32;
    std::printf(
        "Receive flood of %lld MiB into a shown panel with all three views on; raw = plain read of the "
        "same link\n",
        mib);
    std::printf("%-5s %10s %12s %7s %12s %10s %14s %14s %14s\n", "link", "raw MiB/s", "panel MiB/s", "ratio",
                "panel CPU s", "peak MiB", "last shown s", "idle after ms", "CPU after ms");
    std::map<std::string, std::map<std::string, double>> variants;
    std::map<std::string, std::pair<double, double>> captures; // without and with a text-log capture
    for (const char* link : {"pty", "tcp"}) {
        const QString name = QLatin1String(link);
        const auto raw = runChild(argv[0], QStringLiteral("raw-") + name, mib);
        const auto panel = runChild(argv[0], QStringLiteral("panel-") + name, mib);
        std::printf("%-5s %10.1f %12.1f %7.2f %12.2f %10.1f %14.2f %14.1f %14.1f\n", link, raw.at("mibps"),
                    panel.at("mibps"), panel.at("mibps") / raw.at("mibps"), panel.at("cpu"), panel.at("peak"),
                    panel.at("shown"), panel.at("idle"), panel.at("cpuafter"));
        std::fflush(stdout);
        // The two rates are close and the machine is shared: the best of alternate runs is compared.
        std::pair<double, double>& best = captures[link];
        best.first = panel.at("mibps");
        for (int run = 0; run < 3; ++run) {
            if (run > 0)
                best.first =
                    std::max(best.first, runChild(argv[0], QStringLiteral("panel-") + name, mib).at("mibps"));
            best.second =
                std::max(best.second,
                         runChild(argv[0], QStringLiteral("panel-") + name + "-capture", mib).at("mibps"));
        }
        variants[std::string(link) + " hidden"] =
            runChild(argv[0], QStringLiteral("panel-") + name + "-hidden", mib);
        variants[std::string(link) + " views off"] =
            runChild(argv[0], QStringLiteral("panel-") + name + "-off", mib);
    }
    variants["views alone"] = runChild(argv[0], QStringLiteral("views"), mib);
    std::printf("goal: ratio >= 0.40, peak < 150 MiB, nothing left to do after the last byte\n\n");
    std::printf("The same flood with a text-log capture of the session on (best of 3 alternate runs each)\n");
    std::printf("%-5s %12s %14s %7s\n", "link", "panel MiB/s", "capture MiB/s", "ratio");
    for (const auto& [link, rates] : captures)
        std::printf("%-5s %12.1f %14.1f %7.2f\n", link.c_str(), rates.first, rates.second,
                    rates.second / rates.first);
    std::printf("goal: ratio >= 0.80\n\n");
    std::printf(
        "Where the time goes: the same flood with the panel not shown (nothing painted), and shown with "
        "the three views off (link, terminal and painting only); views alone: ShowReceived on 4 KiB blocks "
        "with no link and nothing painted\n");
    std::printf("%-15s %12s %12s\n", "case", "panel MiB/s", "panel CPU s");
    for (const auto& [name, figures] : variants)
        std::printf("%-15s %12.1f %12.2f\n", name.c_str(), figures.at("mibps"), figures.at("cpu"));
    return 0;
}
