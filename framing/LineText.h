#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVarLengthArray>

// Writes a decoder's line in a buffer of its own and makes the QString once: a decoder writes a
// line for every frame, at line speed, and QString's appends and QString::number cost more than
// the decoding itself.
class LineText {
public:
    LineText& text(QLatin1StringView latin1) {
        const qsizetype at = m_chars.size();
        m_chars.resize(at + latin1.size());
        char16_t* out = m_chars.data() + at;
        for (const char c : latin1)
            *out++ = char16_t(static_cast<unsigned char>(c));
        return *this;
    }
    LineText& text(QStringView text) {
        m_chars.append(text.utf16(), text.size());
        return *this;
    }
    LineText& decimal(qint64 value);
    // Upper-case, at least `digits` digits.
    LineText& hex(quint64 value, int digits);
    // Bytes as upper-case pairs apart by blanks: "CD 6B 05".
    LineText& hexBytes(QByteArrayView bytes);
    // Milliseconds with three decimals, from µs.
    LineText& milliseconds(qint64 us);

    [[nodiscard]] QString take() const {
        return QString(reinterpret_cast<const QChar*>(m_chars.data()), m_chars.size());
    }

private:
    QVarLengthArray<char16_t, 256> m_chars;
};
