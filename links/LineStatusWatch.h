#pragma once

#include "links/Link.h"
#include "links/ModemLineWatch.h"
#include "links/SerialLineControl.h"

#include <QObject>
#include <QTimer>

// Follows the status side of an open serial line: the modem lines, told by a ModemLineWatch where
// the driver can wait for them and polled where it cannot, and the driver's counters of line errors
// and breaks, read when the modem lines move, soon after data arrives (a break or a bad frame
// comes with a byte) and once a second besides. A device with neither, such as a pseudo-terminal,
// is never looked at, so an idle line wakes nobody more often than once a second.
class LineStatusWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int LinePollMs = 50;     // the modem lines, where the driver cannot wait for them
    static constexpr int DataCheckMs = 100;   // the counters, after received data
    static constexpr int QuietCheckMs = 1000; // both, as a safety net while nothing else moves

    explicit LineStatusWatch(QObject* parent = nullptr);

    // Follows `lines`, which must stay until stop(), from their present state on.
    void start(const SerialLineControl& lines);
    void stop();
    // Received data: the counters are read within DataCheckMs.
    void noteData();
    // The interval of the look at the line that is due next; 0 when none is.
    [[nodiscard]] int checkIntervalMs() const { return m_check.isActive() ? m_check.interval() : 0; }

Q_SIGNALS:
    void modemLinesChanged(Link::ModemLines lines);
    void lineError();
    void breakDetected();

private:
    void pollLines();
    void checkDue();
    void check();

    const SerialLineControl* m_lines = nullptr;
    ModemLineWatch m_watch;
    QTimer m_check;
    bool m_polling = false;
    bool m_dataCheckDue = false;
    Link::ModemLines m_lastLines;
    SerialLineControl::EventCounts m_lastCounts;
};
