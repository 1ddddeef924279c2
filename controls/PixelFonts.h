#pragma once

#include <QFont>
#include <QStringView>

class QWidget;

// Forms name their fonts in pixels, which a form file cannot hold, through the dynamic property
// "pixelFont": a family key ("panel" for the Korean fixed-pitch font, "arial", "sans"), the
// character height in pixels and an optional "bold", as in "arial 11 bold".
namespace PixelFonts {

// The font a description names; the application's font for one it cannot read.
[[nodiscard]] QFont fromDescription(QStringView description);

// Gives the root and every descendant widget that carries a description its font.
void apply(QWidget* root);

} // namespace PixelFonts
