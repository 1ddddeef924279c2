#include "plots/LineParser.h"

#include <array>

QByteArrayView positionName(int position) {
    static constexpr std::array<const char*, MaxPlotSeries> names{
        "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"};
    return names.at(static_cast<std::size_t>(position));
}
