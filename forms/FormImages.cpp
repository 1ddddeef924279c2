#include "forms/FormImages.h"

#include <array>

namespace FormImages {

namespace {

constexpr std::array<const char*, MenuImageCount> MenuImages{":/images/send.svg", ":/images/refresh-send.svg",
                                                             ":/images/auto-send.svg", ":/images/modem.svg",
                                                             ":/images/clear.svg"};
constexpr std::array<const char*, ToolImageCount> ToolImages{":/images/ascii.svg", ":/images/home.svg",
                                                             ":/images/about.svg"};

template <std::size_t N> QString pathIn(const std::array<const char*, N>& list, int index) {
    if (index < 0 || index >= static_cast<int>(N))
        return {};
    return QString::fromLatin1(list[static_cast<std::size_t>(index)]);
}

QIcon iconAt(const QString& path) {
    return path.isEmpty() ? QIcon() : QIcon(path);
}

} // namespace

QString menuImagePath(int index) {
    return pathIn(MenuImages, index);
}

QString toolImagePath(int index) {
    return pathIn(ToolImages, index);
}

QIcon menuImage(int index) {
    return iconAt(menuImagePath(index));
}

QIcon toolImage(int index) {
    return iconAt(toolImagePath(index));
}

} // namespace FormImages
