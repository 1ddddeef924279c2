/*
 * Walks the bytes once: each next() call resumes at m_next and takes either a whole printable
 * stretch or up to 64 other bytes.
 */
#include "views/TextRunSplitter.h"

#include "codec/ByteClass.h"
#include "views/HexText.h"

TextRunSplitter::TextRunSplitter(QByteArrayView bytes, bool secondDigitFirst)
    : m_next(reinterpret_cast<const unsigned char*>(bytes.data()))
    , m_end(m_next + bytes.size())
    , m_skipDigits(secondDigitFirst ? 1 : 0) {}

std::optional<TextRunSplitter::Run> TextRunSplitter::next() {
    if (m_next == m_end)
        return std::nullopt;
    if (isPrintable(*m_next)) {
        const unsigned char* const start = m_next;
        while (m_next != m_end && isPrintable(*m_next))
            ++m_next;
        return Run{QByteArrayView(start, m_next - start), false};
    }
    char* digitsEnd = m_digits.data();
    // The cap keeps the digits inside m_digits: 100 marked bytes in a row come out as runs of 64
    // and 36.
    for (qsizetype taken = 0; m_next != m_end && !isPrintable(*m_next) && taken < markedRunBytes; ++taken)
        digitsEnd = HexText::putDigits(digitsEnd, *m_next++);
    // With the skip set, bytes 01 02 give "102"; it is then cleared so later marked runs keep both
    // digits.
    const char* const digits = m_digits.data() + m_skipDigits;
    m_skipDigits = 0;
    return Run{QByteArrayView(digits, digitsEnd - digits), true};
}
