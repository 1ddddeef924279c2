#include "views/HexLineAssembler.h"

#include <algorithm>

namespace {

constexpr qsizetype lineBytes = HexText::LineBytes;

} // namespace

HexLineAssembler::Added HexLineAssembler::add(QByteArrayView block, int viewRows) {
    const qsizetype completedLines = (m_count + block.size()) / lineBytes;
    const qsizetype hiddenLines = viewRows >= 1 ? std::max<qsizetype>(completedLines - viewRows, 0) : 0;
    // The first line drawn: the kept one, or the first after the hidden ones, from its start.
    Added added{hiddenLines == 0 ? HexViewLines(block, m_address, m_count, 0)
                                 : HexViewLines(block.sliced(hiddenLines * lineBytes - m_count),
                                                m_address + static_cast<quint32>(hiddenLines * lineBytes), 0,
                                                static_cast<int>(hiddenLines)),
                {},
                {}};

    qsizetype next = 0;
    if (m_count > 0) {
        next = std::min(lineBytes - m_count, block.size());
        std::copy_n(block.begin(), next, m_line.begin() + m_count);
        m_count += next;
        if (m_count < lineBytes)
            return added;
        m_finished = m_line;
        added.finished = {m_address, QByteArrayView(m_finished.data(), lineBytes)};
        m_address += lineBytes;
        m_count = 0;
    }
    const qsizetype wholeBytes = (block.size() - next) / lineBytes * lineBytes;
    added.whole = {m_address, block.sliced(next, wholeBytes)};
    m_address += static_cast<quint32>(wholeBytes);
    next += wholeBytes;
    m_count = block.size() - next;
    std::copy_n(block.begin() + next, m_count, m_line.begin());
    return added;
}

void HexLineAssembler::clear() {
    m_address = 0;
    m_count = 0;
}

QByteArray HexLineAssembler::HexLine() const {
    QByteArray line(HexText::AddressSize + 4 * lineBytes, Qt::Uninitialized);
    const std::array<char, HexText::AddressSize> address = HexText::address(m_address);
    std::copy(address.begin(), address.end(), line.begin());
    line.truncate(HexText::putText(line.data() + address.size(), m_line.data(), m_count) - line.data());
    return line;
}

QByteArray HexLineAssembler::unfinishedDumpLine() const {
    QByteArray line(HexText::DumpLineRoom, Qt::Uninitialized);
    line.truncate(HexText::putDumpLine(line.data(), m_address, m_line.data(), m_count) - line.data());
    return line;
}
