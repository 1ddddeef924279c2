#include "addons/capture/CaptureTool.h"

#include "addons/capture/CaptureSession.h"
#include "platform/ErrorHandler.h"
#include "session/PanelSession.h"
#include "session/ToolContext.h"

#include <QAction>
#include <QDateTime>
#include <QDir>

CaptureTool::CaptureTool(ToolContext& context, FilePrompt prompt, QObject* parent)
    : QObject(parent)
    , m_capture(new CaptureSession(this))
    , m_switch(new QAction(tr("파일로 기록(&C)..."), this))
    , m_prompt(std::move(prompt)) {
    m_switch->setObjectName(QStringLiteral("mnCapture"));
    m_switch->setCheckable(true);
    context.addMenuEntry(ToolMenu::Caption, m_switch);
    ErrorHandler::connect(m_switch, &QAction::triggered, this, &CaptureTool::switchClicked);
    connect(m_capture, &CaptureSession::runningChanged, this, [this](bool running) {
        m_switch->setChecked(running);
        m_switch->setToolTip(QDir::toNativeSeparators(m_capture->path()));
    });

    PanelSession& session = context.session();
    ErrorHandler::connect(&session, &PanelSession::written, this,
                          [this](const Link*, const QByteArray& bytes) { m_capture->sent(bytes); });
    session.bus().add(RxStage::Capture, this, [this, &session](const RxBlock& block) {
        // Every block passes here: the sender's text is made only while a capture runs.
        if (!m_capture->isRunning())
            return;
        m_capture->received(block.bytes, QDateTime::fromMSecsSinceEpoch(block.time.wallUs / 1000),
                            session.response(), block.link ? block.link->blockSource() : QString());
    });
}

CaptureTool::~CaptureTool() = default;

void CaptureTool::stop() {
    m_capture->stop();
}

void CaptureTool::addFrame(const Frame& frame, const QString& decoded) {
    QString note;
    switch (frame.check.verdict) {
    case FrameCheck::Verdict::None:
        break;
    case FrameCheck::Verdict::Good:
        note = QStringLiteral("ok");
        break;
    case FrameCheck::Verdict::Bad:
        note =
            QStringLiteral("bad, expected ") + QString::fromLatin1(frame.check.expected.toHex(' ')).toUpper();
        break;
    }
    if (frame.flags.testFlag(FrameFlag::CutAtBound))
        note += note.isEmpty() ? QStringLiteral("cut") : QStringLiteral(", cut");
    if (!decoded.isEmpty())
        note += (note.isEmpty() ? QStringLiteral("| ") : QStringLiteral(" | ")) + decoded;
    m_capture->framed(frame.direction == Direction::Rx ? CaptureFile::Direction::Received
                                                       : CaptureFile::Direction::Sent,
                      frame.bytes, QDateTime::fromMSecsSinceEpoch(frame.wallUs / 1000), note);
}

void CaptureTool::switchClicked() {
    if (m_capture->isRunning()) {
        m_capture->stop();
        return;
    }
    m_switch->setChecked(false);
    if (const std::optional<QString> path = m_prompt())
        m_capture->start(*path);
}
