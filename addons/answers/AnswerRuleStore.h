#pragma once

#include "addons/answers/AnswerRules.h"

#include <QByteArray>
#include <optional>

class IniFile;

// A panel's answer rules in its INI section: "Answers" (the switch, 0 or 1), "Answer count" and
// one key per rule, "Answer1" and on: on,delay,"pattern","reply", the texts quoted with inner
// quotes doubled, so blanks at either end and commas survive.
namespace AnswerRuleStore {

struct Stored {
    bool answersOn = false;
    QList<AnswerRule> rules;
};

[[nodiscard]] QByteArray encode(const AnswerRule& rule);
// Nothing for a value that is not four fields of that form.
[[nodiscard]] std::optional<AnswerRule> decode(const QByteArray& value);

// Rules that do not decode are left out; at most maxAnswerRules are read.
[[nodiscard]] Stored load(const IniFile& ini, const QByteArray& section);
// Raises PlatformError when the file cannot be written.
void save(IniFile& ini, const QByteArray& section, const Stored& stored);

} // namespace AnswerRuleStore
