#pragma once

#include <QByteArrayView>
#include <QString>

// Appends to a decoder's line without the temporaries of QString::arg and QString::number: a
// decoder writes a line for every frame, at line speed.
class LineText {
public:
    explicit LineText(qsizetype reserve = 96) { m_line.reserve(reserve); }

    LineText& text(QLatin1StringView latin1) {
        m_line.append(latin1);
        return *this;
    }
    LineText& text(QStringView text) {
        m_line.append(text);
        return *this;
    }
    LineText& decimal(qint64 value);
    // Upper-case, at least `digits` digits.
    LineText& hex(quint64 value, int digits);
    // Bytes as upper-case pairs apart by blanks: "CD 6B 05".
    LineText& hexBytes(QByteArrayView bytes);
    // Milliseconds with three decimals, from µs.
    LineText& milliseconds(qint64 us);

    [[nodiscard]] QString take() { return std::move(m_line); }

private:
    QString m_line;
};
