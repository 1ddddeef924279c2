#include "app/CommandLine.h"
#include "app/ProjectInc.h"
#include "app/StartUp.h"
#include "platform/ErrorHandler.h"
#include "platform/PlatformError.h"

#include <QGuiApplication>

namespace {

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char* argv[]) {
    // Help and version need no display, so they are answered before the application exists. Any
    // other verdict waits for it: only then are Qt's own options (-platform …) taken out.
    if (const CommandLine early(argumentsOf(argc, argv)); early.exit() && early.exit()->code == 0)
        return early.exit()->print();

    GuardedApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kestrum.Kestrum"));
    const CommandLine commandLine(QCoreApplication::arguments());
    if (const auto& exit = commandLine.exit())
        return exit->print();

    QString programFolder;
    try {
        programFolder = TksPrjInfo::programFolder(commandLine.configFolder());
    } catch (const PlatformError& error) {
        return CommandLine::Exit{error.text() + QLatin1Char('\n'), 2}.print();
    }

    TksPrjInfo prjInfo(programFolder);
    PrjInfo = &prjInfo;
    {
        const StartUp startUp(prjInfo, commandLine.language(), commandLine.startPorts());
        if (startUp.mayRun())
            application.exec();
    }
    PrjInfo = nullptr;
    return 0;
}
