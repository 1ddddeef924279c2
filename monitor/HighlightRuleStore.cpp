#include "monitor/HighlightRuleStore.h"

#include "platform/CodePage949.h"
#include "platform/IniRuleList.h"
#include "platform/QuotedFields.h"

namespace HighlightRuleStore {
namespace {

const QByteArray listName = "Highlight";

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
    return IniRuleList::load<HighlightRule>(ini, section, listName, maxRules, decode);
}

void save(IniFile& ini, const QByteArray& section, const QList<HighlightRule>& rules) {
    IniRuleList::save(ini, section, listName, rules, maxRules, encode);
}

} // namespace HighlightRuleStore
