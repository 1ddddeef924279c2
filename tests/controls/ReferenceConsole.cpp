#include "ReferenceConsole.h"

#include "platform/CodePage949.h"

#include <QPainter>

ReferenceConsole::ReferenceConsole(QSize size, const QFont& font, int manyCol, int manyRow, bool scrolls,
                                   qreal scale)
    : m_buffer((QSizeF(size) * scale).toSize(), QImage::Format_RGB32)
    , m_font(font)
    , m_metrics(font)
    , m_charWidth(m_metrics.averageCharWidth())
    , m_lineHeight(m_metrics.height() + m_metrics.leading() + 2)
    , m_manyCol(manyCol)
    , m_manyRow(manyRow)
    , m_scrolls(scrolls) {
    m_buffer.setDevicePixelRatio(scale);
    m_buffer.fill(m_color);
}

void ReferenceConsole::Write(const QByteArray& text) {
    if (text.isEmpty())
        return;
    if (m_scrolls) {
        while (m_cursorY >= m_manyRow)
            scrollUp();
    }
    QByteArray rest = text;
    while (!rest.isEmpty()) {
        if (m_cursorX >= m_manyCol) {
            m_cursorX = 0;
            moveToRow(m_cursorY + 1);
        }
        qsizetype n = m_manyCol - m_cursorX;
        if (rest.size() < n) {
            n = rest.size();
        } else {
            int high = 0;
            for (qsizetype i = 0; i < n; ++i)
                high += uchar(rest[i]) > 128;
            if (high % 2 == 1)
                ++n;
        }
        const qsizetype p = rest.indexOf('\r') + 1;
        if (p > 0 && p <= n) {
            draw(rest.left(p - 1));
            rest.remove(0, p);
            m_cursorX = 0;
            moveToRow(m_cursorY + 1);
        } else {
            draw(rest.left(n));
            rest.remove(0, n);
            m_cursorX += int(n);
        }
    }
}

void ReferenceConsole::WriteLn(const QByteArray& text) {
    Write(text);
    m_cursorX = 0;
    moveToRow(m_cursorY + 1);
}

void ReferenceConsole::moveToRow(int value) {
    m_cursorY = value;
    if (!m_scrolls)
        return;
    if (m_cursorY == m_manyRow)
        scrollUp();
    else if (m_cursorY < 0)
        m_cursorY = 0;
}

void ReferenceConsole::scrollUp() {
    const qreal scale = m_buffer.devicePixelRatio();
    const int height = m_buffer.height();
    const int line = qRound(m_lineHeight * scale);
    QImage below = m_buffer.copy(0, line, m_buffer.width(), height - line);
    below.setDevicePixelRatio(scale);
    QPainter painter(&m_buffer);
    painter.drawImage(0, 0, below);
    painter.fillRect(QRectF(0, (height - line) / scale, m_buffer.width() / scale, line / scale), m_color);
    painter.end();
    moveToRow(m_cursorY - 1);
}

void ReferenceConsole::draw(const QByteArray& segment) {
    if (segment.isEmpty())
        return;
    const QString text = CodePage949::toUnicode(segment);
    const QPoint origin(m_cursorX * m_charWidth + 3, m_cursorY * m_lineHeight + 4);
    QPainter painter(&m_buffer);
    painter.setFont(m_font);
    painter.fillRect(QRect(origin, QSize(m_metrics.horizontalAdvance(text), m_metrics.height())), m_back);
    painter.setPen(m_text);
    painter.drawText(origin + QPoint(0, m_metrics.ascent()), text);
}
