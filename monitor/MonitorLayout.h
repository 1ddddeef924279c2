#pragma once

class QMenu;
class QWidget;

namespace Ui {
class TfrmMonitor;
}

// What the panel's form file cannot say about its layout. The form names, as dynamic
// properties, the pixel font of a control ("pixelFont", see PixelFonts), the colour set and image
// list of a gradient button ("colors", "images"), the popup menu of a settings label
// ("popupMenu") and the entry height of a pick list ("itemHeight"); names are resolved by object
// name among the panel's children. A name that resolves to nothing throws std::logic_error.
namespace MonitorLayout {

// Once, after setupUi and after the panel's MonitorComponents exist: fonts, pick-list entry
// heights, colour sets and images of the buttons, and the settings labels' menus on a right click.
void finish(QWidget* panel);

// The popup menu the form names for a control, or null when it names none.
[[nodiscard]] QMenu* popupMenuOf(const QWidget* control);

// Puts the view column at the panel's right edge (Monitor A) or its left edge (as laid out).
void setViewColumnRight(Ui::TfrmMonitor& ui, bool right);

} // namespace MonitorLayout
