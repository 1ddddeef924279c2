#include "CrtPainter.h"

#include <QImage>
#include <QString>

using Cell = CrtTextModel::Cell;
using Part = CrtTextModel::Part;

namespace {

// Printable ASCII fills exactly one cell in the console font, so a run of it is drawn as one string.
[[nodiscard]] bool isPrintableAscii(const Cell& cell) {
    return cell.part == Part::Whole && cell.ch >= 0x20 && cell.ch < 0x7F;
}

[[nodiscard]] int cellX(std::size_t column, int charWidth) {
    return CrtTextModel::OriginX + int(column) * charWidth;
}

} // namespace

CrtPainter::CrtPainter(QImage& buffer, const CrtTextModel& model, const QFont& font, const QColor& color)
    : m_painter(&buffer)
    , m_model(model)
    , m_metrics(font, &buffer)
    , m_color(color) {
    m_painter.setFont(font);
}

void CrtPainter::paintRow(int row) {
    const int top = row * m_model.lineHeight() + CrtTextModel::OriginY;
    const QRect strip(0, top, m_model.width(), m_model.lineHeight());
    m_painter.setClipRect(strip);
    m_painter.fillRect(strip, m_color);
    const auto cells = m_model.cells(row);
    if (cells.empty())
        return;
    m_painter.setClipRect(QRect(0, top, m_model.width(), m_model.validLines(row)));
    paintBackgrounds(cells, top);
    paintCharacters(cells, top);
}

// The opaque background of drawn text covers the font's height; the rest of the row keeps the
// empty colour.
void CrtPainter::paintBackgrounds(std::span<const Cell> cells, int top) {
    const int charWidth = m_model.charWidth();
    for (std::size_t c = 0; c < cells.size();) {
        if (cells[c].part == Part::Empty) {
            ++c;
            continue;
        }
        std::size_t end = c + 1;
        while (end < cells.size() && cells[end].part != Part::Empty && cells[end].back == cells[c].back)
            ++end;
        m_painter.fillRect(cellX(c, charWidth), top, int(end - c) * charWidth, m_metrics.height(),
                           QColor::fromRgb(cells[c].back));
        c = end;
    }
}

// Characters other than printable ASCII are placed cell by cell, so the grid holds even where a
// fallback font's widths differ. Control characters show only their background.
void CrtPainter::paintCharacters(std::span<const Cell> cells, int top) {
    const int charWidth = m_model.charWidth();
    const int baseline = top + m_metrics.ascent();
    QString run;
    std::size_t runStart = 0;
    QRgb runColor = 0;
    const auto flush = [&] {
        if (run.isEmpty())
            return;
        m_painter.setPen(QColor::fromRgb(runColor));
        m_painter.drawText(QPoint(cellX(runStart, charWidth), baseline), run);
        run.clear();
    };

    for (std::size_t c = 0; c < cells.size(); ++c) {
        const Cell& cell = cells[c];
        if (isPrintableAscii(cell)) {
            if (!run.isEmpty() && cell.text != runColor)
                flush();
            if (run.isEmpty()) {
                runStart = c;
                runColor = cell.text;
            }
            run.append(QChar(cell.ch));
            continue;
        }
        flush();
        const int x = cellX(c, charWidth);
        if (cell.part == Part::LeftHalf) {
            const bool whole = c + 1 < cells.size() && cells[c + 1].part == Part::RightHalf &&
                               cells[c + 1].ch == cell.ch && cells[c + 1].text == cell.text;
            if (whole) {
                m_painter.setPen(QColor::fromRgb(cell.text));
                m_painter.drawText(QPoint(x, baseline), QString(QChar(cell.ch)));
                ++c;
            } else {
                paintPart(cell.ch, cell.text, x, top, x);
            }
        } else if (cell.part == Part::RightHalf) {
            paintPart(cell.ch, cell.text, x - charWidth, top, x);
        }
    }
    flush();
}

void CrtPainter::paintPart(char16_t ch, QRgb text, int x, int top, int clipX) {
    m_painter.save();
    m_painter.setClipRect(QRect(clipX, top, m_model.charWidth(), m_model.lineHeight()), Qt::IntersectClip);
    m_painter.setPen(QColor::fromRgb(text));
    m_painter.drawText(QPoint(x, top + m_metrics.ascent()), QString(QChar(ch)));
    m_painter.restore();
}
