// A receive flood into a shown monitor panel with all three views on, through a pseudo-terminal
// that Debian's ser2net serves over RFC 2217 on loopback, against the same pseudo-terminal read by
// the panel as a local port. A writer thread feeds the terminal's master as fast as it is taken.
// Usage: bench_rfc2217 [MiB [--tuned]]   (32 MiB by default; --tuned: ser2net without its character delay
// and with a larger buffer)
#include "Flood.h"
#include "FormAccess.h"
#include "Loopback.h"
#include "PtyPair.h"
#include "Ser2Net.h"
#include "TempProgramFolder.h"
#include "links/SerialLink.h"
#include "links/TelnetCodec.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "ui_monitor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// The panel's rate in MiB/s with COM1 mapped to device, which the panel opens at start.
double panelRate(const PtyPair& pty, const QString& device, qint64 total) {
    TempProgramFolder folder;
    folder.write(QStringLiteral("Kestrum.ini"),
                 "[comport0]\r\nPort num=1\r\n[Ports]\r\nCOM1=" + device.toLocal8Bit() + "\r\n");
    TfrmMonitor panel;
    panel.setTag(0);
    panel.InitMonitor(ProgramFolder(folder.path()));
    panel.show();
    Ui::TfrmMonitor& ui = FormAccess::form(panel);
    for (QCheckBox* view : {ui.chkTrMonitor, ui.chkHexMonitor, ui.chkGridMonitor})
        view->setChecked(true);
    SerialLink* port = panel.serialPort();
    {
        QEventLoop opening;
        QTimer::singleShot(10000, &opening, &QEventLoop::quit);
        QObject::connect(port, &Link::openChanged, &opening, &QEventLoop::quit);
        if (!port->isOpen())
            opening.exec();
    }
    if (!port->isOpen()) {
        std::fprintf(stderr, "the panel's port did not open: %s\n", qPrintable(port->stateReason()));
        std::exit(1);
    }

    qint64 received = 0;
    QEventLoop loop;
    QObject::connect(port, &Link::received, &loop, [&](const RxBlock& block) {
        received += block.bytes.size();
        if (received >= total)
            loop.quit();
    });
    QTimer::singleShot(600000, &loop, [&] {
        std::fprintf(stderr, "flood not through after 10 minutes: %lld of %lld bytes\n", received, total);
        std::exit(1);
    });
    QElapsedTimer clock;
    clock.start();
    {
        FloodWriter writer(pty.masterFd(), Wire::Pty, total);
        loop.exec();
        if (writer.failed()) {
            std::fprintf(stderr, "the writer failed\n");
            std::exit(1);
        }
    }
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    port->close();
    return static_cast<double>(total) / (1024.0 * 1024.0) / seconds;
}

// What ser2net itself delivers: a blocking read of its socket through the telnet codec alone, no
// panel and no event loop.
double serverRate(const PtyPair& pty, quint16 port, qint64 total) {
    const int fd = connectLoopback(port);
    if (fd < 0) {
        std::perror("connect");
        std::exit(1);
    }
    TelnetCodec codec(TelnetCodec::Role::ComPortClient);
    const QByteArray offers = codec.takeOutgoing();
    if (::write(fd, offers.constData(), static_cast<size_t>(offers.size())) != offers.size()) {
        std::perror("write");
        std::exit(1);
    }
    char buffer[65536];
    qint64 received = 0;
    // ser2net opens the device once the client is there: the flood starts after the first answer.
    const ssize_t first = ::read(fd, buffer, sizeof buffer);
    if (first <= 0) {
        std::perror("read");
        std::exit(1);
    }
    received += codec.receive(QByteArrayView(buffer, first)).size();
    const QByteArray answers = codec.takeOutgoing();
    if (::write(fd, answers.constData(), static_cast<size_t>(answers.size())) != answers.size()) {
        std::perror("write");
        std::exit(1);
    }
    QElapsedTimer clock;
    clock.start();
    {
        FloodWriter writer(pty.masterFd(), Wire::Pty, total);
        while (received < total) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                std::perror("read");
                std::exit(1);
            }
            received += codec.receive(QByteArrayView(buffer, n)).size();
        }
    }
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    ::close(fd);
    return static_cast<double>(total) / (1024.0 * 1024.0) / seconds;
}

} // namespace

int main(int argc, char** argv) {
    const qint64 mib = argc >= 2 ? std::atoll(argv[1]) : 32;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ErrorHandler::setSink([](const QString& text) { std::fprintf(stderr, "error: %s\n", qPrintable(text)); });
    const qint64 total = mib * 1024 * 1024;

    PtyPair localPty;
    const double local = panelRate(localPty, localPty.slavePath(), total);
    // ser2net's defaults, and tuned for a flood: no wait for more characters, a buffer of 64 KiB.
    const bool tuned = argc >= 3 && std::strcmp(argv[2], "--tuned") == 0;
    PtyPair servedPty;
    Ser2Net server(servedPty.slavePath(), tuned ? QStringList{QStringLiteral("chardelay: false"),
                                                              QStringLiteral("dev-to-net-bufsize: 65536")}
                                                : QStringList{});
    if (!server.isRunning()) {
        std::fprintf(stderr, "ser2net: %s\n", qPrintable(server.failure()));
        return 1;
    }
    const double remote =
        panelRate(servedPty, QStringLiteral("rfc2217://127.0.0.1:%1").arg(server.port()), total);
    const double bare = serverRate(servedPty, server.port(), total);
    std::printf("Receive flood of %lld MiB into a shown panel, all three views on; ser2net %s\n", mib,
                tuned ? "tuned (chardelay: false, dev-to-net-bufsize: 65536)" : "with its defaults");
    std::printf("%-28s %10s\n", "path", "MiB/s");
    std::printf("%-28s %10.1f\n", "pty, local port", local);
    std::printf("%-28s %10.1f\n", "pty via ser2net (RFC 2217)", remote);
    std::printf("%-28s %10.1f\n", "ser2net to a bare reader", bare);
    std::printf("ratio %.2f (goal >= 0.50); ser2net alone reaches %.2f of the local port\n", remote / local,
                bare / local);
    return 0;
}
