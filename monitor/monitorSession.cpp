// Session tools: capture to a file, time stamps in view A and the far end's response time. They
// live in the context menu of view A and of the panel's caption, and in keys of the panel's section.

#include "links/Link.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "monitor/CaptureFileDialog.h"
#include "monitor/CaptureSession.h"
#include "monitor/ContextMenu.h"
#include "monitor/ResponseClock.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "platform/IniFile.h"
#include "ui_monitor.h"

#include <QDateTime>
#include <QDir>
#include <QMenu>

namespace {

const QColor markText(0x00, 0xE0, 0xE0);
const QColor markBack(0x00, 0x00, 0x00);
const QColor runText(0xFF, 0xFF, 0xFF);

constexpr int defaultGapMs = 20;

} // namespace

void TfrmMonitor::setCapturePrompt(FilePrompt prompt) {
    m_capturePrompt = std::move(prompt);
}

void TfrmMonitor::SetUpSessionTools() {
    m_capture = new CaptureSession(this);
    m_response = new ResponseClock(this);
    m_capturePrompt = [this](QWidget* owner) { return askCaptureFile(owner, m_programFolder->path()); };

    popSession = new QMenu(this);
    popSession->setObjectName(QStringLiteral("popSession"));
    popSession->setToolTipsVisible(true);
    mnCapture = popSession->addAction(tr("파일로 기록(&C)..."));
    mnCapture->setObjectName(QStringLiteral("mnCapture"));
    mnCapture->setCheckable(true);
    mnTimeStamps = popSession->addAction(tr("받은 시각 표시(&T)"));
    mnTimeStamps->setObjectName(QStringLiteral("mnTimeStamps"));
    mnTimeStamps->setCheckable(true);
    attachContextMenu(ui->labCaption, popSession);

    const IniFile ini = Ini();
    mnTimeStamps->setChecked(ini.readInteger(IniSection(), "Time stamps", 0) != 0);
    m_timeStampGapMs = std::max(0, ini.readInteger(IniSection(), "Time stamp gap", defaultGapMs));

    ErrorHandler::connect(mnCapture, &QAction::triggered, this, &TfrmMonitor::mnCaptureClick);
    ErrorHandler::connect(mnTimeStamps, &QAction::triggered, this, &TfrmMonitor::mnTimeStampsClick);
    connect(m_capture, &CaptureSession::runningChanged, this, [this](bool running) {
        mnCapture->setChecked(running);
        mnCapture->setToolTip(QDir::toNativeSeparators(m_capture->path()));
    });
    for (Transmitter* transmitter : {m_serialTx, m_socketTx})
        ErrorHandler::connect(
            transmitter, &Transmitter::written, this,
            [this, transmitter](const QByteArray& bytes) { Sent(transmitter->link(), bytes); });
    for (Link* port : {static_cast<Link*>(portCom), static_cast<Link*>(portSock)}) {
        // A new connection (or the same device opened again) answers nothing sent before it.
        ErrorHandler::connect(port, &Link::openChanged, m_response,
                              [this, port] { m_response->forget(port); });
    }
    ErrorHandler::connect(portSock, &TcpLink::peerAttached, m_response,
                          [this] { m_response->forget(portSock); });
    ErrorHandler::connect(m_response, &ResponseClock::expired, this, [this] { ui->Label1->setToolTip({}); });
}

void TfrmMonitor::mnCaptureClick() {
    if (m_capture->isRunning()) {
        m_capture->stop();
        return;
    }
    mnCapture->setChecked(false);
    if (const std::optional<QString> path = m_capturePrompt(this))
        m_capture->start(*path);
}

void TfrmMonitor::mnTimeStampsClick() {
    WriteSetting("Time stamps", mnTimeStamps->isChecked() ? 1 : 0);
}

void TfrmMonitor::Received(const RxBlock& received) {
    const QByteArray& block = received.bytes;
    const std::optional<double> response = m_response->received(received.link);
    if (response)
        ui->Label1->setToolTip(tr("응답 시간 %1 ms").arg(*response, 0, 'f', 3));
    const bool quietBefore = !m_lastTraffic.isValid() || m_lastTraffic.elapsed() >= m_timeStampGapMs;
    m_lastTraffic.start();
    if (quietBefore && ui->chkTrMonitor->isChecked())
        WriteTimeMark(response);
    ShowReceived(block);
    // Last, so a capture that fails cannot keep the views from the block.
    m_capture->received(block, response);
}

void TfrmMonitor::Sent(const Link* port, const QByteArray& bytes) {
    m_lastTraffic.start();
    m_response->sent(port);
    m_capture->sent(bytes);
}

void TfrmMonitor::WriteTimeMark(std::optional<double> responseMs) {
    if (!mnTimeStamps->isChecked())
        return;
    QString mark = QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    if (responseMs)
        mark += QStringLiteral(" +%1 ms").arg(*responseMs, 0, 'f', 3);
    TksCrtPanel* view = ui->crtTR;
    const QColor back = view->ColorBack();
    if (view->CursorX() > 0)
        view->NewLines(1);
    view->setColorText(markText);
    view->setColorBack(markBack);
    view->Write(QByteArray('[' + mark.toLatin1() + "] "));
    view->setColorText(runText);
    view->setColorBack(back);
}

void TfrmMonitor::MarkEcho() {
    WriteTimeMark(std::nullopt);
}
