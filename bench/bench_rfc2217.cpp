// A receive flood into a shown monitor panel with all three views on, through a pseudo-terminal
// that Debian's ser2net serves over RFC 2217 on loopback, against the same pseudo-terminal read by
// the panel as a local port. A writer thread feeds the terminal's master as fast as it is taken.
// Usage: bench_rfc2217 [MiB]   (32 by default)
#include "Flood.h"
#include "FormAccess.h"
#include "PtyPair.h"
#include "Ser2Net.h"
#include "TempProgramFolder.h"
#include "links/SerialLink.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "ui_monitor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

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

} // namespace

int main(int argc, char** argv) {
    const qint64 mib = argc >= 2 ? std::atoll(argv[1]) : 32;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ErrorHandler::setSink([](const QString& text) { std::fprintf(stderr, "error: %s\n", qPrintable(text)); });
    const qint64 total = mib * 1024 * 1024;

    PtyPair localPty;
    const double local = panelRate(localPty, localPty.slavePath(), total);
    PtyPair servedPty;
    Ser2Net server(servedPty.slavePath());
    if (!server.isRunning()) {
        std::fprintf(stderr, "ser2net: %s\n", qPrintable(server.failure()));
        return 1;
    }
    const double remote =
        panelRate(servedPty, QStringLiteral("rfc2217://127.0.0.1:%1").arg(server.port()), total);
    std::printf("Receive flood of %lld MiB into a shown panel, all three views on\n", mib);
    std::printf("%-28s %10s\n", "path", "MiB/s");
    std::printf("%-28s %10.1f\n", "pty, local port", local);
    std::printf("%-28s %10.1f\n", "pty via ser2net (RFC 2217)", remote);
    std::printf("ratio %.2f (goal >= 0.50)\n", remote / local);
    return 0;
}
