// File sending: a file's bytes as they are, through the active link, from the editor's menu.

#include "links/Link.h"
#include "monitor/FileSendDialog.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "platform/PlatformError.h"
#include "ui_monitor.h"

#include <QMenu>
#include <algorithm>

void TfrmMonitor::ConnectFileSending() {
    m_fileSender = new FileSender(this);
    connect(m_fileSender, &FileSender::pieceSent, this, [this](const QByteArray& piece) {
        const qint64 shown = std::min<qint64>(piece.size(), fileEchoCap - m_fileEchoed);
        if (shown > 0)
            EchoSent(QByteArrayView(piece).first(shown));
        m_fileEchoed += piece.size();
    });

    auto* sendFile = new QAction(tr("파일 보내기..."), this);
    sendFile->setObjectName(QStringLiteral("actSendFile"));
    ErrorHandler::connect(sendFile, &QAction::triggered, this, &TfrmMonitor::AskFileToSend);
    QPlainTextEdit* editor = ui->memModify;
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    ErrorHandler::connect(editor, &QWidget::customContextMenuRequested, this, [editor, sendFile](QPoint at) {
        QMenu* menu = editor->createStandardContextMenu(at);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        menu->addAction(sendFile);
        menu->popup(editor->viewport()->mapToGlobal(at));
    });
}

void TfrmMonitor::AskFileToSend() {
    if (auto* open = findChild<FileSendDialog*>(QStringLiteral("dlgSendFile"))) {
        open->raise();
        open->activateWindow();
        return;
    }
    // Not modal: the other panel goes on showing what arrives while the file goes out.
    auto* dialog = new FileSendDialog(m_fileSender, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    ErrorHandler::connect(dialog, &FileSendDialog::sendRequested, this, &TfrmMonitor::SendFile);
    dialog->show();
}

void TfrmMonitor::SendFile(const QString& path, const FileSender::Options& options) {
    if (!ActivePortReady())
        throw PlatformError(tr("The link is not open: the file cannot be sent."));
    if (m_fileSender->isSending())
        throw PlatformError(tr("A file is being sent already."));
    if (Send().frameWaiting())
        throw PlatformError(tr("A frame is still going out: the file can be sent once it is out."));
    m_fileEchoed = 0;
    m_fileSender->start(path, ActiveTransmitter(), options);
}
