#pragma once

#include "CrtTextModel.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

class QImage;

// Paints rows of the console's cells into its off-screen picture: each row's strip in the empty
// colour, then its cells' backgrounds and characters where the console would have drawn them.
class CrtPainter {
public:
    CrtPainter(QImage& buffer, const CrtTextModel& model, const QFont& font, const QColor& color);

    void paintRow(int row);

private:
    void paintBackgrounds(std::span<const CrtTextModel::Cell> cells, int top);
    void paintCharacters(std::span<const CrtTextModel::Cell> cells, int top);
    // One character at x, clipped to the cell at clipX when only a half of it shows.
    void paintPart(char16_t ch, QRgb text, int x, int top, int clipX);

    QPainter m_painter;
    const CrtTextModel& m_model;
    QFontMetrics m_metrics;
    QColor m_color;
};
