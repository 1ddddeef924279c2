#include "session/ReceiveBus.h"

#include <algorithm>
#include <exception>

int ReceiveBus::add(RxStage stage, Sink sink) {
    Entry entry{stage, ++m_lastId, std::move(sink)};
    if (m_delivering > 0)
        m_added.push_back(std::move(entry));
    else
        insert(std::move(entry));
    return m_lastId;
}

void ReceiveBus::insert(Entry entry) {
    const auto after = std::upper_bound(m_sinks.begin(), m_sinks.end(), entry.stage,
                                        [](RxStage stage, const Entry& e) { return stage < e.stage; });
    m_sinks.insert(after, std::move(entry));
}

void ReceiveBus::remove(int id) {
    std::erase_if(m_added, [id](const Entry& e) { return e.id == id; });
    const auto entry =
        std::find_if(m_sinks.begin(), m_sinks.end(), [id](const Entry& e) { return e.id == id; });
    if (entry == m_sinks.end())
        return;
    // Never destroyed while delivering: the sink may be the one running.
    if (m_delivering > 0)
        entry->removed = true;
    else
        m_sinks.erase(entry);
}

void ReceiveBus::deliver(const RxBlock& block) {
    std::exception_ptr failure;
    ++m_delivering;
    for (const Entry& entry : m_sinks) {
        if (entry.removed)
            continue;
        try {
            entry.sink(block);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (--m_delivering == 0)
        settle();
    if (failure)
        std::rethrow_exception(failure);
}

void ReceiveBus::settle() {
    std::erase_if(m_sinks, [](const Entry& e) { return e.removed; });
    for (Entry& entry : std::exchange(m_added, {}))
        insert(std::move(entry));
}
