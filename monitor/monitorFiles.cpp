// File sending: the tool bound to the panel's dialog and to view A.

#include "addons/filesend/FileSendTool.h"
#include "monitor/FileSendDialog.h"
#include "monitor/MonitorToolContext.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"

void TfrmMonitor::ConnectFileSending() {
    m_fileSendTool = new FileSendTool(*m_toolContext, {}, this);
    m_fileSendTool->setPrompt([this] {
        if (auto* open = findChild<FileSendDialog*>(QStringLiteral("dlgSendFile"))) {
            open->raise();
            open->activateWindow();
            return;
        }
        // Not modal: the other panel goes on showing what arrives while the file goes out.
        auto* dialog = new FileSendDialog(m_fileSendTool->sender(), this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        ErrorHandler::connect(dialog, &FileSendDialog::sendRequested, m_fileSendTool, &FileSendTool::send);
        dialog->show();
    });
    connect(m_fileSendTool, &FileSendTool::echoed, this,
            [this](const QByteArray& bytes) { EchoSent(bytes); });
}
