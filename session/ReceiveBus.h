#pragma once

#include "links/RxBlock.h"

#include <QMetaObject>
#include <functional>
#include <vector>

class QObject;

// Who sees a received block, and in which order: this list is the one place that says so.
enum class RxStage {
    Lamps,     // the RxD light
    Clock,     // the block's response time, which the stages after it read from the session
    Terminal,  // the active link's terminal
    TimeMarks, // view A's time stamp, before the view's bytes
    Views,     // view A, view B with its dump, the grid
    Answers,   // answer rules: after the views, so an answer's echo follows what it answers
    Scripts,   // a running script's expect
    Framing,   // the receive framing, whose frames go on to the plot and the timeline
    Plots,     // a panel's plot
    Timeline,  // both panels' timeline
    Capture,   // last: a capture that fails keeps no one from the block
};

// Hands each received block of a panel's links to its sinks, stage by stage, and within a stage
// in the order the sinks were added. A new receiver is one sink and one add().
class ReceiveBus {
public:
    using Sink = std::function<void(const RxBlock& block)>;

    ReceiveBus() = default;
    ~ReceiveBus();
    ReceiveBus(const ReceiveBus&) = delete;
    ReceiveBus& operator=(const ReceiveBus&) = delete;

    // Returns the id that removes the sink again. Added from inside a sink, it sees the next block.
    int add(RxStage stage, Sink sink);
    // A sink that goes with its owner: removed when the owner is destroyed, whichever of the two
    // goes first (a tool and the session it serves).
    int add(RxStage stage, const QObject* owner, Sink sink);
    // May be called from inside a sink, even its own: the sink is not called again.
    void remove(int id);
    // A sink that raises keeps none after it from the block: the first failure is raised again
    // once every sink has had the block.
    void deliver(const RxBlock& block);

private:
    struct Entry {
        RxStage stage;
        int id;
        Sink sink;
        QMetaObject::Connection ownerGone;
        bool removed = false; // while delivering: erased once the block has gone round
    };
    void insert(Entry entry);
    void settle();

    std::vector<Entry> m_sinks; // by stage, then as added
    std::vector<Entry> m_added; // while delivering
    int m_lastId = 0;
    int m_delivering = 0;
};
