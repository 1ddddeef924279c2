#pragma once

#include "controls/CrtCellPictures.h"
#include "controls/CrtTextModel.h"
#include "controls/RepaintThrottle.h"

#include <QByteArrayView>
#include <QColor>
#include <QImage>
#include <QWidget>

// A light output console: code page 949 text in a fixed grid of character cells, appended at a
// cursor, wrapped at the right edge, a new row at each carriage return, in colours the caller may
// change between writes. It never takes the focus and never scrolls; rows past the last one are
// drawn outside the picture (TksCrtPanel scrolls).
//
// Writes only change the text model and ask for one repaint; the picture is painted from the
// model into an off-screen image once per event-loop turn and copied to the screen in one step.
class TksCrt : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QColor ColorBack READ ColorBack WRITE setColorBack)
    Q_PROPERTY(QColor ColorText READ ColorText WRITE setColorText)
    Q_PROPERTY(int ManyCol READ ManyCol)
    Q_PROPERTY(int ManyRow READ ManyRow)
    Q_PROPERTY(int CursorY READ CursorY WRITE MoveToRow)
    Q_PROPERTY(int LineHeight READ LineHeight)
    Q_PROPERTY(int Tag READ Tag WRITE setTag)

public:
    explicit TksCrt(QWidget* parent = nullptr);

    // The colour of the empty console; a change clears it.
    [[nodiscard]] QColor Color() const { return m_color; }
    void setColor(const QColor& color);
    // Colours of the text drawn by the next writes; what is drawn already keeps its colours.
    [[nodiscard]] QColor ColorBack() const { return m_colorBack; }
    void setColorBack(const QColor& color);
    [[nodiscard]] QColor ColorText() const { return m_colorText; }
    void setColorText(const QColor& color);

    [[nodiscard]] int ManyCol() const { return m_model.manyCol(); }
    [[nodiscard]] int ManyRow() const { return m_model.manyRow(); }
    [[nodiscard]] int CursorX() const { return m_model.cursorX(); }
    [[nodiscard]] int CursorY() const { return m_model.cursorY(); }
    void MoveToRow(int value);
    [[nodiscard]] int LineHeight() const { return m_lineHeight; }
    [[nodiscard]] int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Code page 949 bytes: a double-byte character takes two columns. An empty text does nothing.
    void Write(QByteArrayView text) {
        if (text.isEmpty())
            return;
        m_model.put(text);
        scheduleRepaint();
    }
    // Write, then column 0 of the next row.
    void WriteLn(QByteArrayView text = {});
    // As count calls of WriteLn() without text, however large count is.
    void NewLines(int count);
    // Empties the console and returns the cursor to the top-left corner.
    void Clear();

Q_SIGNALS:
    void OnClick();
    void OnResize();

protected:
    TksCrt(CrtTextModel::Overflow overflow, QWidget* parent);

    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void measureFont();
    void applyFontRule();
    void applySizeRule();
    void resizeBuffer();
    void renderBuffer();
    // However many writes come in, the picture is painted once when the event loop next turns, and
    // under a flood no more often than the throttle allows.
    void scheduleRepaint() {
        if (!m_repaintPending)
            requestRepaint();
    }
    void requestRepaint();

    CrtTextModel m_model;
    CrtCellPictures m_pictures;
    int CharWidth = 1;
    int m_lineHeight = 1;
    // The console's picture, always as large as the control.
    QImage Buffer;
    QColor m_color = Qt::black;
    QColor m_colorBack = Qt::black;
    QColor m_colorText = QColor(0xC0, 0xC0, 0xC0);
    int m_tag = 0;
    bool m_repaintPending = false;
    bool m_pressed = false;
    RepaintThrottle m_throttle{this};
};
