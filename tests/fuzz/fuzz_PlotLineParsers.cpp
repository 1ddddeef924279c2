#include "plots/PlotFeed.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

PlotSettings sourced(PlotSettings::Source source) {
    PlotSettings settings;
    settings.source = source;
    settings.pattern = R"((?<a>[-+.\deE]+)\D+([-+.\deE]+)?)";
    settings.timeAxis = SeriesStore::TimeAxis::SampleIndex;
    settings.windowPoints = SeriesStore::MinWindowPoints;
    return settings;
}

struct Plot {
    SeriesStore store{SeriesStore::MinWindowPoints, SeriesStore::TimeAxis::SampleIndex};
    PlotFeed feed{store};

    explicit Plot(PlotSettings::Source source) { feed.setSource(sourced(source)); }
};

void requireSame(const Plot& chunked, const Plot& whole) {
    require(chunked.feed.skipped() == whole.feed.skipped());
    require(chunked.store.samples() == whole.store.samples());
    require(chunked.store.seriesCount() == whole.store.seriesCount());
    require(chunked.store.seriesCount() <= MaxPlotSeries);
    for (int i = 0; i < whole.store.seriesCount(); ++i) {
        const SeriesStore::Series& a = chunked.store.series(i);
        const SeriesStore::Series& b = whole.store.series(i);
        require(a.name == b.name && a.points.size() == b.points.size());
        for (qsizetype p = 0; p < b.points.size(); ++p) {
            require(std::isfinite(b.points.at(p).y));
            require(a.points.at(p).x == b.points.at(p).x && a.points.at(p).y == b.points.at(p).y);
        }
    }
}

} // namespace

// Received lines cut into reads anywhere read as the same samples, names and skipped lines as
// in one read, for every line source. Input: read length, then the bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const auto readSize = static_cast<qsizetype>(data[0] % 64 + 1);
    const QByteArrayView bytes(data + 1, static_cast<qsizetype>(size - 1));
    for (const PlotSettings::Source source :
         {PlotSettings::Source::Csv, PlotSettings::Source::Pairs, PlotSettings::Source::Regex}) {
        Plot chunked(source);
        for (qsizetype at = 0; at < bytes.size(); at += readSize)
            chunked.feed.addReceived(bytes.sliced(at, std::min(readSize, bytes.size() - at)), 0);
        Plot whole(source);
        whole.feed.addReceived(bytes, 0);
        requireSame(chunked, whole);
    }
    return 0;
}
