#pragma once

#include "controls/CrtTextModel.h"

#include <QRgb>
#include <QtGlobal>
#include <functional>
#include <span>
#include <vector>

class CrtCellPictures;
class QImage;

// Paints rows of the console's cells into its off-screen picture, as the console would have drawn
// them: the row's strip in the empty colour, each drawn cell as its character on its background
// over the font's height. Cells are copied from their pictures straight into the image's pixels.
// The image may hold more device pixels than the console has pixels (its device pixel ratio):
// each cell then covers the device pixels its own pixels do.
class CrtPainter {
public:
    // Cells from..to (not included) of a row drawn in other colours: a selection shows inverted, a
    // match in its own colours, a highlight in its text colour on the cell's background.
    struct Mark {
        enum class Kind : quint8 { Invert, Colours, TextColour };
        int from = 0;
        int to = 0;
        Kind kind = Kind::Colours;
        QRgb text = 0;
        QRgb back = 0;
    };

    CrtPainter(QImage& buffer, const CrtTextModel& model, CrtCellPictures& pictures, QRgb color);

    void paintRow(int row);
    // Cells at a row of the picture: any row of the text, with `validLines` of it drawn.
    void paintCells(int atRow, std::span<const CrtTextModel::Cell> cells, int validLines,
                    std::span<const Mark> marks);

private:
    // The device pixel where a pixel of the console's begins.
    [[nodiscard]] int device(int pixel) const { return m_scale == 1 ? pixel : qRound(pixel * m_scale); }
    // A cell's picture (or half of it) at x, width pixels, lines first to last of the row at top.
    void copyCell(const QRgb* picture, int x, int width, int top, int first, int last);

    QImage& m_buffer;
    const CrtTextModel& m_model;
    CrtCellPictures& m_pictures;
    QRgb m_color;
    qreal m_scale;
    QRgb* m_pixels;
    int m_pitch; // pixels from one line of the image to the next
};

// Colours a painted row's cells: appends marks for them.
using CrtRowMarker = std::function<void(std::span<const CrtTextModel::Cell>, std::vector<CrtPainter::Mark>&)>;
