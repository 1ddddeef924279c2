#pragma once

#include "links/Link.h"

#include <QByteArray>
#include <QObject>

// What a link has pushed since the last take, for a test that reads it as one stream.
class ReceivedBytes {
public:
    explicit ReceivedBytes(const Link& link)
        : m_connection(QObject::connect(&link, &Link::received, [this](const RxBlock& block) {
            m_bytes += block.bytes;
            ++m_blocks;
        })) {}
    ~ReceivedBytes() { QObject::disconnect(m_connection); }
    ReceivedBytes(const ReceivedBytes&) = delete;
    ReceivedBytes& operator=(const ReceivedBytes&) = delete;

    [[nodiscard]] qsizetype size() const { return m_bytes.size(); }
    [[nodiscard]] int blocks() const { return m_blocks; }
    [[nodiscard]] QByteArray take() { return std::exchange(m_bytes, {}); }

private:
    QByteArray m_bytes;
    int m_blocks = 0;
    QMetaObject::Connection m_connection;
};
