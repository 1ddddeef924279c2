#pragma once

#include "controls/CrtCellPictures.h"
#include "controls/CrtHistory.h"
#include "controls/CrtPainter.h"
#include "controls/CrtTextModel.h"
#include "controls/RepaintThrottle.h"
#include "controls/ScrollBack.h"
#include "controls/ScrollStrip.h"
#include "controls/TextFind.h"

#include <QByteArrayView>
#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class ConsoleFind;

// A light output console: code page 949 text in a fixed grid of character cells, appended at a
// cursor, wrapped at the right edge, a new row at each carriage return, in colours the caller may
// change between writes. It never takes the focus and never scrolls; rows past the last one are
// drawn outside the picture (TksCrtPanel scrolls).
//
// Writes only change the text model and ask for one repaint; the picture is painted from the
// model into an off-screen image once per event-loop turn and copied to the screen in one step.
//
// What it shows can be selected with the mouse and copied; a scrolling console also keeps rows for
// the user to scroll back to (its own, or another store's) and finds text in them.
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
    [[nodiscard]] int CellWidth() const { return CharWidth; }
    [[nodiscard]] int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Code page 949 bytes: a double-byte character takes two columns. An empty text does nothing.
    void Write(QByteArrayView text) {
        if (text.isEmpty())
            return;
        m_model.put(text);
        m_scroll.arrived();
        scheduleRepaint();
    }
    // Whether the next writes are the hex digits of bytes (copied as bytes, found by hex).
    void setWritingDigits(bool digits) { m_model.setDigits(digits); }
    // Write, then column 0 of the next row.
    void WriteLn(QByteArrayView text = {});
    // As count calls of WriteLn() without text, however large count is.
    void NewLines(int count);
    // Empties the console and returns the cursor to the top-left corner.
    void Clear();

    // Rows kept to scroll back to; 0 keeps none. Forgets those kept.
    void setScrollback(int rows);
    [[nodiscard]] int Scrollback() const { return m_model.scrollback(); }
    // Rows another store keeps for this console, or none for its own; the store outlives it.
    void setHistory(const CrtHistory* history);
    [[nodiscard]] const CrtHistory& history() const { return *m_history; }
    // How the find looks through what is kept; by default the kept rows' text.
    void setFinder(std::function<std::vector<CellSpan>(const FindQuery&)> finder);
    // Whether the view is held where the user scrolled back to, and the row at its top.
    [[nodiscard]] bool isScrolledBack() const { return !m_scroll.following(); }
    [[nodiscard]] bool hasNewBelow() const { return m_scroll.newBelow(); }
    [[nodiscard]] qint64 topRow() const { return m_scroll.top(liveTop()); }
    // Moves the view back (positive) or on; reaching the newest rows follows them again.
    void scrollRows(qint64 rows);
    void followNewest();

    [[nodiscard]] const CellSpan& selection() const { return m_selection; }
    [[nodiscard]] QString selectedText() const;
    [[nodiscard]] QString selectedBytes() const;
    void selectAll();
    // To the clipboard: the selection as text, or as the hex pairs of its bytes.
    void copyText();
    void copyBytes();
    // Opens the find bar over the view.
    void openFind();
    [[nodiscard]] ConsoleFind* find() const { return m_find; }
    // Colours a painted row's cells; none by default. Called for the rows painted only.
    using RowMarker =
        std::function<void(std::span<const CrtTextModel::Cell>, std::vector<CrtPainter::Mark>&)>;
    void setRowMarker(RowMarker marker);
    // The cell under a point of the widget.
    [[nodiscard]] CellPos cellAt(QPoint point) const;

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
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Rows are kept to move back to: its own, or another store's.
    [[nodiscard]] bool canScroll() const { return m_history != &m_ownRows || m_model.scrollback() > 0; }
    [[nodiscard]] qint64 liveTop() const { return m_history->endRow() - 1 - m_model.cursorY(); }
    [[nodiscard]] bool hasMarks() const;
    void marksOf(qint64 row, std::span<const CrtTextModel::Cell> cells,
                 std::vector<CrtPainter::Mark>& marks) const;
    void setSelection(const CellSpan& span);
    void showScrollPosition();
    void reveal(const CellSpan& span);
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

    ModelRows m_ownRows{m_model};
    const CrtHistory* m_history = &m_ownRows;
    ScrollBack m_scroll;
    bool m_wasFollowing = true;
    ScrollStrip m_strip{this, [this](qint64 top) {
                            m_scroll.scrollTo(top, liveTop(), m_history->oldestRow());
                            m_model.markAllDirty();
                            showScrollPosition();
                            scheduleRepaint();
                        }};
    std::optional<CellPos> m_dragFrom;
    bool m_dragged = false;
    CellSpan m_selection;
    ConsoleFind* m_find = nullptr;
    CrtRowMarker m_rowMarker;
};
