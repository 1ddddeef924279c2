#pragma once

#include "controls/CrtTextModel.h"

#include <QRgb>
#include <QtGlobal>

class CrtCellPictures;
class QImage;

// Paints rows of the console's cells into its off-screen picture, as the console would have drawn
// them: the row's strip in the empty colour, each drawn cell as its character on its background
// over the font's height. Cells are copied from their pictures straight into the image's pixels.
// The image may hold more device pixels than the console has pixels (its device pixel ratio):
// each cell then covers the device pixels its own pixels do.
class CrtPainter {
public:
    CrtPainter(QImage& buffer, const CrtTextModel& model, CrtCellPictures& pictures, QRgb color);

    void paintRow(int row);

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
