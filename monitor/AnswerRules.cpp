#include "monitor/AnswerRules.h"

#include "codec/SendText.h"
#include "platform/CodePage949.h"

#include <QRegularExpression>
#include <algorithm>

int AnswerRule::replySlot() const {
    static const QRegularExpression slotReply(QStringLiteral("^@([1-9])$"));
    const QRegularExpressionMatch match = slotReply.match(reply);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

void AnswerMatcher::setRules(const QList<AnswerRule>& rules) {
    m_watches.clear();
    for (int index = 0; index < rules.size(); ++index) {
        const AnswerRule& rule = rules[index];
        // Patterns are matched as they expand now; their counters are not the panel's.
        SendCounters counters;
        QByteArray pattern = ExpandSendText(CodePage949::fromUnicode(rule.pattern), counters);
        if (rule.enabled && !pattern.isEmpty())
            m_watches.push_back({index, std::move(pattern), {}});
    }
}

void AnswerMatcher::reset() {
    for (Watch& watch : m_watches)
        watch.carry.clear();
}

QList<int> AnswerMatcher::feed(QByteArrayView block) {
    struct Match {
        qsizetype end;
        int rule;
    };
    std::vector<Match> matches;
    for (Watch& watch : m_watches) {
        // The carry holds less than a whole pattern, so every match found here ends in this block.
        const QByteArray data = watch.carry + block.toByteArray();
        qsizetype next = 0;
        for (qsizetype at = data.indexOf(watch.pattern); at >= 0; at = data.indexOf(watch.pattern, next)) {
            next = at + watch.pattern.size();
            matches.push_back({next - watch.carry.size(), watch.rule});
        }
        const qsizetype keep = std::min(data.size() - next, watch.pattern.size() - 1);
        watch.carry = data.right(keep);
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Match& a, const Match& b) { return a.end < b.end; });
    QList<int> fired;
    fired.reserve(qsizetype(matches.size()));
    for (const Match& match : matches)
        fired.append(match.rule);
    return fired;
}
