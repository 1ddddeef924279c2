#include "monitor/AnswerRules.h"

#include "codec/SendText.h"
#include "platform/CodePage949.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>

int AnswerRule::replySlot() const {
    static const QRegularExpression slotReply(QStringLiteral("^@([1-9])$"));
    const QRegularExpressionMatch match = slotReply.match(reply);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

namespace {

QByteArray expandedPattern(const AnswerRule& rule) {
    // Patterns are matched as they expand now; their counters are not the panel's.
    SendCounters counters;
    return ExpandSendText(CodePage949::fromUnicode(rule.pattern), counters);
}

std::vector<qsizetype> fallbackTable(const QByteArray& pattern) {
    std::vector<qsizetype> fallback(static_cast<size_t>(pattern.size()), 0);
    qsizetype border = 0;
    for (qsizetype at = 1; at < pattern.size(); ++at) {
        while (border > 0 && pattern[at] != pattern[border])
            border = fallback[static_cast<size_t>(border - 1)];
        if (pattern[at] == pattern[border])
            ++border;
        fallback[static_cast<size_t>(at)] = border;
    }
    return fallback;
}

} // namespace

std::optional<OversizedPattern> firstOversizedPattern(const QList<AnswerRule>& rules) {
    for (qsizetype index = 0; index < rules.size(); ++index) {
        if (!rules[index].enabled)
            continue;
        if (const qsizetype size = expandedPattern(rules[index]).size(); size > maxAnswerPatternSize)
            return OversizedPattern{index, size};
    }
    return std::nullopt;
}

void AnswerMatcher::setRules(const QList<AnswerRule>& rules) {
    m_watches.clear();
    for (int index = 0; index < rules.size(); ++index) {
        if (!rules[index].enabled)
            continue;
        QByteArray pattern = expandedPattern(rules[index]);
        if (pattern.isEmpty() || pattern.size() > maxAnswerPatternSize)
            continue;
        std::vector<qsizetype> fallback = fallbackTable(pattern);
        m_watches.push_back({index, std::move(pattern), std::move(fallback)});
    }
}

void AnswerMatcher::reset() {
    for (Watch& watch : m_watches)
        watch.matched = 0;
}

QList<int> AnswerMatcher::feed(QByteArrayView block) {
    struct Match {
        qsizetype end;
        int rule;
    };
    std::vector<Match> matches;
    const char* const bytes = block.data();
    const qsizetype size = block.size();
    for (Watch& watch : m_watches) {
        const char* const pattern = watch.pattern.constData();
        const qsizetype length = watch.pattern.size();
        qsizetype matched = watch.matched;
        for (qsizetype at = 0; at < size; ++at) {
            if (matched == 0) {
                // Nothing begun: straight on to the next byte that can begin it.
                const void* next = std::memchr(bytes + at, pattern[0], static_cast<size_t>(size - at));
                if (next == nullptr)
                    break;
                at = static_cast<const char*>(next) - bytes;
            }
            while (matched > 0 && bytes[at] != pattern[matched])
                matched = watch.fallback[static_cast<size_t>(matched - 1)];
            if (bytes[at] == pattern[matched])
                ++matched;
            if (matched == length) {
                matches.push_back({at + 1, watch.rule});
                matched = 0; // matches of one rule do not overlap
            }
        }
        watch.matched = matched;
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Match& a, const Match& b) { return a.end < b.end; });
    QList<int> fired;
    fired.reserve(qsizetype(matches.size()));
    for (const Match& match : matches)
        fired.append(match.rule);
    return fired;
}
