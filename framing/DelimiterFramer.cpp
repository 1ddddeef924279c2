#include "framing/DelimiterFramer.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Where to look again for a delimiter of `size` bytes: its head may have been the tail of what
// was seen before.
qsizetype searchFrom(qsizetype seen, qsizetype size) {
    return std::max<qsizetype>(0, seen - (size - 1));
}

} // namespace

DelimiterFramer::DelimiterFramer(QByteArray start, QByteArray end)
    : m_start(std::move(start))
    , m_end(std::move(end)) {
    if (m_end.isEmpty())
        throw std::invalid_argument("a delimiter framing needs an end delimiter");
}

FrameEnd DelimiterFramer::findEnd(QByteArrayView pending, qsizetype seen) const {
    qsizetype bodyFrom = 0;
    if (!m_start.isEmpty()) {
        if (!pending.startsWith(m_start)) {
            const qsizetype start = pending.indexOf(m_start, searchFrom(seen, m_start.size()));
            if (start > 0)
                return {start, FrameFlag::Unframed};
            return {};
        }
        bodyFrom = m_start.size();
    }
    const qsizetype end = pending.indexOf(m_end, std::max(bodyFrom, searchFrom(seen, m_end.size())));
    if (end < 0)
        return {};
    return {end + m_end.size(), {}};
}
