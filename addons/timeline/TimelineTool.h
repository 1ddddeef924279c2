#pragma once

#include "framing/Frame.h"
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

    // While the panel frames what it receives and sends, its rows are the frames, not the blocks.
    void setFramed(bool framed) { m_framed = framed; }
    void addFrame(const Frame& frame, const QString& decoded);

private:
    void addBlock(Timeline::Direction direction, const QByteArray& bytes, qint64 monotonicUs, qint64 wallUs);
    void add(const TimelineEntry& entry);

    TimelineHub& m_hub;
    Timeline::Panel m_panel;
    bool m_framed = false;
    QAction* m_entry;
};
