#include "controls/TailKeepingSplitter.h"

TailKeepingSplitter::TailKeepingSplitter(QWidget* parent)
    : QSplitter(parent) {
    connect(this, &QSplitter::splitterMoved, this, [this] {
        if (count() > 1)
            m_tailSize = sizes().constLast();
    });
}

void TailKeepingSplitter::setTailSize(int size) {
    m_tailSize = size;
    keepTail();
}

void TailKeepingSplitter::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    keepTail();
}

void TailKeepingSplitter::keepTail() {
    if (count() < 2)
        return;
    QList<int> panes = sizes();
    int total = 0;
    for (int size : panes)
        total += size;
    if (total <= 0)
        return;
    int others = 0;
    for (qsizetype i = 1; i + 1 < panes.size(); ++i)
        others += panes[i];
    panes.first() = total - others - m_tailSize;
    panes.last() = m_tailSize;
    setSizes(panes);
}
