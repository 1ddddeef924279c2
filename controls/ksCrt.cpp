#include "controls/ksCrt.h"

#include "controls/ConsoleFind.h"
#include "controls/CrtPainter.h"
#include "controls/ScrollStrip.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <limits>

namespace {

// Selections show inverted; matches black on amber, the current one black on green.
constexpr QRgb matchBack = 0xFFFFA000;
constexpr QRgb currentMatchBack = 0xFF40E040;
constexpr QRgb matchText = 0xFF000000;
constexpr int wheelRows = 3;

} // namespace

TksCrt::TksCrt(QWidget* parent)
    : TksCrt(CrtTextModel::Overflow::DrawBelow, parent) {}

TksCrt::TksCrt(CrtTextModel::Overflow overflow, QWidget* parent)
    : QWidget(parent)
    , m_model(overflow) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    m_model.setTextColor(m_colorText.rgb());
    m_model.setBackColor(m_colorBack.rgb());
    measureFont();
    applyFontRule();
    // Qt holds back the resize event of a hidden widget until it shows; the rule applies now.
    resize(100, 100);
    resizeBuffer();
    applySizeRule();
}

void TksCrt::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    Clear();
}

void TksCrt::setColorBack(const QColor& color) {
    m_colorBack = color;
    m_model.setBackColor(color.rgb());
}

void TksCrt::setColorText(const QColor& color) {
    m_colorText = color;
    m_model.setTextColor(color.rgb());
}

void TksCrt::MoveToRow(int value) {
    m_model.moveToRow(value);
    scheduleRepaint();
}

void TksCrt::WriteLn(QByteArrayView text) {
    Write(text);
    m_model.newLine();
    scheduleRepaint();
}

void TksCrt::NewLines(int count) {
    m_model.newLines(count);
    m_scroll.arrived();
    scheduleRepaint();
}

void TksCrt::Clear() {
    m_model.clear();
    m_selection = {};
    scheduleRepaint();
}

void TksCrt::setScrollback(int rows) {
    m_model.setScrollback(rows);
    m_scroll.follow();
    m_selection = {};
    scheduleRepaint();
}

void TksCrt::setHistory(const CrtHistory* history) {
    m_history = history ? history : &m_ownRows;
    m_scroll.follow();
    m_selection = {};
    scheduleRepaint();
}

void TksCrt::setFinder(std::function<std::vector<CellSpan>(const FindQuery&)> finder) {
    if (!m_find) {
        m_find = new ConsoleFind(this, {});
        connect(m_find, &ConsoleFind::changed, this, [this] {
            m_model.markAllDirty();
            scheduleRepaint();
        });
        connect(m_find, &ConsoleFind::reveal, this, &TksCrt::reveal);
    }
    m_find->setFinder(std::move(finder));
}

void TksCrt::scrollRows(qint64 rows) {
    if (!canScroll())
        return;
    const bool wasFollowing = m_scroll.following();
    m_scroll.scrollBy(rows, liveTop(), m_history->oldestRow());
    if (wasFollowing != m_scroll.following() || !m_scroll.following())
        m_model.markAllDirty();
    showScrollPosition();
    scheduleRepaint();
}

void TksCrt::followNewest() {
    m_scroll.follow();
    m_model.markAllDirty();
    showScrollPosition();
    scheduleRepaint();
}

QString TksCrt::selectedText() const {
    return CellText::text(*m_history, m_selection);
}

QString TksCrt::selectedBytes() const {
    return CellText::digitPairs(*m_history, m_selection);
}

void TksCrt::selectAll() {
    setSelection(CellText::all(*m_history));
}

void TksCrt::copyText() {
    if (!m_selection.isEmpty())
        QApplication::clipboard()->setText(selectedText());
}

void TksCrt::copyBytes() {
    if (!m_selection.isEmpty())
        QApplication::clipboard()->setText(selectedBytes());
}

void TksCrt::openFind() {
    if (!m_find)
        setFinder([this](const FindQuery& query) { return findInRows(*m_history, query); });
    m_find->open();
}

