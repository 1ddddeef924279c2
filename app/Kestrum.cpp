#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "app/ProjectInc.h"
#include "app/StartUp.h"
#include "app/ToolkitOptions.h"
#include "platform/ErrorHandler.h"
#include "platform/PlatformError.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// No window and no display: the script drives the panels' sessions alone.
int runScript(const CommandLine& commandLine, const CommandLine::ScriptRun& run, int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    try {
        const HeadlessRun headless{run.script,
                                   TksPrjInfo::programFolder(commandLine.configFolder()),
                                   commandLine.startPorts(),
                                   run.baud,
                                   run.junitFile,
                                   run.timeoutSeconds,
                                   run.allowShell};
        return headless.exec();
    } catch (const PlatformError& error) {
        return CommandLine::Exit{error.text() + QLatin1Char('\n'), 2}.print();
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // Judged before the application exists, which needs a display: help, version and a usage
    // error answer without one. Qt's own options (-platform …) are left to the application.
    const CommandLine commandLine(withoutToolkitOptions(argumentsOf(argc, argv)));
    if (const auto& exit = commandLine.exit())
        return exit->print();

    if (const auto& run = commandLine.scriptRun())
        return runScript(commandLine, *run, argc, argv);

    GuardedApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kestrum.Kestrum"));

    QString programFolder;
    try {
        programFolder = TksPrjInfo::programFolder(commandLine.configFolder());
    } catch (const PlatformError& error) {
        return CommandLine::Exit{error.text() + QLatin1Char('\n'), 2}.print();
    }

    // One instance per settings folder: after the folder exists, so its every name is known.
    TksPrjInfo prjInfo(programFolder, TksPrjInfo::defaultVersion(),
                       TksPrjInfo::programFolderRule(commandLine.configFolder()).instanceName());
    PrjInfo = &prjInfo;
    {
        const StartUp startUp(prjInfo, commandLine.language(), commandLine.startPorts());
        if (startUp.mayRun())
            application.exec();
    }
    PrjInfo = nullptr;
    return 0;
}
