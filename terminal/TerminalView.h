#pragma once

#include "controls/CellText.h"
#include "controls/CrtCellPictures.h"
#include "controls/CrtPainter.h"
#include "controls/RepaintThrottle.h"
#include "controls/ScrollBack.h"
#include "controls/ScrollStrip.h"
#include "terminal/BellGate.h"
#include "terminal/TerminalRows.h"
#include "terminal/TerminalScreen.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>

class ConsoleFind;
class Link;
struct RxBlock;

// A 27 x 20 half-duplex terminal bound to one port: it shows what the port receives, and what the user
// types goes onto the screen and, by typed(), out on the port. Silver text on black in the panel's fixed
// font. Rows that scroll off are kept to scroll back to; the mouse selects, Ctrl+Shift+C copies, and
// Ctrl+Shift+V or the middle button sends the clipboard's text (Ctrl+C stays 0x03).
class TerminalView : public QWidget {
    Q_OBJECT
public:
    explicit TerminalView(QWidget* parent = nullptr);

    // The link the terminal shows and types to; binding another (or none) erases the screen.
    void setPort(Link* port);
    [[nodiscard]] Link* port() const;
    // A received block of any link: shown when it is the bound link's.
    void received(const RxBlock& block);

    [[nodiscard]] const TerminalScreen& screen() const { return m_screen; }

    // Blank screen and cursor home.
    void eraseAll();

    // Rows kept to scroll back to; 0 keeps none. Erases the screen.
    void setScrollback(int rows);
    [[nodiscard]] const CrtHistory& history() const { return m_rows; }
    [[nodiscard]] bool isScrolledBack() const { return !m_scroll.following(); }
    [[nodiscard]] bool hasNewBelow() const { return m_scroll.newBelow(); }
    [[nodiscard]] qint64 topRow() const { return m_scroll.top(liveTop()); }
    void scrollRows(qint64 rows);
    void followNewest();
    [[nodiscard]] const CellSpan& selection() const { return m_selection; }
    [[nodiscard]] QString selectedText() const;
    void selectAll();
    void copyText();
    // Sends the clipboard's text as typed, line ends as the Return key sends them.
    void paste();
    void openFind();
    [[nodiscard]] ConsoleFind* find() const { return m_find; }
    // Colours the text of painted rows; none by default.
    void setRowMarker(CrtRowMarker marker);
    // The cell under a point of the widget, and the centre of a shown cell.
    [[nodiscard]] CellPos cellAt(QPoint point) const;
    [[nodiscard]] QPoint cellCentre(int column, int shownRow) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

Q_SIGNALS:
    // What the user typed, while the port is open: the owner puts it in the port's transmit queue.
    void typed(const QByteArray& bytes);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void display(const QByteArray& bytes);
    void type(const QByteArray& bytes);
    [[nodiscard]] QSize cellSize() const;
    // The rows from `top` on, as many as the frame holds below the first shown screen row.
    void renderCells(QSize cellSize, qint64 top, int rows);
    [[nodiscard]] bool commandKey(const QKeyEvent& event);
    [[nodiscard]] qint64 liveTop() const { return m_screen.scrolledRows() + firstShownRow(); }
    [[nodiscard]] int shownRows() const;
    void setSelection(const CellSpan& span);
    void moved();
    void reveal(const CellSpan& span);
    void resetPictures();
    // A view lower than its rows shows those around the cursor, so that text coming in at the
    // bottom is seen.
    [[nodiscard]] int firstShownRow() const;

    TerminalScreen m_screen;
    RepaintThrottle m_throttle{this};
    BellGate m_bellGate;
    QElapsedTimer m_clock; // for the bell gate
    QPointer<Link> m_port;
    CrtCellPictures m_pictures;
    QImage m_frame;    // the cells from the first shown row down, as painted last
    QString m_preedit; // the syllable the input method is still composing
    TerminalRows m_rows{m_screen};
    ScrollBack m_scroll;
    ScrollStrip m_strip{this, [this](qint64 top) {
                            m_scroll.scrollTo(top, liveTop(), m_rows.oldestRow());
                            moved();
                        }};
    std::optional<CellPos> m_dragFrom;
    CellSpan m_selection;
    ConsoleFind* m_find = nullptr;
    CrtRowMarker m_rowMarker;
};
