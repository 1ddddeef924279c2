#include "terminal/TerminalView.h"

#include "controls/ConsoleFind.h"
#include "controls/TextFind.h"
#include "links/Link.h"
#include "platform/CodePage949.h"
#include "platform/CodePage949Pairs.h"
#include "platform/ErrorHandler.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace {

const QColor TextColour(0xC0, 0xC0, 0xC0);
const QColor BackColour(Qt::black);
constexpr int CursorHeight = 2;
constexpr int WheelRows = 3;
// As in the text console: a selection inverted, matches black on amber, the current one on green.
const QColor MatchBack(0xFF, 0xA0, 0x00);
const QColor CurrentMatchBack(0x40, 0xE0, 0x40);

// The eight ANSI colours, normal and bright (bold); the view's own colours stand for Default.
[[nodiscard]] QColor ansiColour(TerminalScreen::Colour colour, bool bright) {
    static const std::array<QColor, 8> normal{QColor(0x00, 0x00, 0x00), QColor(0xAA, 0x00, 0x00),
                                              QColor(0x00, 0xAA, 0x00), QColor(0xAA, 0x55, 0x00),
                                              QColor(0x00, 0x00, 0xAA), QColor(0xAA, 0x00, 0xAA),
                                              QColor(0x00, 0xAA, 0xAA), QColor(0xAA, 0xAA, 0xAA)};
    static const std::array<QColor, 8> light{QColor(0x55, 0x55, 0x55), QColor(0xFF, 0x55, 0x55),
                                             QColor(0x55, 0xFF, 0x55), QColor(0xFF, 0xFF, 0x55),
                                             QColor(0x55, 0x55, 0xFF), QColor(0xFF, 0x55, 0xFF),
                                             QColor(0x55, 0xFF, 0xFF), QColor(0xFF, 0xFF, 0xFF)};
    return (bright ? light : normal)[static_cast<std::size_t>(colour)];
}

struct CellColours {
    QColor text;
    QColor back;
};

[[nodiscard]] CellColours coloursOf(const TerminalScreen::Attributes& attributes) {
    using Colour = TerminalScreen::Colour;
    CellColours colours{
        attributes.foreground == Colour::Default ? (attributes.bold ? QColor(Qt::white) : TextColour)
                                                 : ansiColour(attributes.foreground, attributes.bold),
        attributes.background == Colour::Default ? BackColour : ansiColour(attributes.background, false)};
    if (attributes.inverse)
        std::swap(colours.text, colours.back);
    return colours;
}

// span: 2 for a double-byte character.
[[nodiscard]] QRect cellRect(QSize cell, int row, int column, int span) {
    return {column * cell.width(), row * cell.height(), span * cell.width(), cell.height()};
}

// The device pixels a rectangle of the view's own pixels covers, at scale device pixels to one.
[[nodiscard]] QRect devicePixels(const QRect& area, qreal scale) {
    if (scale == 1)
        return area;
    const int left = qRound(area.left() * scale);
    const int top = qRound(area.top() * scale);
    return {left, top, qRound((area.left() + area.width()) * scale) - left,
            qRound((area.top() + area.height()) * scale) - top};
}

// Copies a cell picture (lines of stride pixels) into area of the frame, whose lines are pitch
// pixels apart.
void copyPicture(QRgb* frame, std::ptrdiff_t pitch, const QRgb* picture, int stride, const QRect& area) {
    QRgb* to = frame + area.top() * pitch + area.left();
    for (int line = 0; line < area.height(); ++line, to += pitch, picture += stride)
        std::copy(picture, picture + area.width(), to);
}

[[nodiscard]] QByteArray bytesForKey(const QKeyEvent& event) {
    // Ctrl and a letter is its control code whatever text the platform puts with it (Ctrl+C: 0x03).
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (modifiers == Qt::ControlModifier && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return QByteArray(1, char(event.key() - Qt::Key_A + 1));
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QByteArrayLiteral("\r");
    case Qt::Key_Backspace:
        return QByteArrayLiteral("\b");
    case Qt::Key_Tab:
        return QByteArrayLiteral("\t");
    case Qt::Key_Escape:
        return QByteArrayLiteral("\x1b");
    default:
        return CodePage949::fromUnicode(event.text());
    }
}

} // namespace

