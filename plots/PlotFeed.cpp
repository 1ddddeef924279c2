#include "plots/PlotFeed.h"

#include "plots/CsvLineParser.h"
#include "plots/PairLineParser.h"
#include "plots/RegexLineParser.h"

PlotFeed::PlotFeed(SeriesStore& store)
    : m_store(store)
    , m_parser(std::make_unique<PairLineParser>()) {}

void PlotFeed::setSource(const PlotSettings& settings) {
    m_lines.clear();
    m_parser.reset();
    m_frames.reset();
    m_sourceError.clear();
    switch (settings.source) {
    case PlotSettings::Source::Csv:
        m_parser = std::make_unique<CsvLineParser>();
        break;
    case PlotSettings::Source::Pairs:
        m_parser = std::make_unique<PairLineParser>();
        break;
    case PlotSettings::Source::Regex: {
        auto regex = std::make_unique<RegexLineParser>(settings.pattern);
        if (!regex->isValid())
            m_sourceError = regex->errorString();
        m_parser = std::move(regex);
        break;
    }
    case PlotSettings::Source::Frame:
        m_frames = std::make_unique<FrameFieldReader>(settings.fields);
        break;
    }
}

void PlotFeed::addReceived(QByteArrayView bytes, qint64 monotonicUs) {
    if (!m_parser)
        return;
    m_lines.add(bytes, [&](QByteArrayView line) {
        m_values.clear();
        if (m_parser->parse(line, m_values))
            m_store.append(monotonicUs, m_values);
        else if (!line.isEmpty())
            ++m_skipped;
    });
}

void PlotFeed::addFrame(QByteArrayView frame, qint64 monotonicUs) {
    if (!m_frames)
        return;
    m_values.clear();
    if (m_frames->read(frame, m_values))
        m_store.append(monotonicUs, m_values);
    else
        ++m_skipped;
}

void PlotFeed::clearCounts() {
    m_skipped = 0;
    m_lines.clear();
}
