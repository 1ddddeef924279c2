#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>

// The console's drawing done the plain way, straight onto a picture: each segment as one text
// call with an opaque background, a scroll as a copy of the picture one row up. Tests compare the
// consoles' screens with it.
class ReferenceConsole {
public:
    // A picture of scale device pixels to each of the console's pixels, as on a dense screen.
    ReferenceConsole(QSize size, const QFont& font, int manyCol, int manyRow, bool scrolls, qreal scale = 1);

    void setColorText(const QColor& color) { m_text = color; }
    void setColorBack(const QColor& color) { m_back = color; }
    void Write(const QByteArray& text);
    void WriteLn(const QByteArray& text);
    void MoveToRow(int value) { moveToRow(value); }

    [[nodiscard]] const QImage& picture() const { return m_buffer; }
    [[nodiscard]] int cursorY() const { return m_cursorY; }

private:
    void moveToRow(int value);
    void scrollUp();
    void draw(const QByteArray& segment);

    QImage m_buffer;
    QFont m_font;
    QFontMetrics m_metrics;
    int m_charWidth;
    int m_lineHeight;
    int m_manyCol;
    int m_manyRow;
    bool m_scrolls;
    int m_cursorX = 0;
    int m_cursorY = 0;
    QColor m_color = Qt::black;
    QColor m_text = QColor(0xC0, 0xC0, 0xC0);
    QColor m_back = Qt::black;
};
