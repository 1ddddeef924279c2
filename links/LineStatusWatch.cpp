#include "links/LineStatusWatch.h"

LineStatusWatch::LineStatusWatch(QObject* parent)
    : QObject(parent) {
    m_check.setSingleShot(true);
    connect(&m_check, &QTimer::timeout, this, &LineStatusWatch::checkDue);
    connect(&m_watch, &ModemLineWatch::changed, this, &LineStatusWatch::check);
    connect(&m_watch, &ModemLineWatch::unsupported, this, &LineStatusWatch::pollLines);
}

void LineStatusWatch::start(const SerialLineControl& lines) {
    stop();
    const std::optional<Link::ModemLines> present = lines.modemLines();
    const std::optional<SerialLineControl::EventCounts> counts = lines.eventCounts();
    if (!present && !counts)
        return;
    m_lines = &lines;
    m_lastLines = present.value_or(Link::ModemLines{});
    m_lastCounts = counts.value_or(SerialLineControl::EventCounts{});
    m_check.start(QuietCheckMs);
    if (present)
        m_watch.start(lines);
}

void LineStatusWatch::stop() {
    m_watch.stop();
    m_check.stop();
    m_lines = nullptr;
    m_polling = false;
    m_dataCheckDue = false;
}

void LineStatusWatch::noteData() {
    if (!m_lines || m_polling || m_dataCheckDue)
        return;
    m_dataCheckDue = true;
    m_check.start(DataCheckMs);
}

void LineStatusWatch::pollLines() {
    m_polling = true;
    m_dataCheckDue = false;
    m_check.start(LinePollMs);
}

void LineStatusWatch::checkDue() {
    m_dataCheckDue = false;
    m_check.start(m_polling ? LinePollMs : QuietCheckMs);
    check();
}

void LineStatusWatch::check() {
    if (!m_lines)
        return;
    // Everything is read before anything is told: a receiver may close the port.
    const Link::ModemLines lines = m_lines->modemLines().value_or(Link::ModemLines{});
    const std::optional<SerialLineControl::EventCounts> counts = m_lines->eventCounts();
    const bool linesMoved = lines != m_lastLines;
    const bool lineErrors = counts && counts->lineErrors != m_lastCounts.lineErrors;
    const bool breaks = counts && counts->breaks != m_lastCounts.breaks;
    m_lastLines = lines;
    if (counts)
        m_lastCounts = *counts;

    if (linesMoved)
        Q_EMIT modemLinesChanged(lines);
    if (lineErrors)
        Q_EMIT lineError();
    if (breaks)
        Q_EMIT breakDetected();
}
