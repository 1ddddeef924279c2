#pragma once

#include <QFont>

// The fonts the windows are laid out with, mapped to what this machine has.
namespace Fonts {

// The Korean fixed-pitch panel font ("굴림체"), else NanumGothicCoding, else any monospace font
// with Hangul; sized in pixels.
[[nodiscard]] QFont panelFont(int pixelSize = 12);

// "Arial", else its metric twin Liberation Sans; sized in pixels.
[[nodiscard]] QFont arialFont(int pixelSize, bool bold = false);

// "MS Sans Serif", else a sans-serif font; sized in pixels.
[[nodiscard]] QFont sansSerifFont(int pixelSize);

} // namespace Fonts
