#include "controls/HighlightRules.h"

void HighlightMatcher::setRules(const QList<HighlightRule>& rules) {
    m_rules.clear();
    for (const HighlightRule& rule : rules) {
        FindQuery::Parsed parsed = FindQuery::parse(rule.kind, rule.pattern);
        if (parsed.query && rule.colour.isValid())
            m_rules.push_back({std::move(*parsed.query), rule.colour.rgb()});
    }
}

void HighlightMatcher::mark(std::span<const CrtTextModel::Cell> cells,
                            std::vector<CrtPainter::Mark>& marks) const {
    if (m_rules.empty() || cells.empty())
        return;
    SearchText text;
    text.addRow(0, cells, true);
    for (const Compiled& rule : m_rules) {
        for (const CellSpan& span : text.find(rule.query))
            marks.push_back({span.from.column, span.to.row > 0 ? int(cells.size()) : span.to.column,
                             CrtPainter::Mark::Kind::TextColour, rule.colour});
    }
}
