#pragma once

#include <QFont>
#include <QImage>
#include <QRgb>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

// The picture of each character cell the console shows, drawn once per character and colour pair
// (the glyph on its opaque background, one text call as the console draws it) and then copied.
// Painting a screen of text this way costs a copy of its pixels instead of a glyph rendering per
// character. The store is bounded: when full it starts afresh.
class CrtCellPictures {
public:
    // The console's font, measured at dpi, and its cell metrics in the console's own pixels; the
    // pictures are drawn at scale device pixels to one of those, so a dense screen shows glyphs
    // drawn for it. Forgets every picture.
    void reset(const QFont& font, int dpi, int charWidth, int textHeight, int ascent, qreal scale = 1);

    // The first pixel line of a character's picture in the given colours, in device pixels:
    // textHeight() lines of stride() pixels, a cell wide, two cells for a double-byte character.
    [[nodiscard]] const QRgb* picture(char16_t ch, bool wide, QRgb text, QRgb back);
    [[nodiscard]] int stride() const { return m_stride; }
    [[nodiscard]] int textHeight() const { return m_textHeight; }
    [[nodiscard]] qreal scale() const { return m_scale; }

private:
    static constexpr std::size_t MaxPictures = 4096;

    struct Palette {
        QRgb text;
        QRgb back;
        std::array<const QRgb*, 128> ascii{}; // the usual characters, found without hashing
        std::unordered_map<std::uint32_t, const QRgb*> others;
    };

    [[nodiscard]] Palette& paletteOf(QRgb text, QRgb back);
    [[nodiscard]] const QRgb* draw(char16_t ch, bool wide, QRgb text, QRgb back);
    void forget();

    QFont m_font;
    int m_dotsPerMeter = 0;
    int m_charWidth = 1;
    int m_textHeight = 0;
    int m_ascent = 0;
    qreal m_scale = 1;
    int m_cellWidth = 1; // device pixels of the widest cell
    int m_stride = 2;
    std::vector<Palette> m_palettes;
    std::size_t m_lastPalette = 0;
    std::vector<QImage> m_pictures;
};
