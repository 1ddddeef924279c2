#include "addons/timeline/TimelineTool.h"

#include "addons/timeline/TimelineHub.h"
#include "platform/ErrorHandler.h"
#include "session/PanelSession.h"
#include "session/ToolContext.h"
#include "timeline/TimelineModel.h"

#include <QAction>

TimelineTool::TimelineTool(ToolContext& context, TimelineHub& hub, Timeline::Panel panel, QObject* parent)
    : QObject(parent)
    , m_hub(hub)
    , m_panel(panel)
    , m_entry(new QAction(tr("타임라인(&L)..."), this)) {
    m_entry->setObjectName(QStringLiteral("mnTimeline"));
    context.addMenuEntry(ToolMenu::Caption, m_entry);
    ErrorHandler::connect(m_entry, &QAction::triggered, &hub, &TimelineHub::open);
    PanelSession& session = context.session();
    session.bus().add(RxStage::Timeline, this, [this](const RxBlock& block) {
        addBlock(Timeline::Direction::Rx, block.bytes, block.time.monotonicUs, block.time.wallUs);
    });
    ErrorHandler::connect(&session, &PanelSession::written, this,
                          [this](const Link*, const QByteArray& bytes) {
                              const ReadTime now = ReadTime::now();
                              addBlock(Timeline::Direction::Tx, bytes, now.monotonicUs, now.wallUs);
                          });
}

void TimelineTool::addBlock(Timeline::Direction direction, const QByteArray& bytes, qint64 monotonicUs,
                            qint64 wallUs) {
    if (m_framed || !m_hub.model())
        return;
    TimelineEntry entry;
    entry.direction = direction;
    entry.monotonicUs = monotonicUs;
    entry.wallUs = wallUs;
    entry.bytes = bytes;
    add(entry);
}

void TimelineTool::addFrame(const Frame& frame, const QString& decoded) {
    TimelineEntry entry;
    entry.direction = frame.direction == Direction::Rx ? Timeline::Direction::Rx : Timeline::Direction::Tx;
    entry.monotonicUs = frame.monotonicUs;
    entry.wallUs = frame.wallUs;
    entry.bytes = frame.bytes;
    switch (frame.check.verdict) {
    case FrameCheck::Verdict::None:
        break;
    case FrameCheck::Verdict::Good:
        entry.check = Timeline::Check::Ok;
        break;
    case FrameCheck::Verdict::Bad:
        entry.check = Timeline::Check::Bad;
        break;
    }
    entry.cut = frame.flags.testFlag(FrameFlag::CutAtBound);
    entry.decode = decoded;
    add(entry);
}

void TimelineTool::add(const TimelineEntry& entry) {
    TimelineModel* model = m_hub.model();
    if (!model)
        return;
    TimelineEntry placed = entry;
    placed.panel = m_panel;
    model->add(placed);
}