TerminalView::TerminalView(QWidget* parent)
    : QWidget(parent) {
    setFont(Fonts::panelFont(12));
    resetPictures();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_clock.start();
}

void TerminalView::setPort(Link* port) {
    if (port == m_port)
        return;
    m_port = port;
    eraseAll();
}

void TerminalView::received(const RxBlock& block) {
    if (block.link == m_port)
        display(block.bytes);
}

Link* TerminalView::port() const {
    return m_port;
}

void TerminalView::eraseAll() {
    m_screen.eraseAll();
    m_scroll.follow();
    m_selection = {};
    moved();
}

void TerminalView::setScrollback(int rows) {
    m_screen = TerminalScreen(rows);
    eraseAll();
}

void TerminalView::scrollRows(qint64 rows) {
    m_scroll.scrollBy(rows, liveTop(), m_rows.oldestRow());
    moved();
}

void TerminalView::followNewest() {
    m_scroll.follow();
    moved();
}

void TerminalView::moved() {
    m_strip.show(m_scroll, liveTop(), m_rows.oldestRow(), shownRows());
    update();
}

QString TerminalView::selectedText() const {
    return CellText::text(m_rows, m_selection);
}

void TerminalView::selectAll() {
    setSelection(CellText::all(m_rows));
}

void TerminalView::copyText() {
    if (!m_selection.isEmpty())
        QApplication::clipboard()->setText(selectedText());
}

void TerminalView::paste() {
    QString text = QApplication::clipboard()->text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    if (!text.isEmpty()) {
        followNewest();
        type(CodePage949::fromUnicode(text));
    }
}

void TerminalView::openFind() {
    if (!m_find) {
        m_find = new ConsoleFind(this, [this](const FindQuery& query) { return findInRows(m_rows, query); });
        connect(m_find, &ConsoleFind::changed, this, qOverload<>(&QWidget::update));
        connect(m_find, &ConsoleFind::reveal, this, &TerminalView::reveal);
    }
    m_find->open();
}

void TerminalView::setRowMarker(CrtRowMarker marker) {
    m_rowMarker = std::move(marker);
    update();
}

void TerminalView::reveal(const CellSpan& span) {
    const qint64 top = topRow();
    if (span.from.row >= top && span.from.row < top + shownRows())
        return;
    m_scroll.scrollTo(span.from.row - shownRows() / 3, liveTop(), m_rows.oldestRow());
    moved();
}

CellPos TerminalView::cellAt(QPoint point) const {
    const QSize cell = cellSize();
    return {topRow() + std::max(0, point.y()) / cell.height(),
            std::clamp(point.x() / cell.width(), 0, TerminalScreen::Columns - 1)};
}

QPoint TerminalView::cellCentre(int column, int shownRow) const {
    const QSize cell = cellSize();
    return {column * cell.width() + cell.width() / 2, shownRow * cell.height() + cell.height() / 2};
}

void TerminalView::setSelection(const CellSpan& span) {
    m_selection = span;
    update();
}

int TerminalView::shownRows() const {
    return std::clamp(height() / cellSize().height(), 1, TerminalScreen::Rows);
}

QSize TerminalView::sizeHint() const {
    const QSize cell = cellSize();
    return {cell.width() * TerminalScreen::Columns, cell.height() * TerminalScreen::Rows};
}

QVariant TerminalView::inputMethodQuery(Qt::InputMethodQuery query) const {
    // The input method places its candidate window at the cursor.
    if (query == Qt::ImCursorRectangle)
        return cellRect(cellSize(), m_screen.cursorRow() - firstShownRow(), m_screen.cursorColumn(), 1);
    return QWidget::inputMethodQuery(query);
}

