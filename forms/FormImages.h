#pragma once

#include <QIcon>
#include <QString>

// The pictures of the windows, by the image lists that hold them. Every picture is a 16×16
// (button images) or 32×32 (window icons) SVG under the resource prefix ":/images/".
namespace FormImages {

// The panel's button images (ImgsMenu), index 0 to 4: send, send after refresh, auto-send,
// modem commands, clear.
inline constexpr int MenuImageCount = 5;
// The main window's tool-bar images (img16), index 0 to 2: ASCII table, home page, About.
inline constexpr int ToolImageCount = 3;

// The resource path of an image-list entry; empty for an index the list does not hold.
[[nodiscard]] QString menuImagePath(int index);
[[nodiscard]] QString toolImagePath(int index);
// The picture of an image-list entry; a null icon for an index the list does not hold.
[[nodiscard]] QIcon menuImage(int index);
[[nodiscard]] QIcon toolImage(int index);

inline const QString MainWindowIcon = QStringLiteral(":/images/kestrum.svg");
inline const QString AsciiWindowIcon = QStringLiteral(":/images/ascii-window.svg");
inline const QString AboutWindowIcon = QStringLiteral(":/images/about-window.svg");
inline const QString IpAddressWindowIcon = QStringLiteral(":/images/ipaddress.svg");

} // namespace FormImages
