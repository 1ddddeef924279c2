#include "plots/PlotSettings.h"

#include "plots/PlotNumber.h"

#include <array>

namespace {

struct SourceName {
    PlotSettings::Source source;
    const char* name;
};

constexpr std::array<SourceName, 4> sourceNames{{{PlotSettings::Source::Csv, "csv"},
                                                 {PlotSettings::Source::Pairs, "pairs"},
                                                 {PlotSettings::Source::Regex, "regex"},
                                                 {PlotSettings::Source::Frame, "frame"}}};

} // namespace

PlotSettings PlotSettings::read(const std::function<QByteArray(const QByteArray& key)>& read) {
    PlotSettings settings;
    const QByteArray source = read("PlotSource").trimmed().toLower();
    for (const SourceName& known : sourceNames) {
        if (source == known.name)
            settings.source = known.source;
    }
    settings.pattern = QString::fromUtf8(read("PlotPattern"));
    if (const std::optional<QList<FrameField>> fields = parseFrameFields(read("PlotFields")))
        settings.fields = *fields;
    bool ok = false;
    const qlonglong window = read("PlotWindow").trimmed().toLongLong(&ok);
    if (ok)
        settings.windowPoints = static_cast<qsizetype>(
            std::clamp<qlonglong>(window, SeriesStore::MinWindowPoints, SeriesStore::MaxWindowPoints));
    if (read("PlotTime").trimmed().toLower() == "index")
        settings.timeAxis = SeriesStore::TimeAxis::SampleIndex;
    settings.yFixed = read("PlotYFixed").trimmed() == "1";
    const std::optional<double> yMin = parsePlotNumber(read("PlotYMin"));
    const std::optional<double> yMax = parsePlotNumber(read("PlotYMax"));
    if (yMin && yMax && *yMin < *yMax) {
        settings.yMin = *yMin;
        settings.yMax = *yMax;
    }
    return settings;
}

void PlotSettings::write(
    const std::function<void(const QByteArray& key, const QByteArray& value)>& write) const {
    for (const SourceName& known : sourceNames) {
        if (source == known.source)
            write("PlotSource", known.name);
    }
    write("PlotPattern", pattern.toUtf8());
    write("PlotFields", frameFieldsText(fields));
    write("PlotWindow", QByteArray::number(windowPoints));
    write("PlotTime", timeAxis == SeriesStore::TimeAxis::SampleIndex ? "index" : "read");
    write("PlotYFixed", yFixed ? "1" : "0");
    write("PlotYMin", plotNumberText(yMin));
    write("PlotYMax", plotNumberText(yMax));
}
