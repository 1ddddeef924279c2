#pragma once

#include <QtGlobal>

// Where a console shows its rows: following what arrives, or held at a row the user scrolled back
// to. Rows are numbered as CrtHistory numbers them; the live top is the row at the top while
// following. A held view stays at its row while rows arrive, until that row is no longer kept.
class ScrollBack {
public:
    [[nodiscard]] bool following() const { return !m_held; }
    // Data arrived while held.
    [[nodiscard]] bool newBelow() const { return m_held && m_newBelow; }
    // The row shown at the top.
    [[nodiscard]] qint64 top(qint64 liveTop) const { return m_held ? m_top : liveTop; }

    // Moves by rows (positive: back, negative: towards the newest); reaching the live top follows.
    void scrollBy(qint64 rows, qint64 liveTop, qint64 oldest);
    // Shows this row at the top; the live top or beyond follows.
    void scrollTo(qint64 top, qint64 liveTop, qint64 oldest);
    void follow();
    void arrived() { m_newBelow = m_held; }
    // Keeps a held row within what is kept; follows when the live top is not after it (a clear).
    void settle(qint64 liveTop, qint64 oldest);

private:
    bool m_held = false;
    bool m_newBelow = false;
    qint64 m_top = 0;
};
