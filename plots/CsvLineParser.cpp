#include "plots/CsvLineParser.h"

#include "plots/PlotNumber.h"

bool CsvLineParser::parse(QByteArrayView line, PlotValues& values) {
    if (trimmedBlanks(line).isEmpty())
        return false;
    int position = 0;
    for (;;) {
        const qsizetype end = line.indexOf(m_separator);
        const QByteArrayView field = trimmedBlanks(end < 0 ? line : line.first(end));
        if (!field.isEmpty() && position < MaxPlotSeries) {
            const std::optional<double> value = parsePlotNumber(field);
            if (!value)
                return false;
            values.append({positionName(position), *value});
        }
        ++position;
        if (end < 0)
            break;
        line = line.sliced(end + 1);
    }
    return !values.isEmpty();
}
