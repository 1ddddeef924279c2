#pragma once

#include "platform/StopSignals.h"

#include <memory>

class TfrmMain;
class TksPrjInfo;

// Start-up up to the event loop: refuses to run beside a running instance (which is notified
// instead), otherwise creates the main window, captions it and shows it unless "BootMode" 3
// asked for it to stay hidden. A request to end (SIGTERM, SIGINT, SIGHUP) closes the window as
// its close button does, so the settings are saved.
class StartUp {
public:
    explicit StartUp(TksPrjInfo& prjInfo);
    ~StartUp();
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    [[nodiscard]] bool mayRun() const { return m_mainWindow != nullptr; }
    [[nodiscard]] TfrmMain* mainWindow() const { return m_mainWindow.get(); }

private:
    std::unique_ptr<TfrmMain> m_mainWindow;
    std::unique_ptr<StopSignals> m_stopSignals;
};
