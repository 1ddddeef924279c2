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
        add(Timeline::Direction::Rx, block.bytes, block.time.monotonicUs, block.time.wallUs);
    });
    ErrorHandler::connect(&session, &PanelSession::written, this,
                          [this](const Link*, const QByteArray& bytes) {
                              const ReadTime now = ReadTime::now();
                              add(Timeline::Direction::Tx, bytes, now.monotonicUs, now.wallUs);
                          });
}

void TimelineTool::add(Timeline::Direction direction, const QByteArray& bytes, qint64 monotonicUs,
                       qint64 wallUs) {
    TimelineModel* model = m_hub.model();
    if (!model)
        return;
    TimelineEntry entry;
    entry.panel = m_panel;
    entry.direction = direction;
    entry.monotonicUs = monotonicUs;
    entry.wallUs = wallUs;
    entry.bytes = bytes;
    model->add(entry);
}
