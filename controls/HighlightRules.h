#pragma once

#include "controls/CrtPainter.h"
#include "controls/TextFind.h"

#include <QColor>
#include <QList>
#include <QString>
#include <span>
#include <vector>

// A pattern whose matches show in a colour of their own wherever they arrive in a console.
struct HighlightRule {
    FindQuery::Kind kind = FindQuery::Kind::Text;
    QString pattern;
    QColor colour;
    friend bool operator==(const HighlightRule&, const HighlightRule&) = default;
};

// The rules of a console, matched in each row as it is painted; a match does not run on into the
// next row. A rule whose pattern is no valid query matches nothing.
class HighlightMatcher {
public:
    void setRules(const QList<HighlightRule>& rules);
    [[nodiscard]] bool isEmpty() const { return m_rules.empty(); }
    // The text colour marks of a row's matches, appended in the rules' order (a later rule wins).
    void mark(std::span<const CrtTextModel::Cell> cells, std::vector<CrtPainter::Mark>& marks) const;

private:
    struct Compiled {
        FindQuery query;
        QRgb colour;
    };
    std::vector<Compiled> m_rules;
};
