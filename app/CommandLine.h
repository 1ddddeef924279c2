#pragma once

#include "translations/InterfaceLanguage.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The program's command line: --help, --version, --config-dir DIR, --lang ko|en, --port and
// --port-b DEVICE for what Monitor A and Monitor B open at start, and --run SCRIPT (with --junit
// FILE, --timeout S, --baud N, --allow-shell) for a script run with no window.
class CommandLine {
public:
    // Set when the program ends at once instead of starting: what it prints and its exit code.
    struct Exit {
        QString text;
        int code = 0; // 0 for help and version (standard output), 2 for a usage error (standard error)

        // Prints the text where it belongs and returns the exit code.
        int print() const;
    };

    // arguments: as the application gives them, the program's name first.
    explicit CommandLine(const QStringList& arguments);

    [[nodiscard]] const std::optional<Exit>& exit() const { return m_exit; }
    // The folder named by --config-dir; empty when none.
    [[nodiscard]] const QString& configFolder() const { return m_configFolder; }
    // The language named by --lang; none when the INI file chooses.
    [[nodiscard]] std::optional<InterfaceLanguage> language() const { return m_language; }
    // What --port (Monitor A) and --port-b (Monitor B) name: a device path, COMn or host:port;
    // empty when not given.
    [[nodiscard]] const std::array<QString, 2>& startPorts() const { return m_startPorts; }
    // What --run asks for: the script, and its options; none for the window.
    struct ScriptRun {
        QString script;
        QString junitFile;
        int timeoutSeconds = 0;
        int baud = 0;
        bool allowShell = false;
    };
    [[nodiscard]] const std::optional<ScriptRun>& scriptRun() const { return m_scriptRun; }

    // "Kestrum 1.0 release 6 (1.0.6.52)".
    [[nodiscard]] static QString versionLine();

private:
    std::optional<Exit> m_exit;
    QString m_configFolder;
    std::optional<InterfaceLanguage> m_language;
    std::array<QString, 2> m_startPorts;
    std::optional<ScriptRun> m_scriptRun;
};
