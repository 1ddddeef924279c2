#pragma once

#include "timeline/TimelineEntry.h"

#include <QObject>

class QAction;
class TimelineHub;
class ToolContext;

// One panel's share of the timeline: the caption menu's "타임라인" entry, and its blocks both ways,
// received from the bus and sent from the transmit tap, once the timeline is open.
class TimelineTool : public QObject {
    Q_OBJECT
public:
    TimelineTool(ToolContext& context, TimelineHub& hub, Timeline::Panel panel, QObject* parent = nullptr);

private:
    void add(Timeline::Direction direction, const QByteArray& bytes, qint64 monotonicUs, qint64 wallUs);

    TimelineHub& m_hub;
    Timeline::Panel m_panel;
    QAction* m_entry;
};
