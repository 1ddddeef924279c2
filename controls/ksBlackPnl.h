#pragma once

#include "controls/ksBox.h"

// A black face in a two-pixel sunken frame whose shades come from the palette, or fixed greys
// without one. Children lie inside BorderWidth plus the one-pixel bevel, which is never painted.
class TksBlackPanel : public TksBox {
    Q_OBJECT

public:
    explicit TksBlackPanel(QWidget* parent = nullptr);

protected:
    void paintPanel(QPainter& painter) override;
};
