#pragma once

#include "controls/ksBox.h"

// A box that paints nothing but its caption, either centred on one line or at a fixed place.
class TksCBox : public TksBox {
    Q_OBJECT
    Q_PROPERTY(int CapX READ capX WRITE setCapX)
    Q_PROPERTY(int CapY READ capY WRITE setCapY)

public:
    explicit TksCBox(QWidget* parent = nullptr);

    // Negative CapX: the caption is centred vertically on one line and placed by Alignment.
    [[nodiscard]] int capX() const { return m_capX; }
    void setCapX(int x);
    [[nodiscard]] int capY() const { return m_capY; }
    void setCapY(int y);

protected:
    void paintPanel(QPainter& painter) override;
    void paintCaption(QPainter& painter);

private:
    int m_capX = -1;
    int m_capY = -1;
};
