#include "plots/CsvExport.h"

#include "plots/PlotNumber.h"

#include <QIODevice>
#include <limits>

namespace {

// A name as one CSV field: quoted, with its quotes doubled, when it holds a separator or quote.
QByteArray csvField(const QByteArray& name) {
    if (!name.contains(',') && !name.contains('"') && !name.contains('\n') && !name.contains('\r'))
        return name;
    QByteArray quoted = name;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

} // namespace

bool writeCsv(const SeriesStore& store, QIODevice& device) {
    const int count = store.seriesCount();
    QByteArray text = store.timeAxis() == SeriesStore::TimeAxis::SampleIndex ? "sample" : "time_s";
    for (int i = 0; i < count; ++i)
        text += ',' + csvField(store.series(i).name);
    text += "\r\n";

    std::vector<qsizetype> next(static_cast<std::size_t>(count), 0);
    constexpr qsizetype flushAt = 1 << 16;
    for (;;) {
        double x = std::numeric_limits<double>::infinity();
        for (int i = 0; i < count; ++i) {
            const SeriesRing& points = store.series(i).points;
            if (next[static_cast<std::size_t>(i)] < points.size())
                x = std::min(x, points.at(next[static_cast<std::size_t>(i)]).x);
        }
        if (x == std::numeric_limits<double>::infinity())
            break;
        text += plotNumberText(x);
        for (int i = 0; i < count; ++i) {
            text += ',';
            const SeriesRing& points = store.series(i).points;
            qsizetype& at = next[static_cast<std::size_t>(i)];
            if (at < points.size() && points.at(at).x == x)
                text += plotNumberText(points.at(at++).y);
        }
        text += "\r\n";
        if (text.size() >= flushAt) {
            if (device.write(text) != text.size())
                return false;
            text.clear();
        }
    }
    return device.write(text) == text.size();
}
