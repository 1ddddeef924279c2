#pragma once

#include <QList>
#include <QMargins>
#include <QRect>

// Where the main window opens, worked out from rectangles alone so it is tested without screens.
// Rectangles are the window's client area (what QWidget::geometry holds); the frame margins say
// how far the window manager's frame reaches beyond it.
namespace WindowPlace {

// The client rectangle a window asking for `wanted` gets on the screens' available areas (the
// primary one first): on the screen that holds most of its frame, else on the primary one (a saved
// place on a screen that is gone), shrunk to that screen, no smaller than `minimum` unless the
// screen is, and moved until its whole frame lies on it.
[[nodiscard]] QRect place(const QRect& wanted, const QMargins& frame, const QList<QRect>& screens,
                          const QSize& minimum);

// The available area of the screen place() chooses for `wanted`; empty without screens.
[[nodiscard]] QRect screenFor(const QRect& wanted, const QMargins& frame, const QList<QRect>& screens);

// Whether a window whose frame must be at least `minimumFrame` fits only with its contents in a
// scroll area on an available area of that size.
[[nodiscard]] bool needsScrolling(const QSize& available, const QSize& minimumFrame);

} // namespace WindowPlace