void TksCrt::setRowMarker(CrtRowMarker marker) {
    m_rowMarker = std::move(marker);
    m_model.markAllDirty();
    scheduleRepaint();
}

CellPos TksCrt::cellAt(QPoint point) const {
    const int column = std::max(0, (point.x() - CrtTextModel::OriginX) / CharWidth);
    const int y = point.y() - CrtTextModel::OriginY;
    const int row = y < 0 ? -1 : y / m_lineHeight;
    return {topRow() + row, column};
}

void TksCrt::setSelection(const CellSpan& span) {
    m_selection = span;
    m_model.markAllDirty();
    scheduleRepaint();
}

// The view is moved so that the span's first row shows, a third of the way down when it moves.
void TksCrt::reveal(const CellSpan& span) {
    if (!canScroll())
        return;
    const qint64 top = topRow();
    const int rows = std::max(1, ManyRow());
    if (span.from.row >= top && span.from.row < top + rows)
        return;
    m_scroll.scrollTo(span.from.row - rows / 3, liveTop(), m_history->oldestRow());
    m_model.markAllDirty();
    showScrollPosition();
    scheduleRepaint();
}

bool TksCrt::hasMarks() const {
    return !m_selection.isEmpty() || m_rowMarker || (m_find && !m_find->matches().empty());
}

void TksCrt::marksOf(qint64 row, std::span<const CrtTextModel::Cell> cells,
                     std::vector<CrtPainter::Mark>& marks) const {
    using Mark = CrtPainter::Mark;
    marks.clear();
    if (m_rowMarker)
        m_rowMarker(cells, marks);
    if (m_find) {
        std::vector<ConsoleFind::OnRow> found;
        m_find->onRow(row, found);
        for (const ConsoleFind::OnRow& match : found)
            marks.push_back({match.from, match.to, Mark::Kind::Colours, matchText,
                             match.current ? currentMatchBack : matchBack});
    }
    if (!m_selection.isEmpty() && row >= m_selection.from.row && row <= m_selection.to.row)
        marks.push_back({row == m_selection.from.row ? m_selection.from.column : 0,
                         row == m_selection.to.row ? m_selection.to.column : std::numeric_limits<int>::max(),
                         Mark::Kind::Invert});
}

void TksCrt::showScrollPosition() {
    m_strip.show(m_scroll, liveTop(), m_history->oldestRow(), ManyRow());
}

void TksCrt::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // The text and the cursor stay; the cells are laid out in the new font's metrics.
        measureFont();
        m_model.setPicture(width(), height(), CharWidth, m_lineHeight);
        applyFontRule();
        scheduleRepaint();
    }
    QWidget::changeEvent(event);
}

void TksCrt::moveEvent(QMoveEvent* event) {
    applySizeRule();
    QWidget::moveEvent(event);
}

void TksCrt::resizeEvent(QResizeEvent* event) {
    resizeBuffer();
    showScrollPosition();
    applySizeRule();
    QWidget::resizeEvent(event);
    Q_EMIT OnResize();
}

void TksCrt::paintEvent(QPaintEvent*) {
    m_repaintPending = false;
    // Moved to a screen of another density: drawn anew for its device pixels.
    if (Buffer.devicePixelRatio() != devicePixelRatioF()) {
        measureFont();
        resizeBuffer();
    }
    renderBuffer();
    QPainter painter(this);
    painter.drawImage(0, 0, Buffer);
    if (m_scroll.newBelow())
        paintNewBelowMark(painter, *this, m_strip.shownWidth());
}

void TksCrt::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_dragged = false;
    m_dragFrom = cellAt(event->position().toPoint());
}

void TksCrt::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragFrom || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    m_dragged = true;
    setSelection(CellText::between(*m_history, *m_dragFrom, cellAt(event->position().toPoint())));
}

void TksCrt::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const bool click = m_pressed && !m_dragged && rect().contains(event->position().toPoint());
    m_pressed = false;
    m_dragFrom.reset();
    if (click) {
        if (!m_selection.isEmpty())
            setSelection({});
        Q_EMIT OnClick();
    }
}

