#pragma once

#include "controls/ScrollBack.h"

#include <QObject>
#include <functional>

class QPainter;
class QScrollBar;
class QWidget;

// The strip at a console's right edge that shows, and moves, where a held view stands among the
// rows kept; it shows only while the view is held. Made when first needed.
class ScrollStrip : public QObject {
    Q_OBJECT
public:
    // `moved` gets the row the user moved the strip to, for the view's top.
    ScrollStrip(QWidget* view, std::function<void(qint64 top)> moved);

    void show(const ScrollBack& scroll, qint64 liveTop, qint64 oldest, int page);
    // Its width while it shows, else 0.
    [[nodiscard]] int shownWidth() const;

private:
    QWidget* m_view;
    std::function<void(qint64)> m_moved;
    QScrollBar* m_bar = nullptr;
    qint64 m_oldest = 0;
};

// The mark at a held view's foot that more has arrived below, left of `rightInset` pixels.
void paintNewBelowMark(QPainter& painter, const QWidget& view, int rightInset);
