#include "plots/LineAssembler.h"

void LineAssembler::keep(QByteArrayView piece) {
    if (m_overlong)
        return;
    if (m_pending.size() + piece.size() > MaxLineBytes) {
        m_overlong = true;
        m_pending.clear();
        return;
    }
    m_pending += piece;
}

void LineAssembler::clear() {
    m_pending.clear();
    m_overlong = false;
    m_overlongLines = 0;
}
