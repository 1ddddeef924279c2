#pragma once

#include "plots/LineParser.h"

// "label:value" pairs as the Arduino serial plotter reads them: pairs apart by commas, tabs or
// blanks, a label may hold blanks ("room temp:21.5 humidity:40"), and a value without a label is
// named by its position. Each label names a series. A value that is not a number makes the line
// garbage.
class PairLineParser final : public LineParser {
public:
    [[nodiscard]] bool parse(QByteArrayView line, PlotValues& values) override;
};
