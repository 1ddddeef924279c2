#pragma once

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <optional>

class IniFile;

// A list of rules in an INI section under one name: "<name> count" and one key per rule,
// "<name>1" and on, each rule's value in a form of its own.
namespace IniRuleList {

// The values of the first count keys, count held to 0..most.
[[nodiscard]] QList<QByteArray> readValues(const IniFile& ini, const QByteArray& section,
                                           const QByteArray& name, int most);
// The values, then their count; raises PlatformError when the file cannot be written.
void writeValues(IniFile& ini, const QByteArray& section, const QByteArray& name,
                 const QList<QByteArray>& values);

// The rules that decode; a value that does not is left out.
template <typename Rule, typename Decode>
[[nodiscard]] QList<Rule> load(const IniFile& ini, const QByteArray& section, const QByteArray& name,
                               int most, Decode decode) {
    QList<Rule> rules;
    for (const QByteArray& value : readValues(ini, section, name, most)) {
        if (const std::optional<Rule> rule = decode(value))
            rules.append(*rule);
    }
    return rules;
}

// The first most rules.
template <typename Rule, typename Encode>
void save(IniFile& ini, const QByteArray& section, const QByteArray& name, const QList<Rule>& rules, int most,
          Encode encode) {
    QList<QByteArray> values;
    for (const Rule& rule : rules.first(std::min<qsizetype>(rules.size(), most)))
        values.append(encode(rule));
    writeValues(ini, section, name, values);
}

} // namespace IniRuleList
