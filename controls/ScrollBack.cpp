#include "controls/ScrollBack.h"

#include <algorithm>

void ScrollBack::scrollBy(qint64 rows, qint64 liveTop, qint64 oldest) {
    scrollTo(top(liveTop) - rows, liveTop, oldest);
}

void ScrollBack::scrollTo(qint64 top, qint64 liveTop, qint64 oldest) {
    if (top >= liveTop) {
        follow();
        return;
    }
    if (!m_held)
        m_newBelow = false;
    m_held = true;
    m_top = std::max(top, std::min(oldest, liveTop));
}

void ScrollBack::follow() {
    m_held = false;
    m_newBelow = false;
}

void ScrollBack::settle(qint64 liveTop, qint64 oldest) {
    if (!m_held)
        return;
    if (m_top >= liveTop)
        follow();
    else
        m_top = std::max(m_top, std::min(oldest, liveTop));
}
