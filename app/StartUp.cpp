#include "StartUp.h"

#include "ProjectInc.h"
#include "main.h"

StartUp::StartUp(TksPrjInfo& prjInfo) {
    if (!prjInfo.CheckPrevInstance())
        return;
    m_mainWindow = std::make_unique<TfrmMain>(prjInfo);
    m_mainWindow->setWindowTitle(prjInfo.GetTitle());
    prjInfo.PublishMainWindow(m_mainWindow.get());
    if (prjInfo.ShowMainForm())
        m_mainWindow->show();
}

StartUp::~StartUp() = default;
