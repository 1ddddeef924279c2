#pragma once

#include "controls/HighlightRules.h"

#include <QByteArray>
#include <QList>
#include <optional>

class IniFile;

// A panel's highlight rules in its INI section: "Highlight count" and one key per rule,
// "Highlight1" and on: kind,"pattern","#rrggbb", kind 0 text, 1 hex bytes, 2 a regular
// expression, the texts quoted as the answer rules' are.
namespace HighlightRuleStore {

inline constexpr int maxRules = 50;

[[nodiscard]] QByteArray encode(const HighlightRule& rule);
// Nothing for a value that is not three fields of that form.
[[nodiscard]] std::optional<HighlightRule> decode(const QByteArray& value);

// Rules that do not decode are left out; at most maxRules are read.
[[nodiscard]] QList<HighlightRule> load(const IniFile& ini, const QByteArray& section);
// Raises PlatformError when the file cannot be written.
void save(IniFile& ini, const QByteArray& section, const QList<HighlightRule>& rules);

} // namespace HighlightRuleStore
