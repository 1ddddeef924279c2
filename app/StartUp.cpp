#include "app/StartUp.h"

#include "app/ProjectInc.h"
#include "app/main.h"
#include "platform/ErrorHandler.h"

StartUp::StartUp(TksPrjInfo& prjInfo, std::optional<InterfaceLanguage> language,
                 const std::array<QString, 2>& startPorts) {
    if (!prjInfo.CheckPrevInstance())
        return;
    // Texts are translated as the windows are built, so the language is chosen first, for good.
    m_translation.emplace(language.value_or(prjInfo.GetInterfaceLanguage()));
    // What fails while the window is built is shown once it stands, not in front of it.
    const ErrorHandler::Deferral deferral;
    m_mainWindow = std::make_unique<TfrmMain>(prjInfo);
    m_mainWindow->setWindowTitle(prjInfo.GetTitle());
    prjInfo.PublishMainWindow(m_mainWindow.get());
    m_mainWindow->OpenAtStart(startPorts);
    m_stopSignals = std::make_unique<StopSignals>();
    ErrorHandler::connect(m_stopSignals.get(), &StopSignals::received, m_mainWindow.get(),
                          [window = m_mainWindow.get()] {
                              window->close();
                              // A hidden window or an open dialog would keep the event loop going.
                              QCoreApplication::quit();
                          });
    if (prjInfo.ShowMainForm())
        m_mainWindow->show();
}

StartUp::~StartUp() = default;
