#pragma once

#include "controls/BevelPanel.h"

#include <array>

// A panel with four separately coloured border lines on its outermost pixels; a side whose colour
// is invalid (none) is not drawn. It has no outer bevel.
class TksColorPanel : public BevelPanel {
    Q_OBJECT
    Q_PROPERTY(int BorderThick READ borderThick WRITE setBorderThick)
    Q_PROPERTY(QColor clrLeft READ clrLeft WRITE setClrLeft)
    Q_PROPERTY(QColor clrTop READ clrTop WRITE setClrTop)
    Q_PROPERTY(QColor clrRight READ clrRight WRITE setClrRight)
    Q_PROPERTY(QColor clrBottom READ clrBottom WRITE setClrBottom)

public:
    enum Side { Left, Top, Right, Bottom };
    Q_ENUM(Side)

    explicit TksColorPanel(QWidget* parent = nullptr);

    // The border lines' pen width.
    [[nodiscard]] int borderThick() const { return m_borderThick; }
    void setBorderThick(int thick);

    [[nodiscard]] QColor sideColor(Side side) const { return m_sides[side]; }
    void setSideColor(Side side, const QColor& color);
    [[nodiscard]] QColor clrLeft() const { return sideColor(Left); }
    [[nodiscard]] QColor clrTop() const { return sideColor(Top); }
    [[nodiscard]] QColor clrRight() const { return sideColor(Right); }
    [[nodiscard]] QColor clrBottom() const { return sideColor(Bottom); }
    void setClrLeft(const QColor& color) { setSideColor(Left, color); }
    void setClrTop(const QColor& color) { setSideColor(Top, color); }
    void setClrRight(const QColor& color) { setSideColor(Right, color); }
    void setClrBottom(const QColor& color) { setSideColor(Bottom, color); }

protected:
    void paintPanel(QPainter& painter) override;

private:
    int m_borderThick = 1;
    std::array<QColor, 4> m_sides{QColor(Qt::black), QColor(Qt::black), QColor(Qt::black), QColor(Qt::black)};
};
