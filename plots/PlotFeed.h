#pragma once

#include "plots/FrameFields.h"
#include "plots/LineAssembler.h"
#include "plots/LineParser.h"
#include "plots/PlotSettings.h"
#include "plots/SeriesStore.h"

#include <memory>

// Received bytes or frames into a store, read as the settings' source says: lines through the
// assembler and a line parser, or frames through their fields. A line or frame that is not a
// sample is skipped and counted.
class PlotFeed {
public:
    explicit PlotFeed(SeriesStore& store);

    // A new source; a pattern that is no regular expression reads nothing, and sourceError() says
    // why. The unfinished line is dropped.
    void setSource(const PlotSettings& settings);
    [[nodiscard]] const QString& sourceError() const { return m_sourceError; }
    [[nodiscard]] bool readsFrames() const { return m_frames != nullptr; }

    // A read, with its monotonic time; lines finished by it are plotted at that time. Ignored
    // while the source reads frames.
    void addReceived(QByteArrayView bytes, qint64 monotonicUs);
    // One received frame; ignored unless the source reads frames.
    void addFrame(QByteArrayView frame, qint64 monotonicUs);

    // Lines or frames skipped so far, too long lines among them.
    [[nodiscard]] qint64 skipped() const { return m_skipped + m_lines.overlongLines(); }
    void clearCounts();

private:
    SeriesStore& m_store;
    LineAssembler m_lines;
    std::unique_ptr<LineParser> m_parser;
    std::unique_ptr<FrameFieldReader> m_frames;
    PlotValues m_values;
    QString m_sourceError;
    qint64 m_skipped = 0;
};
