#include "addons/answers/AnswerRuleStore.h"

#include "platform/CodePage949.h"
#include "platform/IniFile.h"
#include "platform/IniRuleList.h"
#include "platform/QuotedFields.h"

namespace AnswerRuleStore {
namespace {

const QByteArray listName = "Answer";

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
    return {ini.readInteger(section, "Answers", 0) != 0,
            IniRuleList::load<AnswerRule>(ini, section, listName, maxAnswerRules, decode)};
}

void save(IniFile& ini, const QByteArray& section, const Stored& stored) {
    ini.writeInteger(section, "Answers", stored.answersOn ? 1 : 0);
    IniRuleList::save(ini, section, listName, stored.rules, maxAnswerRules, encode);
}

} // namespace AnswerRuleStore
