#pragma once

#include "plots/LineParser.h"

#include <QByteArrayList>
#include <QRegularExpression>

// The capture groups of a regular expression as series, named by the group's name or else its
// number. A line the expression does not match, or whose groups hold no number, is garbage; a
// group that captured nothing leaves its series without a sample.
class RegexLineParser final : public LineParser {
public:
    explicit RegexLineParser(const QString& pattern);

    [[nodiscard]] bool isValid() const { return m_expression.isValid(); }
    // Why the pattern is no expression, as PCRE2 says it.
    [[nodiscard]] QString errorString() const { return m_expression.errorString(); }
    [[nodiscard]] bool parse(QByteArrayView line, PlotValues& values) override;

private:
    QRegularExpression m_expression;
    QByteArrayList m_names; // per group, from 1
};
