#pragma once

#include "controls/BevelPanel.h"
#include "controls/ObservedRef.h"
#include "controls/ksPal.h"

// The panel family that can take its frame colours from a palette. It never clears its background
// separately (the paint step covers it), so a repaint does not flash.
class TksBox : public BevelPanel {
    Q_OBJECT
    Q_PROPERTY(TBorders Border READ border WRITE setBorder)
    Q_PROPERTY(int BorderThick READ borderThick WRITE setBorderThick)
    Q_PROPERTY(TksPalette* ColorPalette READ colorPalette WRITE setColorPalette STORED false)

public:
    enum TBorder { brLeft = 0x1, brTop = 0x2, brRight = 0x4, brBottom = 0x8 };
    Q_DECLARE_FLAGS(TBorders, TBorder)
    Q_FLAG(TBorders)

    explicit TksBox(QWidget* parent = nullptr);

    [[nodiscard]] TBorders border() const { return m_border; }
    void setBorder(TBorders border);
    // Kept for the layouts; only 1 to 6 is accepted, anything else leaves the old value.
    [[nodiscard]] int borderThick() const { return m_borderThick; }
    void setBorderThick(int thick);
    // The palette is the owner's; the box only refers to it and forgets it when it is destroyed.
    [[nodiscard]] TksPalette* colorPalette() const { return m_colorPalette.get(); }
    void setColorPalette(TksPalette* palette);

private:
    TBorders m_border;
    int m_borderThick = 1;
    ObservedRef<TksPalette> m_colorPalette;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TksBox::TBorders)
