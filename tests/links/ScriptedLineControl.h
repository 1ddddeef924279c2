#pragma once

#include "links/SerialLineControl.h"

#include <QElapsedTimer>
#include <QList>
#include <memory>

// Line wires a test sets and reads by hand, in place of the status lines, break and counters a
// pseudo-terminal lacks. The state is shared, so the test keeps it after the component has taken
// the wires over.
class ScriptedLineControl : public SerialLineControl {
public:
    struct State {
        std::optional<PortComponent::ModemLines> lines = PortComponent::ModemLines{};
        EventCounts counts;
        bool rts = true;
        bool dtr = true;
        QList<bool> breakRequests;
        QList<qint64> breakTimesMs; // since clock started, one per request
        QElapsedTimer clock;
    };

    explicit ScriptedLineControl(std::shared_ptr<State> state)
        : m_state(std::move(state)) {
        m_state->clock.start();
    }

    [[nodiscard]] std::optional<PortComponent::ModemLines> modemLines() const override {
        return m_state->lines;
    }
    [[nodiscard]] std::optional<EventCounts> eventCounts() const override { return m_state->counts; }
    void setRts(bool high) override { m_state->rts = high; }
    void setDtr(bool high) override { m_state->dtr = high; }
    void setBreak(bool on) override {
        m_state->breakRequests.append(on);
        m_state->breakTimesMs.append(m_state->clock.elapsed());
    }

private:
    std::shared_ptr<State> m_state;
};
