#pragma once

#include "plots/FrameFields.h"
#include "plots/SeriesStore.h"

#include <QByteArray>
#include <functional>

// A panel's plot as its INI section keeps it. Keys of their own, all starting "Plot":
//   PlotSource   csv | pairs | regex | frame    (pairs)
//   PlotPattern  the regular expression for regex
//   PlotFields   the frame fields (see parseFrameFields), for frame
//   PlotWindow   points kept per series, 500 … 1000000    (10000)
//   PlotTime     read | index: x from the read times or the sample number    (read)
//   PlotYFixed   1: the y axis stays at PlotYMin … PlotYMax; 0 fits it to what is shown    (0)
//   PlotYMin, PlotYMax   the fixed y axis    (0, 100)
// A value that cannot be read keeps the default.
struct PlotSettings {
    enum class Source { Csv, Pairs, Regex, Frame };

    Source source = Source::Pairs;
    QString pattern;
    QList<FrameField> fields;
    qsizetype windowPoints = 10'000;
    SeriesStore::TimeAxis timeAxis = SeriesStore::TimeAxis::ReadTime;
    bool yFixed = false;
    double yMin = 0;
    double yMax = 100;

    // read(key) gives the key's value, empty when the section lacks it.
    [[nodiscard]] static PlotSettings read(const std::function<QByteArray(const QByteArray& key)>& read);
    void write(const std::function<void(const QByteArray& key, const QByteArray& value)>& write) const;

    friend bool operator==(const PlotSettings&, const PlotSettings&) = default;
};