bool TerminalView::event(QEvent* event) {
    // Tab is a character here, not a move to the next control (Shift+Tab still leaves).
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void TerminalView::paintEvent(QPaintEvent*) {
    const QSize cellSize = this->cellSize();
    const int firstRow = firstShownRow();
    m_scroll.settle(liveTop(), m_rows.oldestRow());
    renderCells(cellSize, topRow(), TerminalScreen::Rows - firstRow);
    QPainter painter(this);
    painter.fillRect(rect(), BackColour);
    painter.drawImage(0, 0, m_frame);
    if (!m_scroll.following()) {
        m_strip.show(m_scroll, liveTop(), m_rows.oldestRow(), shownRows());
        if (m_scroll.newBelow())
            paintNewBelowMark(painter, *this, m_strip.shownWidth());
        return;
    }
    const int ascent = QFontMetrics(font()).ascent();
    // A syllable still being composed is shown at the cursor, not yet on the screen or the port.
    const auto preeditColumns = static_cast<int>(CodePage949::fromUnicode(m_preedit).size());
    const QRect cursor = cellRect(cellSize, m_screen.cursorRow() - firstRow, m_screen.cursorColumn(),
                                  std::max(preeditColumns, 1));
    if (!m_preedit.isEmpty()) {
        painter.fillRect(cursor, BackColour);
        painter.setPen(TextColour);
        painter.drawText(cursor.left(), cursor.top() + ascent, m_preedit);
    }
    painter.fillRect(cursor.left(), cursor.bottom() - CursorHeight + 1, cursor.width(), CursorHeight,
                     TextColour);
}

// Each cell is a copy of its character's picture (drawn once per character and colours) into
// the frame, which is painted in one call: a text call per cell cost most of a flood's time.
void TerminalView::renderCells(QSize cellSize, qint64 top, int rows) {
    // The frame has the screen's device pixels, so a dense screen shows glyphs drawn for it.
    const qreal scale = devicePixelRatioF();
    if (scale != m_pictures.scale())
        resetPictures();
    const QSize frameSize =
        devicePixels(QRect(0, 0, TerminalScreen::Columns * cellSize.width(), rows * cellSize.height()), scale)
            .size();
    if (m_frame.size() != frameSize || m_frame.devicePixelRatio() != scale) {
        m_frame = QImage(frameSize, QImage::Format_RGB32);
        m_frame.setDevicePixelRatio(scale);
    }
    auto* const frame = reinterpret_cast<QRgb*>(m_frame.bits());
    const std::ptrdiff_t pitch = m_frame.bytesPerLine() / std::ptrdiff_t(sizeof(QRgb));
    const TerminalScreen::Cell blank;
    std::vector<ConsoleFind::OnRow> matches;
    std::vector<CrtPainter::Mark> marks;
    CrtRow asText;
    for (int shown = 0; shown < rows; ++shown) {
        const qint64 row = top + shown;
        const TerminalScreen::Cell* cells = m_screen.keptRow(row);
        matches.clear();
        if (m_find)
            m_find->onRow(row, matches);
        marks.clear();
        if (m_rowMarker && cells) {
            m_rows.row(row, asText);
            m_rowMarker(asText.cells, marks);
        }
        for (int column = 0; column < TerminalScreen::Columns; ++column) {
            const TerminalScreen::Cell& cell = cells ? cells[column] : blank;
            if (cell.width == TerminalScreen::Width::WideRight)
                continue;
            const bool wide = cell.width == TerminalScreen::Width::WideLeft;
            CellColours colours = coloursOf(cell.attributes);
            for (const CrtPainter::Mark& mark : marks) {
                if (column >= mark.from && column < mark.to)
                    colours.text = QColor::fromRgb(mark.text);
            }
            for (const ConsoleFind::OnRow& match : matches) {
                if (column >= match.from && column < match.to)
                    colours = {Qt::black, match.current ? CurrentMatchBack : MatchBack};
            }
            if (m_selection.contains({row, column}))
                std::swap(colours.text, colours.back);
            const QRgb* picture = m_pictures.picture(TerminalScreen::characterOf(cell), wide,
                                                     colours.text.rgb(), colours.back.rgb());
            QRect area = devicePixels(cellRect(cellSize, shown, column, wide ? 2 : 1), scale);
            area.setHeight(std::min(area.height(), m_pictures.textHeight()));
            area.setWidth(std::min(area.width(), m_pictures.stride()));
            copyPicture(frame, pitch, picture, m_pictures.stride(), area);
        }
    }
}

void TerminalView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        resetPictures();
    QWidget::changeEvent(event);
}

