#include "session/ReceiveBus.h"

#include <QObject>
#include <algorithm>
#include <exception>

ReceiveBus::~ReceiveBus() {
    for (const std::vector<Entry>* entries : {&m_sinks, &m_added})
        for (const Entry& entry : *entries)
            QObject::disconnect(entry.ownerGone);
}

int ReceiveBus::add(RxStage stage, Sink sink) {
    Entry entry{stage, ++m_lastId, std::move(sink), {}};
    if (m_delivering > 0)
        m_added.push_back(std::move(entry));
    else
        insert(std::move(entry));
    return m_lastId;
}

int ReceiveBus::add(RxStage stage, const QObject* owner, Sink sink) {
    const int id = add(stage, std::move(sink));
    const QMetaObject::Connection gone =
        QObject::connect(owner, &QObject::destroyed, [this, id] { remove(id); });
    for (std::vector<Entry>* entries : {&m_sinks, &m_added})
        for (Entry& entry : *entries)
            if (entry.id == id)
                entry.ownerGone = gone;
    return id;
}

void ReceiveBus::insert(Entry entry) {
    const auto after = std::upper_bound(m_sinks.begin(), m_sinks.end(), entry.stage,
                                        [](RxStage stage, const Entry& e) { return stage < e.stage; });
    m_sinks.insert(after, std::move(entry));
}

void ReceiveBus::remove(int id) {
    const auto matches = [id](const Entry& e) { return e.id == id; };
    if (const auto added = std::find_if(m_added.begin(), m_added.end(), matches); added != m_added.end()) {
        QObject::disconnect(added->ownerGone);
        m_added.erase(added);
        return;
    }
    const auto entry = std::find_if(m_sinks.begin(), m_sinks.end(), matches);
    if (entry == m_sinks.end())
        return;
    QObject::disconnect(entry->ownerGone);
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
