#include "framing/LengthFramer.h"

#include <stdexcept>

LengthFramer::LengthFramer(LengthField field)
    : m_field(field) {
    if (m_field.size != 1 && m_field.size != 2 && m_field.size != 4)
        throw std::invalid_argument("a length field has 1, 2 or 4 bytes");
    if (m_field.offset < 0)
        throw std::invalid_argument("a length field cannot start before its frame");
}

FrameEnd LengthFramer::findEnd(QByteArrayView pending, qsizetype) const {
    const qsizetype fieldEnd = m_field.offset + m_field.size;
    if (pending.size() < fieldEnd)
        return {};
    quint64 value = 0;
    for (int i = 0; i < m_field.size; ++i) {
        const int at = m_field.bigEndian ? i : m_field.size - 1 - i;
        value = value << 8 | static_cast<unsigned char>(pending[m_field.offset + at]);
    }
    // In 64 bits a 4-byte count plus any extra and offset cannot overflow.
    const qint64 base = m_field.counts == LengthField::Counts::Payload ? qint64(fieldEnd) : 0;
    const qint64 length = base + qint64(value) + qint64(m_field.extra);
    if (length < fieldEnd)
        return {fieldEnd, FrameFlag::BadLength};
    if (length > pending.size())
        return {};
    return {qsizetype(length), {}};
}
