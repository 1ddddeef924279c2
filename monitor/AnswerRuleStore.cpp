#include "monitor/AnswerRuleStore.h"

#include "monitor/QuotedFields.h"
#include "platform/CodePage949.h"
#include "platform/IniFile.h"

#include <algorithm>

namespace AnswerRuleStore {
namespace {

QByteArray ruleKey(int number) {
    return "Answer" + QByteArray::number(number);
}

} // namespace

QByteArray encode(const AnswerRule& rule) {
    return QByteArray::number(rule.enabled ? 1 : 0) + ',' + QByteArray::number(rule.delayMs) + ',' +
           QuotedFields::quoted(rule.pattern) + ',' + QuotedFields::quoted(rule.reply);
}

std::optional<AnswerRule> decode(const QByteArray& value) {
    const std::optional<QList<QByteArray>> parts = QuotedFields::split(value);
    if (!parts || parts->size() != 4)
        return std::nullopt;
    bool onRead = false;
    bool delayRead = false;
    const int on = parts->at(0).trimmed().toInt(&onRead);
    const int delay = parts->at(1).trimmed().toInt(&delayRead);
    if (!onRead || !delayRead || delay < 0)
        return std::nullopt;
    return AnswerRule{on != 0, CodePage949::toUnicode(parts->at(2)), delay,
                      CodePage949::toUnicode(parts->at(3))};
}

Stored load(const IniFile& ini, const QByteArray& section) {
    Stored stored;
    stored.answersOn = ini.readInteger(section, "Answers", 0) != 0;
    const int count = std::clamp(ini.readInteger(section, "Answer count", 0), 0, maxAnswerRules);
    for (int number = 1; number <= count; ++number) {
        if (const std::optional<AnswerRule> rule = decode(ini.readString(section, ruleKey(number))))
            stored.rules.append(*rule);
    }
    return stored;
}

void save(IniFile& ini, const QByteArray& section, const Stored& stored) {
    ini.writeInteger(section, "Answers", stored.answersOn ? 1 : 0);
    const qsizetype count = std::min<qsizetype>(stored.rules.size(), maxAnswerRules);
    for (qsizetype index = 0; index < count; ++index)
        ini.writeString(section, ruleKey(int(index) + 1), encode(stored.rules[index]));
    ini.writeInteger(section, "Answer count", int(count));
}

} // namespace AnswerRuleStore
