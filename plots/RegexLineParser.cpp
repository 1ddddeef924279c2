#include "plots/RegexLineParser.h"

#include "plots/PlotNumber.h"

RegexLineParser::RegexLineParser(const QString& pattern)
    : m_expression(pattern) {
    if (!m_expression.isValid())
        return;
    m_expression.optimize();
    const QStringList groupNames = m_expression.namedCaptureGroups();
    const int groups = std::min(m_expression.captureCount(), MaxPlotSeries);
    for (int group = 1; group <= groups; ++group) {
        const QString& given = groupNames.value(group);
        m_names.append(given.isEmpty() ? QByteArray::number(group) : given.toUtf8());
    }
}

bool RegexLineParser::parse(QByteArrayView line, PlotValues& values) {
    if (!isValid())
        return false;
    const QRegularExpressionMatch match = m_expression.match(QString::fromUtf8(line));
    if (!match.hasMatch())
        return false;
    for (qsizetype group = 1; group <= m_names.size(); ++group) {
        const QString captured = match.captured(static_cast<int>(group));
        if (captured.isEmpty())
            continue;
        const std::optional<double> value = parsePlotNumber(captured.toLatin1());
        if (!value)
            return false;
        values.append({m_names[group - 1], *value});
    }
    return !values.isEmpty();
}
