// Session tools: the context they are given, and capture to a file, time stamps in view A and the
// far end's response time bound to the panel. Their entries live in the context menu of view A
// and of the panel's caption, their settings in keys of the panel's section.

#include "addons/capture/CaptureTool.h"
#include "addons/framing/FramingTool.h"
#include "addons/plot/PlotTool.h"
#include "addons/timestamps/TimeStampTool.h"
#include "links/Link.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "monitor/CaptureFileDialog.h"
#include "monitor/ContextMenu.h"
#include "monitor/FramingDialog.h"
#include "monitor/MonitorToolContext.h"
#include "monitor/monitor.h"
#include "ui_monitor.h"

#include <QMenu>

namespace {

const QColor markText(0x00, 0xE0, 0xE0);
const QColor markBack(0x00, 0x00, 0x00);
const QColor runText(0xFF, 0xFF, 0xFF);

// Starts a row of the view with the mark, in the marks' colours.
void writeTimeMark(TksCrtPanel* view, const QString& mark) {
    const QColor back = view->ColorBack();
    if (view->CursorX() > 0)
        view->NewLines(1);
    view->setColorText(markText);
    view->setColorBack(markBack);
    view->Write(mark.toLatin1());
    view->setColorText(runText);
    view->setColorBack(back);
}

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
        *m_toolContext, {[this] { return LineFormat(); }, [this] { return Send().composer().slotCodes(); }},
        [this](const FramingSettings& settings) { return askFramingSettings(this, settings); }, this);
    connect(m_framingTool, &FramingTool::framed, m_captureTool, &CaptureTool::addFrame);
    auto* plot = new PlotTool(*m_toolContext, PanelName(), this, this);
    connect(m_framingTool, &FramingTool::framed, plot, [plot](const Frame& frame) {
        if (frame.direction == Direction::Rx)
            plot->addFrame(frame.bytes, frame.monotonicUs);
    });
    setCapturePrompt([this](QWidget* owner) { return askCaptureFile(owner, m_programFolder->path()); });
    m_timeStampTool = new TimeStampTool(*m_toolContext, this);
    attachContextMenu(ui->labCaption, popSession);
    extendEditorMenu(ui->memModify, m_toolContext->menu(ToolMenu::Editor));

    connect(m_timeStampTool, &TimeStampTool::markDue, this, [this](const QString& mark) {
        if (ui->chkTrMonitor->isChecked())
            writeTimeMark(ui->crtTR, mark);
    });
    connect(m_timeStampTool, &TimeStampTool::responseTimeChanged, ui->Label1, &QWidget::setToolTip);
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