void TksCrt::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    m_pressed = false;
    m_dragged = true; // the release that follows is no click
    setSelection(CellText::wordAt(*m_history, cellAt(event->position().toPoint())));
}

void TksCrt::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0 || !canScroll())
        return QWidget::wheelEvent(event);
    scrollRows(qint64(notches) * wheelRows);
}

void TksCrt::keyPressEvent(QKeyEvent* event) {
    const int page = std::max(1, ManyRow() - 1);
    if (event->matches(QKeySequence::Copy)) {
        copyText();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::Find) && m_find) {
        openFind();
    } else if (event->key() == Qt::Key_F3 && m_find) {
        if (event->modifiers() & Qt::ShiftModifier)
            m_find->previous();
        else
            m_find->next();
    } else if (event->key() == Qt::Key_PageUp) {
        scrollRows(page);
    } else if (event->key() == Qt::Key_PageDown) {
        scrollRows(-page);
    } else if (event->key() == Qt::Key_End) {
        followNewest();
    } else if (event->key() == Qt::Key_Escape && !m_selection.isEmpty()) {
        setSelection({});
    } else {
        QWidget::keyPressEvent(event);
    }
}

void TksCrt::measureFont() {
    const QFontMetrics metrics = fontMetrics();
    CharWidth = std::max(1, metrics.averageCharWidth());
    m_lineHeight = std::max(1, metrics.height() + metrics.leading() + 2);
    m_pictures.reset(font(), logicalDpiY(), CharWidth, metrics.height(), metrics.ascent(),
                     devicePixelRatioF());
}

// The two rules differ by design: after a font change the console keeps a wider margin until its
// size or position next changes.
void TksCrt::applyFontRule() {
    m_model.setGrid((width() - 9) / CharWidth, (height() - 8) / m_lineHeight);
}

void TksCrt::applySizeRule() {
    m_model.setGrid((width() - 3) / CharWidth, (height() - 4) / m_lineHeight);
}

// The text grid is in the control's own pixels; the picture has the screen's device pixels, so a
// dense screen shows glyphs drawn for it, not scaled ones.
void TksCrt::resizeBuffer() {
    const qreal scale = devicePixelRatioF();
    Buffer = QImage((QSizeF(size()) * scale).toSize(), QImage::Format_RGB32);
    Buffer.setDevicePixelRatio(scale);
    m_model.setPicture(width(), height(), CharWidth, m_lineHeight);
}

// Only the rows written since the last paint are painted again, unless the picture moved. A view
// held back, or one with marks, paints the rows it shows from what is kept.
void TksCrt::renderBuffer() {
    if (Buffer.isNull())
        return;
    CrtPainter painter(Buffer, m_model, m_pictures, m_color.rgb());
    m_scroll.settle(liveTop(), m_history->oldestRow());
    if (m_scroll.following() != m_wasFollowing) {
        m_wasFollowing = m_scroll.following();
        m_model.markAllDirty();
        showScrollPosition();
    }
    if (m_scroll.following() && !hasMarks()) {
        for (int row = m_model.firstRow(); row <= m_model.lastRow(); ++row) {
            if (m_model.isRowDirty(row))
                painter.paintRow(row);
        }
    } else {
        const qint64 top = m_scroll.top(liveTop());
        std::vector<CrtPainter::Mark> marks;
        CrtRow row;
        for (int at = m_model.firstRow(); at <= m_model.lastRow(); ++at) {
            if (m_scroll.following()) {
                if (!m_model.isRowDirty(at))
                    continue;
                const auto cells = m_model.cells(at);
                marksOf(top + at, cells, marks);
                painter.paintCells(at, cells, m_model.validLines(at), marks);
                continue;
            }
            m_history->row(top + at, row);
            marksOf(top + at, row.cells, marks);
            painter.paintCells(at, row.cells, m_lineHeight, marks);
        }
        if (!m_scroll.following())
            showScrollPosition();
    }
    m_model.markClean();
}

void TksCrt::requestRepaint() {
    m_repaintPending = true;
    m_throttle.request();
}
