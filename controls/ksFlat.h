#pragma once

#include "controls/ksCBox.h"

// A title strip: flat fill in Color, silver lines on the chosen sides, then the caption.
class TksFlat : public TksCBox {
    Q_OBJECT
    Q_PROPERTY(TFillColor FillColor READ fillColor WRITE setFillColor)

public:
    // Names the palette shades; kept with the layout, the painting fills with Color.
    enum TFillColor { fcBrightest, fcBright, fcFace, fcDark, fcDarkest };
    Q_ENUM(TFillColor)

    explicit TksFlat(QWidget* parent = nullptr);

    [[nodiscard]] TFillColor fillColor() const { return m_fillColor; }
    void setFillColor(TFillColor fillColor);

protected:
    void paintPanel(QPainter& painter) override;

private:
    TFillColor m_fillColor = fcBrightest;
};
