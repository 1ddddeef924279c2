#include "controls/CrtPainter.h"

#include "controls/CrtCellPictures.h"

#include <QImage>
#include <algorithm>
#include <tuple>
#include <utility>

using Cell = CrtTextModel::Cell;
using Part = CrtTextModel::Part;

CrtPainter::CrtPainter(QImage& buffer, const CrtTextModel& model, CrtCellPictures& pictures, QRgb color)
    : m_buffer(buffer)
    , m_model(model)
    , m_pictures(pictures)
    , m_color(color)
    , m_scale(buffer.devicePixelRatio())
    , m_pixels(reinterpret_cast<QRgb*>(buffer.bits()))
    , m_pitch(buffer.bytesPerLine() / int(sizeof(QRgb))) {}

void CrtPainter::paintRow(int row) {
    paintCells(row, m_model.cells(row), m_model.validLines(row), {});
}

void CrtPainter::paintCells(int atRow, std::span<const Cell> cells, int validLines,
                            std::span<const Mark> marks) {
    const int rowTop = atRow * m_model.lineHeight() + CrtTextModel::OriginY;
    const int top = device(rowTop);
    const int first = std::max(0, -top);
    const int last = std::min(device(rowTop + m_model.lineHeight()) - top, m_buffer.height() - top);
    for (int line = first; line < last; ++line) {
        QRgb* pixels = m_pixels + std::ptrdiff_t(top + line) * m_pitch;
        std::fill(pixels, pixels + m_buffer.width(), m_color);
    }
    // Lines a smaller picture cut off stay empty.
    const int textLast = std::min({last, device(rowTop + validLines) - top, m_pictures.textHeight()});
    if (first >= textLast)
        return;
    const int charWidth = m_model.charWidth();
    int x = device(CrtTextModel::OriginX);
    int leftHalfWidth = x - device(CrtTextModel::OriginX - charWidth);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const int next = device(CrtTextModel::OriginX + int(c + 1) * charWidth);
        const Cell& cell = cells[c];
        if (cell.part != Part::Empty) {
            QRgb text = cell.text;
            QRgb back = cell.back;
            for (const Mark& mark : marks) {
                if (int(c) < mark.from || int(c) >= mark.to)
                    continue;
                if (mark.kind == Mark::Kind::Invert)
                    std::swap(text, back);
                else if (mark.kind == Mark::Kind::Colours)
                    std::tie(text, back) = std::pair(mark.text, mark.back);
                else
                    text = mark.text;
            }
            const bool wide = cell.part != Part::Whole;
            const QRgb* picture = m_pictures.picture(cell.ch, wide, text, back);
            // A right half shows the right half of its character's picture, whatever is left of it.
            if (cell.part == Part::RightHalf)
                picture += leftHalfWidth;
            copyCell(picture, x, next - x, top, first, textLast);
        }
        leftHalfWidth = next - x;
        x = next;
    }
}

void CrtPainter::copyCell(const QRgb* picture, int x, int cellWidth, int top, int first, int last) {
    const int width = std::min(cellWidth, m_buffer.width() - x);
    if (width <= 0)
        return;
    const int stride = m_pictures.stride();
    // A cell line is a few pixels: a plain loop beats a library call on it.
    for (int line = first; line < last; ++line) {
        QRgb* pixels = m_pixels + std::ptrdiff_t(top + line) * m_pitch + x;
        const QRgb* from = picture + std::ptrdiff_t(line) * stride;
        for (int pixel = 0; pixel < width; ++pixel)
            pixels[pixel] = from[pixel];
    }
}
