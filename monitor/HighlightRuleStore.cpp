#include "monitor/HighlightRuleStore.h"

#include "monitor/QuotedFields.h"
#include "platform/CodePage949.h"
#include "platform/IniFile.h"

#include <algorithm>

namespace HighlightRuleStore {
namespace {

QByteArray ruleKey(int number) {
    return "Highlight" + QByteArray::number(number);
}

} // namespace

QByteArray encode(const HighlightRule& rule) {
    return QByteArray::number(int(rule.kind)) + ',' + QuotedFields::quoted(rule.pattern) + ',' +
           QuotedFields::quoted(rule.colour.name());
}

std::optional<HighlightRule> decode(const QByteArray& value) {
    const std::optional<QList<QByteArray>> parts = QuotedFields::split(value);
    if (!parts || parts->size() != 3)
        return std::nullopt;
    bool kindRead = false;
    const int kind = parts->at(0).trimmed().toInt(&kindRead);
    const QColor colour(QString::fromLatin1(parts->at(2)));
    if (!kindRead || kind < 0 || kind > int(FindQuery::Kind::Expression) || !colour.isValid())
        return std::nullopt;
    return HighlightRule{FindQuery::Kind(kind), CodePage949::toUnicode(parts->at(1)), colour};
}

QList<HighlightRule> load(const IniFile& ini, const QByteArray& section) {
    QList<HighlightRule> rules;
    const int count = std::clamp(ini.readInteger(section, "Highlight count", 0), 0, maxRules);
    for (int number = 1; number <= count; ++number) {
        if (const std::optional<HighlightRule> rule = decode(ini.readString(section, ruleKey(number))))
            rules.append(*rule);
    }
    return rules;
}

void save(IniFile& ini, const QByteArray& section, const QList<HighlightRule>& rules) {
    const qsizetype count = std::min<qsizetype>(rules.size(), maxRules);
    for (qsizetype index = 0; index < count; ++index)
        ini.writeString(section, ruleKey(int(index) + 1), encode(rules[index]));
    ini.writeInteger(section, "Highlight count", int(count));
}

} // namespace HighlightRuleStore
