#pragma once

#include "plots/LineParser.h"

// Comma separated values, one series per column, named by position. An empty field or a line
// shorter than the last leaves that series without a sample; fields past MaxPlotSeries are
// dropped. A field that is not a number makes the line garbage.
class CsvLineParser final : public LineParser {
public:
    explicit CsvLineParser(char separator = ',')
        : m_separator(separator) {}
    [[nodiscard]] bool parse(QByteArrayView line, PlotValues& values) override;

private:
    char m_separator;
};
