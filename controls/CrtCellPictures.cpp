#include "controls/CrtCellPictures.h"

#include <QPainter>
#include <QString>
#include <QtMath>

namespace {

// Blanks and control characters show only their background.
[[nodiscard]] bool showsInk(char16_t ch) {
    return ch > 0x20 && ch != 0x7F;
}

} // namespace

void CrtCellPictures::reset(const QFont& font, int dpi, int charWidth, int textHeight, int ascent,
                            qreal scale) {
    constexpr double InchesPerMeter = 1 / 0.0254;
    m_font = font;
    m_dotsPerMeter = qRound(dpi * InchesPerMeter);
    m_charWidth = charWidth;
    m_ascent = ascent;
    m_scale = scale;
    m_cellWidth = qCeil(charWidth * scale);
    m_textHeight = qCeil(textHeight * scale);
    m_stride = 2 * m_cellWidth;
    forget();
}

const QRgb* CrtCellPictures::picture(char16_t ch, bool wide, QRgb text, QRgb back) {
    const bool ascii = !wide && ch < 128;
    const std::uint32_t key = ch | (wide ? 0x10000U : 0U);
    Palette& palette = paletteOf(text, back);
    if (ascii && palette.ascii[ch])
        return palette.ascii[ch];
    if (!ascii) {
        const auto found = palette.others.find(key);
        if (found != palette.others.end())
            return found->second;
    }
    const QRgb* pixels = draw(ch, wide, text, back);
    // Drawing may have started the store afresh, palettes included.
    Palette& owner = paletteOf(text, back);
    if (ascii)
        owner.ascii[ch] = pixels;
    else
        owner.others.emplace(key, pixels);
    return pixels;
}

CrtCellPictures::Palette& CrtCellPictures::paletteOf(QRgb text, QRgb back) {
    if (m_lastPalette < m_palettes.size()) {
        Palette& last = m_palettes[m_lastPalette];
        if (last.text == text && last.back == back)
            return last;
    }
    for (std::size_t i = 0; i < m_palettes.size(); ++i) {
        if (m_palettes[i].text == text && m_palettes[i].back == back) {
            m_lastPalette = i;
            return m_palettes[i];
        }
    }
    m_lastPalette = m_palettes.size();
    return m_palettes.emplace_back(Palette{text, back, {}, {}});
}

// Drawn as the console draws a segment: the background over the font's height, the character
// from the cell's left edge on its baseline.
const QRgb* CrtCellPictures::draw(char16_t ch, bool wide, QRgb text, QRgb back) {
    if (m_pictures.size() >= MaxPictures)
        forget();
    // The pixels stay where they are when the list grows: images share their data.
    QImage& picture = m_pictures.emplace_back(m_stride, m_textHeight, QImage::Format_RGB32);
    picture.setDotsPerMeterX(m_dotsPerMeter);
    picture.setDotsPerMeterY(m_dotsPerMeter);
    picture.setDevicePixelRatio(m_scale);
    picture.fill(back);
    if (showsInk(ch)) {
        QPainter painter(&picture);
        painter.setClipRect(QRectF(0, 0, (wide ? m_stride : m_cellWidth) / m_scale, m_textHeight / m_scale));
        painter.setFont(m_font);
        painter.setPen(QColor::fromRgb(text));
        painter.drawText(QPoint(0, m_ascent), QString(QChar(ch)));
    }
    return reinterpret_cast<const QRgb*>(picture.constBits());
}

void CrtCellPictures::forget() {
    m_palettes.clear();
    m_lastPalette = 0;
    m_pictures.clear();
}
