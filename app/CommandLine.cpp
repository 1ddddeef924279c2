#include "app/CommandLine.h"

#include "KestrumVersion.h"
#include "app/ProjectInc.h"
#include "platform/FileVersion.h"

#include <QCommandLineParser>
#include <cstdio>

namespace {

// Built without an application object, so the help names the program itself.
QString helpText(const QCommandLineParser& parser) {
    QString text = parser.helpText();
    text.replace(QStringLiteral("<executable_name>"), QStringLiteral("kestrum"));
    return text;
}

} // namespace

CommandLine::CommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Test tool for serial (RS-232) links and TCP, raw or telnet."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and end."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and end."));
    const QCommandLineOption configDir(
        QStringLiteral("config-dir"),
        QStringLiteral("Keep Kestrum.ini, the logs and the send texts in <dir> (created when missing)."),
        QStringLiteral("dir"));
    const QCommandLineOption lang(
        QStringLiteral("lang"),
        QStringLiteral("Interface language: ko (Korean) or en (English). Default: [PROGRAM] Language "
                       "in Kestrum.ini, else ko."),
        QStringLiteral("code"));
    const QCommandLineOption portA(
        QStringLiteral("port"),
        QStringLiteral("Monitor A opens <device> at start: a path, COMn, rfc2217://host:port (a remote "
                       "serial port), host:port to connect to, or udp://PORT (UDP on that local port, "
                       "answering the last sender) or udp://PORT/HOST:PORT (sending to HOST:PORT)."),
        QStringLiteral("device"));
    const QCommandLineOption portB(QStringLiteral("port-b"), QStringLiteral("The same for Monitor B."),
                                   QStringLiteral("device"));
    const QCommandLineOption run(QStringLiteral("run"),
                                 QStringLiteral("Run the Lua <script> with no window, then end: 0 when every "
                                                "step passed, 1 when one failed, 2 when it could not run."),
                                 QStringLiteral("script"));
    const QCommandLineOption junit(QStringLiteral("junit"),
                                   QStringLiteral("With --run: also write the steps as a JUnit XML <file>."),
                                   QStringLiteral("file"));
    const QCommandLineOption timeout(QStringLiteral("timeout"),
                                     QStringLiteral("With --run: stop the script after <seconds>."),
                                     QStringLiteral("seconds"));
    const QCommandLineOption baud(QStringLiteral("baud"),
                                  QStringLiteral("With --run: both panels' serial lines at <rate>."),
                                  QStringLiteral("rate"));
    const QCommandLineOption allowShell(
        QStringLiteral("allow-shell"),
        QStringLiteral(
            "With --run: let the script use Lua's io, os and require (it can then run anything)."));
    parser.addOptions({help, version, configDir, lang, portA, portB, run, junit, timeout, baud, allowShell});
    const auto wholeNumber = [&parser](const QCommandLineOption& option) {
        bool ok = !parser.isSet(option);
        const int value = parser.isSet(option) ? parser.value(option).toInt(&ok) : 0;
        return ok && value >= 0 ? std::optional(value) : std::nullopt;
    };

    if (!parser.parse(arguments)) {
        m_exit = Exit{parser.errorText() + QLatin1Char('\n') + helpText(parser), 2};
    } else if (!parser.positionalArguments().isEmpty()) {
        m_exit =
            Exit{QStringLiteral("Unexpected argument: %1\n").arg(parser.positionalArguments().constFirst()) +
                     helpText(parser),
                 2};
    } else if (parser.isSet(help)) {
        m_exit = Exit{helpText(parser), 0};
    } else if (parser.isSet(version)) {
        m_exit = Exit{versionLine() + QLatin1Char('\n'), 0};
    } else if (parser.isSet(configDir) && parser.value(configDir).isEmpty()) {
        m_exit = Exit{QStringLiteral("--config-dir needs a folder\n") + helpText(parser), 2};
    } else if (parser.isSet(lang) && !interfaceLanguageNamed(parser.value(lang))) {
        m_exit = Exit{QStringLiteral("--lang takes ko or en, not \"%1\"\n").arg(parser.value(lang)) +
                          helpText(parser),
                      2};
    } else if ((parser.isSet(portA) && parser.value(portA).trimmed().isEmpty()) ||
               (parser.isSet(portB) && parser.value(portB).trimmed().isEmpty())) {
        m_exit = Exit{QStringLiteral("--port and --port-b need a device\n") + helpText(parser), 2};
    } else if (!parser.isSet(run) && (parser.isSet(junit) || parser.isSet(timeout) || parser.isSet(baud) ||
                                      parser.isSet(allowShell))) {
        m_exit = Exit{QStringLiteral("--junit, --timeout, --baud and --allow-shell go with --run\n") +
                          helpText(parser),
                      2};
    } else if (!wholeNumber(timeout) || !wholeNumber(baud)) {
        m_exit = Exit{QStringLiteral("--timeout and --baud take a whole number\n") + helpText(parser), 2};
    } else {
        if (parser.isSet(run))
            m_scriptRun = ScriptRun{parser.value(run), parser.value(junit), *wholeNumber(timeout),
                                    *wholeNumber(baud), parser.isSet(allowShell)};
        m_startPorts = {parser.value(portA).trimmed(), parser.value(portB).trimmed()};
        m_configFolder = parser.value(configDir);
        if (parser.isSet(lang))
            m_language = interfaceLanguageNamed(parser.value(lang));
    }
}

QString CommandLine::versionLine() {
    return QStringLiteral("%1 (%2)").arg(TksPrjInfo::titleOf(kestrumFileVersion),
                                         versionNumbers(kestrumFileVersion));
}

int CommandLine::Exit::print() const {
    std::FILE* stream = code == 0 ? stdout : stderr;
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
    return code;
}
