#pragma once

#include <QElapsedTimer>
#include <QTimer>

class QWidget;

// Asks a widget for repaints at most once per interval: text that arrives a little at a time is
// shown at once, while a flood is painted at the screen's pace instead of once per read.
class RepaintThrottle {
public:
    static constexpr int defaultIntervalMs = 20;

    explicit RepaintThrottle(QWidget* widget, int intervalMs = defaultIntervalMs);

    void request();

private:
    void repaintNow();

    QWidget* m_widget;
    int m_intervalMs;
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
};
