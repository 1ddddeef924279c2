#pragma once

#include "plots/PlotValues.h"

// Reads the values of one received line (without its line end). A line it cannot read as a
// sample is garbage: parse returns false, and the values it added are to be ignored.
class LineParser {
public:
    virtual ~LineParser() = default;
    [[nodiscard]] virtual bool parse(QByteArrayView line, PlotValues& values) = 0;
};

// The names of series that have no name of their own, by position: "1" … "16".
[[nodiscard]] QByteArrayView positionName(int position);
