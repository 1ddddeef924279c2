#pragma once

#include <QColor>
#include <QObject>
#include <array>

// Five shades, brightest to darkest, that the panels of the same owner take their frame colours
// from. A palette belongs to its owner (its Qt parent); panels only refer to it.
class TksPalette : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor ABrightestColor READ aBrightestColor WRITE setABrightestColor)
    Q_PROPERTY(QColor BBrightColor READ bBrightColor WRITE setBBrightColor)
    Q_PROPERTY(QColor CFaceColor READ cFaceColor WRITE setCFaceColor)
    Q_PROPERTY(QColor DDarkColor READ dDarkColor WRITE setDDarkColor)
    Q_PROPERTY(QColor EDarkestColor READ eDarkestColor WRITE setEDarkestColor)
    Q_PROPERTY(bool DesignMode READ designMode WRITE setDesignMode STORED false)

public:
    enum Shade { Brightest, Bright, Face, Dark, Darkest };
    Q_ENUM(Shade)

    explicit TksPalette(QObject* parent = nullptr);

    [[nodiscard]] QColor color(Shade shade) const { return m_colors[shade]; }
    // Stores the shade. In design mode a new brightest or darkest shade first re-derives the three
    // between them, and every change repaints the owner's boxes.
    void setColor(Shade shade, const QColor& color);

    [[nodiscard]] QColor aBrightestColor() const { return color(Brightest); }
    [[nodiscard]] QColor bBrightColor() const { return color(Bright); }
    [[nodiscard]] QColor cFaceColor() const { return color(Face); }
    [[nodiscard]] QColor dDarkColor() const { return color(Dark); }
    [[nodiscard]] QColor eDarkestColor() const { return color(Darkest); }
    void setABrightestColor(const QColor& color) { setColor(Brightest, color); }
    void setBBrightColor(const QColor& color) { setColor(Bright, color); }
    void setCFaceColor(const QColor& color) { setColor(Face, color); }
    void setDDarkColor(const QColor& color) { setColor(Dark, color); }
    void setEDarkestColor(const QColor& color) { setColor(Darkest, color); }

    // Set only by layout tooling while the palette is being edited; the running program never is.
    [[nodiscard]] bool designMode() const { return m_designMode; }
    void setDesignMode(bool on) { m_designMode = on; }

    // The three middle shades between `brightest` and `darkest`, each channel stepping by a fifth of
    // the difference, truncated toward zero.
    [[nodiscard]] static std::array<QColor, 3> middleShades(const QColor& brightest, const QColor& darkest);

private:
    std::array<QColor, 5> m_colors;
    bool m_designMode = false;
};
