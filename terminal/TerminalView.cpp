#include "terminal/TerminalView.h"

#include "links/PortComponent.h"
#include "platform/CodePage949.h"
#include "platform/ErrorHandler.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <utility>

namespace {

const QColor TextColour(0xC0, 0xC0, 0xC0);
const QColor BackColour(Qt::black);
constexpr int CursorHeight = 2;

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

void TerminalView::setPort(PortComponent* port) {
    if (port == m_port)
        return;
    if (m_port)
        disconnect(m_port, nullptr, this, nullptr);
    m_port = port;
    if (port)
        ErrorHandler::connect(port, &PortComponent::bytesArrived, this, &TerminalView::display);
    eraseAll();
}

PortComponent* TerminalView::port() const {
    return m_port;
}

void TerminalView::eraseAll() {
    m_screen.eraseAll();
    update();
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
    renderCells(cellSize, firstRow);
    QPainter painter(this);
    painter.fillRect(rect(), BackColour);
    painter.drawImage(0, 0, m_frame);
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
void TerminalView::renderCells(QSize cellSize, int firstRow) {
    // The frame has the screen's device pixels, so a dense screen shows glyphs drawn for it.
    const qreal scale = devicePixelRatioF();
    if (scale != m_pictures.scale())
        resetPictures();
    const QSize frameSize = devicePixels(QRect(0, 0, TerminalScreen::Columns * cellSize.width(),
                                               (TerminalScreen::Rows - firstRow) * cellSize.height()),
                                         scale)
                                .size();
    if (m_frame.size() != frameSize || m_frame.devicePixelRatio() != scale) {
        m_frame = QImage(frameSize, QImage::Format_RGB32);
        m_frame.setDevicePixelRatio(scale);
    }
    auto* const frame = reinterpret_cast<QRgb*>(m_frame.bits());
    const std::ptrdiff_t pitch = m_frame.bytesPerLine() / std::ptrdiff_t(sizeof(QRgb));
    for (int row = firstRow; row < TerminalScreen::Rows; ++row) {
        for (int column = 0; column < TerminalScreen::Columns; ++column) {
            const TerminalScreen::Cell& cell = m_screen.cell(row, column);
            if (cell.width == TerminalScreen::Width::WideRight)
                continue;
            const bool wide = cell.width == TerminalScreen::Width::WideLeft;
            const CellColours colours = coloursOf(cell.attributes);
            const QRgb* picture = m_pictures.picture(m_screen.characterAt(row, column), wide,
                                                     colours.text.rgb(), colours.back.rgb());
            QRect area = devicePixels(cellRect(cellSize, row - firstRow, column, wide ? 2 : 1), scale);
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
    const QByteArray bytes = bytesForKey(*event);
    if (bytes.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    type(bytes);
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
    if (m_bellGate.ring(m_screen.bellCount(), m_clock.elapsed()))
        QApplication::beep();
    m_throttle.request();
}

void TerminalView::type(const QByteArray& bytes) {
    // Half duplex: what is typed is shown here as well as sent. Without an open port it is only shown.
    display(bytes);
    // A key is an edge where the user starts work: a refused write is shown here.
    if (m_port && m_port->isOpen())
        ErrorHandler::guard([&] { m_port->putString(bytes); });
}

int TerminalView::firstShownRow() const {
    const int shownRows = std::max(1, height() / cellSize().height());
    return std::clamp(m_screen.cursorRow() - shownRows + 1, 0, std::max(0, TerminalScreen::Rows - shownRows));
}

QSize TerminalView::cellSize() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QLatin1Char('0')), metrics.height()};
}
