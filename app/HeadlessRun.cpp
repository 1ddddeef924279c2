#include "app/HeadlessRun.h"

#include "addons/scripts/SessionScriptPanel.h"
#include "links/ComPortMap.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "platform/ErrorHandler.h"
#include "platform/FileReplacement.h"
#include "platform/IniFile.h"
#include "platform/PlatformError.h"
#include "platform/ProgramFolder.h"
#include "scripting/JUnitReport.h"
#include "scripting/ScriptRunner.h"
#include "scripting/TapReport.h"
#include "session/PanelSession.h"
#include "session/SendItems.h"
#include "session/SendState.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cstdio>
#include <memory>

namespace {

void print(std::FILE* stream, const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

QByteArray sectionOf(int panel) {
    return "comport" + QByteArray::number(panel);
}

// One panel as the window would have it at start: its session, its line settings from the INI
// file, and the script's view of it.
struct HeadlessPanel {
    HeadlessPanel(const ProgramFolder& folder, int panel)
        : session(LinkSetup{ComPortMap(folder.iniFileName())})
        , script(session, [iniPath = folder.iniFileName()] { return ComPortMap(iniPath); }) {
        const IniFile ini(folder.iniFileName());
        const QByteArray section = sectionOf(panel);
        SerialLink& serial = *session.link<SerialLink>();
        SerialLink::LineSettings line = serial.line();
        line.baud = ini.readInteger(section, "Baud rate", 115200);
        line.dataBits = ini.readInteger(section, "Data bits", 8);
        line.parity =
            static_cast<SerialLink::ParityCode>(std::clamp(ini.readInteger(section, "Parity", 0), 0, 4));
        line.stopBits = ini.readInteger(section, "Stop bits", 1) == 2 ? StopBitCode::Two : StopBitCode::One;
        serial.setLine(line);
        serial.setComNumber(ini.readInteger(section, "Port num", 0));
        session.link<TcpLink>()->setTelnet(ini.readInteger(section, "Telnet", 1) != 0);
        // The slots and the send texts as the window's panel has them at start.
        session.sendState().composer().loadSlots(ini, section);
        session.sendItems().setPlace(folder, panel);
        session.sendItems().loadFirst();
    }

    PanelSession session;
    SessionScriptPanel script;
};

} // namespace

int HeadlessRun::exec() const {
    QFile file(script);
    if (!file.open(QIODevice::ReadOnly)) {
        print(stderr, QStringLiteral("Cannot read the script \"%1\": %2").arg(script, file.errorString()));
        return 2;
    }
    const QByteArray source = file.readAll();
    // No window to show a failure in: it goes to the error stream, as TAP's diagnostics do.
    const ErrorHandler::Sink windowSink =
        ErrorHandler::setSink([](const QString& text) { print(stderr, QStringLiteral("# error: ") + text); });
    const auto restoreSink = qScopeGuard([&windowSink] { ErrorHandler::setSink(windowSink); });
    const ProgramFolder folder(programFolder);
    std::array<std::unique_ptr<HeadlessPanel>, 2> panels{std::make_unique<HeadlessPanel>(folder, 0),
                                                         std::make_unique<HeadlessPanel>(folder, 1)};
    ScriptRunner runner({&panels[0]->script, &panels[1]->script});
    runner.setOptions({.timeoutMs = timeoutSeconds * 1000, .allowShell = allowShell});

    TapReport tap;
    JUnitReport junit(QFileInfo(script).completeBaseName());
    int exitStatus = 2;
    QObject::connect(&runner, &ScriptRunner::stepEnded, [&](const StepResult& result) {
        for (const QString& line : tap.step(result))
            print(stdout, line);
        junit.add(result);
    });
    QObject::connect(&runner, &ScriptRunner::logLine,
                     [](const QString& text) { print(stdout, QStringLiteral("# ") + text); });
    QObject::connect(&runner, &ScriptRunner::finished, [&](int status, const QString& message) {
        for (const QString& line : tap.end(status, message))
            print(stdout, line);
        junit.end(status, message);
        exitStatus = status;
        QCoreApplication::exit(status);
    });

    // The ports named on the command line are opened before the script starts; one that cannot
    // open ends the run as a port that could not run.
    // The script hears of its panels only from its start: what opening them brought is not its.
    int opening = 0;
    const auto startWhenOpen = [&] {
        if (opening != 0)
            return;
        for (int panel = 0; panel < 2; ++panel)
            panels[static_cast<std::size_t>(panel)]->script.attach(runner, panel);
        runner.start(source, QFileInfo(script).fileName());
    };
    try {
        for (int panel = 0; panel < 2; ++panel) {
            HeadlessPanel& headless = *panels[static_cast<std::size_t>(panel)];
            if (baud > 0)
                headless.session.link<SerialLink>()->setBaud(baud);
            if (ports[static_cast<std::size_t>(panel)].isEmpty()) {
                if (headless.session.link<SerialLink>()->ComNumber() > 0)
                    headless.session.link<SerialLink>()->setOpen(true);
                continue;
            }
            auto* tcp = headless.session.link<TcpLink>();
            QObject::connect(tcp, &TcpLink::connectFailed, &runner, [&](const QString& reason) {
                print(stderr, reason);
                QCoreApplication::exit(2);
            });
            QObject::connect(tcp, &Link::openChanged, &runner, [&, tcp](bool open) {
                if (open && tcp->isOpen() && --opening == 0)
                    startWhenOpen();
            });
            if (headless.script.open(ports[static_cast<std::size_t>(panel)]) ==
                ScriptPanel::OpenProgress::Pending)
                ++opening;
        }
    } catch (const PlatformError& error) {
        print(stderr, error.text());
        return 2;
    }
    startWhenOpen();
    const int code = QCoreApplication::exec();
    if (!junitFile.isEmpty()) {
        if (const std::optional<QString> failure = FileReplacement::replace(junitFile, junit.xml())) {
            print(stderr,
                  QStringLiteral("Cannot write the JUnit report \"%1\": %2").arg(junitFile, *failure));
            return 2;
        }
    }
    return code == 2 || exitStatus == 2 ? 2 : exitStatus;
}
