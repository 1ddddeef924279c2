#include "plots/PairLineParser.h"

#include "plots/PlotNumber.h"

namespace {

bool isSeparator(char c) {
    return c == ',' || c == '\t' || c == ' ' || c == ';';
}

qsizetype separatorAt(QByteArrayView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isSeparator(text[i]))
            return i;
    }
    return -1;
}

} // namespace

bool PairLineParser::parse(QByteArrayView line, PlotValues& values) {
    int position = 0;
    for (;;) {
        line = trimmedBlanks(line);
        while (!line.isEmpty() && isSeparator(line.front()))
            line = trimmedBlanks(line.sliced(1));
        if (line.isEmpty())
            break;
        // A value token never holds a separator; a label runs up to its colon, blanks and all,
        // but not over a comma or tab, which only part pairs.
        const qsizetype colon = line.indexOf(':');
        const qsizetype pairEnd = [&] {
            for (qsizetype i = 0; i < line.size(); ++i) {
                if (line[i] == ',' || line[i] == '\t' || line[i] == ';')
                    return i;
            }
            return line.size();
        }();
        QByteArrayView name;
        QByteArrayView rest = line;
        if (colon >= 0 && colon < pairEnd) {
            name = trimmedBlanks(line.first(colon));
            rest = line.sliced(colon + 1);
            while (!rest.isEmpty() && (rest.front() == ' '))
                rest = rest.sliced(1);
        }
        const qsizetype valueEnd = separatorAt(rest);
        const QByteArrayView token = valueEnd < 0 ? rest : rest.first(valueEnd);
        const std::optional<double> value = parsePlotNumber(token);
        if (!value || (name.isEmpty() && colon >= 0 && colon < pairEnd))
            return false;
        if (name.isEmpty())
            name = position < MaxPlotSeries ? positionName(position) : QByteArrayView();
        if (!name.isEmpty())
            values.append({name, *value});
        ++position;
        line = valueEnd < 0 ? QByteArrayView() : rest.sliced(valueEnd);
    }
    return !values.isEmpty();
}
