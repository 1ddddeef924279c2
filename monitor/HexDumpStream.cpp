#include "HexDumpStream.h"

HexDumpStream::HexDumpStream(qsizetype capacity)
    : m_capacity(capacity) {}

void HexDumpStream::appendLine(const QByteArray& line) {
    m_buffer.append(line);
    if (size() > m_capacity)
        dropOldestLines();
}

void HexDumpStream::clear() {
    m_buffer.clear();
    m_head = 0;
    m_droppedLines = 0;
}

void HexDumpStream::dropOldestLines() {
    while (size() > m_capacity) {
        const qsizetype end = m_buffer.indexOf('\n', m_head);
        if (end < 0)
            break;
        m_head = end + 1;
        ++m_droppedLines;
    }
    // Move the kept lines to the front only now and then, so dropping costs O(1) per byte.
    if (m_head > m_capacity / 2 || m_head == m_buffer.size()) {
        m_buffer.remove(0, m_head);
        m_head = 0;
    }
}