void TerminalView::resetPictures() {
    const QFontMetrics metrics(font());
    m_pictures.reset(font(), logicalDpiY(), cellSize().width(), metrics.height(), metrics.ascent(),
                     devicePixelRatioF());
}

void TerminalView::keyPressEvent(QKeyEvent* event) {
    if (commandKey(*event))
        return;
    const QByteArray bytes = bytesForKey(*event);
    if (bytes.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    followNewest();
    type(bytes);
}

// The keys that work the view rather than go out on the line: with Shift and Control, and those
// that send nothing.
bool TerminalView::commandKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    const bool controlShift = modifiers == (Qt::ShiftModifier | Qt::ControlModifier);
    const int page = std::max(1, shownRows() - 1);
    if (controlShift && event.key() == Qt::Key_C)
        copyText();
    else if (controlShift && event.key() == Qt::Key_V)
        paste();
    else if (controlShift && event.key() == Qt::Key_A)
        selectAll();
    else if (modifiers == Qt::ControlModifier && event.key() == Qt::Key_F)
        openFind();
    else if (event.key() == Qt::Key_F3 && m_find)
        (modifiers & Qt::ShiftModifier) ? m_find->previous() : m_find->next();
    else if (modifiers == Qt::ShiftModifier && event.key() == Qt::Key_PageUp)
        scrollRows(page);
    else if (modifiers == Qt::ShiftModifier && event.key() == Qt::Key_PageDown)
        scrollRows(-page);
    else if (event.key() == Qt::Key_End && isScrolledBack())
        followNewest();
    else
        return false;
    return true;
}

void TerminalView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        paste();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    m_dragFrom = cellAt(event->position().toPoint());
    setSelection({});
}

void TerminalView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragFrom || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    setSelection(CellText::between(m_rows, *m_dragFrom, cellAt(event->position().toPoint())));
}

void TerminalView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_dragFrom.reset();
    QWidget::mouseReleaseEvent(event);
}

void TerminalView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    m_dragFrom.reset();
    setSelection(CellText::wordAt(m_rows, cellAt(event->position().toPoint())));
}

void TerminalView::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0 || m_screen.scrollback() == 0)
        return QWidget::wheelEvent(event);
    scrollRows(qint64(notches) * WheelRows);
}

void TerminalView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isScrolledBack())
        moved();
}

void TerminalView::inputMethodEvent(QInputMethodEvent* event) {
    m_preedit = event->preeditString();
    if (!event->commitString().isEmpty())
        type(CodePage949::fromUnicode(event->commitString()));
    update();
    event->accept();
}

void TerminalView::display(const QByteArray& bytes) {
    m_screen.feed(bytes);
    m_scroll.arrived();
    if (m_bellGate.ring(m_screen.bellCount(), m_clock.elapsed()))
        QApplication::beep();
    m_throttle.request();
}

void TerminalView::type(const QByteArray& bytes) {
    // Half duplex: what is typed is shown here as well as sent. Without an open port it is only shown.
    display(bytes);
    if (m_port && m_port->isOpen())
        Q_EMIT typed(bytes);
}

int TerminalView::firstShownRow() const {
    const int shownRows = std::max(1, height() / cellSize().height());
    return std::clamp(m_screen.cursorRow() - shownRows + 1, 0, std::max(0, TerminalScreen::Rows - shownRows));
}

QSize TerminalView::cellSize() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QLatin1Char('0')), metrics.height()};
}
