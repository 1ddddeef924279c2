// Session tools: capture to a file, time stamps in view A and the far end's response time. They
// live in the context menu of view A and of the panel's caption, and in keys of the panel's section.

#include "addons/capture/CaptureTool.h"
#include "addons/framing/FramingTool.h"
#include "addons/plot/PlotTool.h"
#include "links/Link.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "monitor/CaptureFileDialog.h"
#include "monitor/ContextMenu.h"
#include "monitor/FramingDialog.h"
#include "monitor/MonitorToolContext.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "platform/IniFile.h"
#include "session/ResponseClock.h"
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
    m_captureTool->setPrompt([this, prompt = std::move(prompt)] { return prompt(this); });
}

const CaptureSession& TfrmMonitor::capture() const {
    return m_captureTool->capture();
}

void TfrmMonitor::SetUpSessionTools() {
    popSession = new QMenu(this);
    popSession->setObjectName(QStringLiteral("popSession"));
    popSession->setToolTipsVisible(true);
    m_toolContext =
        std::make_unique<MonitorToolContext>(*m_session, m_programFolder->iniFileName(), IniSection(),
                                             MonitorToolContext::Menus{popSession, new QMenu(this)},
                                             [this](const QString& event) { LogActivity(event); });
    m_captureTool = new CaptureTool(*m_toolContext, {}, this);
    m_framingTool = new FramingTool(
        *m_toolContext, {[this] { return LineFormat(); }, [this] { return ProtocolSlots(); }},
        [this](const FramingSettings& settings) { return askFramingSettings(this, settings); }, this);
    auto* plot = new PlotTool(*m_toolContext, PanelName(), this);
    connect(m_framingTool, &FramingTool::framed, plot, [plot](const Frame& frame) {
        if (frame.direction == Direction::Rx)
            plot->addFrame(frame.bytes, frame.monotonicUs);
    });
    setCapturePrompt([this](QWidget* owner) { return askCaptureFile(owner, m_programFolder->path()); });
    mnTimeStamps = popSession->addAction(tr("받은 시각 표시(&T)"));
    mnTimeStamps->setObjectName(QStringLiteral("mnTimeStamps"));
    mnTimeStamps->setCheckable(true);
    attachContextMenu(ui->labCaption, popSession);
    extendEditorMenu(ui->memModify, m_toolContext->menu(ToolMenu::Editor));

    const IniFile ini = Ini();
    mnTimeStamps->setChecked(ini.readInteger(IniSection(), "Time stamps", 0) != 0);
    m_timeStampGapMs = std::max(0, ini.readInteger(IniSection(), "Time stamp gap", defaultGapMs));

    ErrorHandler::connect(mnTimeStamps, &QAction::triggered, this, &TfrmMonitor::mnTimeStampsClick);
    ErrorHandler::connect(m_session, &PanelSession::written, this, [this] { Sent(); });
    ErrorHandler::connect(&m_session->responseClock(), &ResponseClock::expired, this,
                          [this] { ui->Label1->setToolTip({}); });
    ReceiveBus& bus = m_session->bus();
    bus.add(RxStage::TimeMarks, [this](const RxBlock& block) { MarkReceived(block); });
}

std::optional<CharacterFormat> TfrmMonitor::LineFormat() const {
    if (ActivePort() != portCom)
        return std::nullopt;
    const SerialLink::LineSettings& line = portCom->line();
    const double stopBits = setsTwoStopBits(line.stopBits, line.dataBits) ? 2.0
                            : line.stopBits == StopBitCode::OneAndHalf    ? 1.5
                                                                          : 1.0;
    return CharacterFormat{line.baud, line.dataBits, line.parity != SerialLink::pNone, stopBits};
}

void TfrmMonitor::mnTimeStampsClick() {
    WriteSetting("Time stamps", mnTimeStamps->isChecked() ? 1 : 0);
}

void TfrmMonitor::MarkReceived(const RxBlock& block) {
    const std::optional<double> response = m_session->response();
    if (response)
        ui->Label1->setToolTip(tr("응답 시간 %1 ms").arg(*response, 0, 'f', 3));
    // The gap is between reads, so blocks a link hands on together keep their own marks.
    const bool quietBefore =
        !m_lastTrafficUs || block.time.monotonicUs - *m_lastTrafficUs >= m_timeStampGapMs * 1000LL;
    m_lastTrafficUs = block.time.monotonicUs;
    if (quietBefore && ui->chkTrMonitor->isChecked())
        WriteTimeMark(response, block.time);
}

void TfrmMonitor::Sent() {
    m_lastTrafficUs = ReadTime::now().monotonicUs;
}

void TfrmMonitor::WriteTimeMark(std::optional<double> responseMs, const ReadTime& time) {
    if (!mnTimeStamps->isChecked())
        return;
    QString mark =
        QDateTime::fromMSecsSinceEpoch(time.wallUs / 1000).time().toString(QStringLiteral("HH:mm:ss.zzz"));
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
    WriteTimeMark(std::nullopt, ReadTime::now());
}
