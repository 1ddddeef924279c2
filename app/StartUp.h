#pragma once

#include "platform/StopSignals.h"
#include "translations/InterfaceLanguage.h"

#include <QString>
#include <array>
#include <memory>
#include <optional>

class TfrmMain;
class TksPrjInfo;

// Start-up up to the event loop: refuses to run beside a running instance (which is notified
// instead), otherwise puts up the interface language (the one asked for, else the INI file's),
// creates the main window, captions it and shows it unless "BootMode" 3
// asked for it to stay hidden. A request to end (SIGTERM, SIGINT, SIGHUP) closes the window as
// its close button does, so the settings are saved.
class StartUp {
public:
    // startPorts: what Monitor A and Monitor B open once the window stands (CommandLine::startPorts).
    explicit StartUp(TksPrjInfo& prjInfo, std::optional<InterfaceLanguage> language = std::nullopt,
                     const std::array<QString, 2>& startPorts = {});
    ~StartUp();
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    [[nodiscard]] bool mayRun() const { return m_mainWindow != nullptr; }
    [[nodiscard]] TfrmMain* mainWindow() const { return m_mainWindow.get(); }

private:
    // Outlives the window, whose texts it translates.
    std::optional<InterfaceTranslation> m_translation;
    std::unique_ptr<TfrmMain> m_mainWindow;
    std::unique_ptr<StopSignals> m_stopSignals;
};
