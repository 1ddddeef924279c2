#include "links/Link.h"

void Link::setState(State state, const QString& reason) {
    const bool wasOpen = m_state == State::Open;
    if (state == m_state && reason == m_stateReason)
        return;
    m_state = state;
    m_stateReason = reason;
    Q_EMIT stateChanged(state);
    if (wasOpen != (state == State::Open))
        Q_EMIT openChanged(state == State::Open);
}
