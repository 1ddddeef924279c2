#include "addons/answers/AnswerRules.h"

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

std::array<quint16, 256> skipTable(const QByteArray& pattern) {
    std::array<quint16, 256> skip;
    skip.fill(static_cast<quint16>(pattern.size()));
    for (qsizetype at = 0; at + 1 < pattern.size(); ++at)
        skip[static_cast<unsigned char>(pattern[at])] = static_cast<quint16>(pattern.size() - 1 - at);
    return skip;
}

// Patterns shorter than this gain nothing from skips: a scan for the first byte is faster.
constexpr qsizetype shortestSkipping = 4;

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
        const std::array<quint16, 256> skip = skipTable(pattern);
        m_watches.push_back({index, std::move(pattern), std::move(fallback), skip});
    }
}

void AnswerMatcher::reset() {
    for (Watch& watch : m_watches)
        watch.matched = 0;
}

bool AnswerMatcher::step(Watch& watch, char byte) {
    const QByteArray& pattern = watch.pattern;
    while (watch.matched > 0 && byte != pattern[watch.matched])
        watch.matched = watch.fallback[static_cast<size_t>(watch.matched - 1)];
    if (byte == pattern[watch.matched])
        ++watch.matched;
    if (watch.matched < pattern.size())
        return false;
    watch.matched = 0; // matches of one rule do not overlap
    return true;
}

qsizetype AnswerMatcher::findWhole(const Watch& watch, QByteArrayView block, qsizetype from,
                                   std::vector<Match>& matches) {
    const char* const bytes = block.data();
    const char* const pattern = watch.pattern.constData();
    const qsizetype length = watch.pattern.size();
    const qsizetype lastStart = block.size() - length;
    qsizetype end = from;
    for (qsizetype at = from; at <= lastStart;) {
        if (length < shortestSkipping) {
            const void* first = std::memchr(bytes + at, pattern[0], static_cast<size_t>(lastStart + 1 - at));
            if (first == nullptr)
                break;
            at = static_cast<const char*>(first) - bytes;
        }
        const char last = bytes[at + length - 1];
        if (last == pattern[length - 1] &&
            std::memcmp(bytes + at, pattern, static_cast<size_t>(length - 1)) == 0) {
            end = at += length;
            matches.push_back({end, watch.rule});
        } else {
            at += length < shortestSkipping ? 1 : watch.skip[static_cast<unsigned char>(last)];
        }
    }
    return end;
}

QList<int> AnswerMatcher::feed(QByteArrayView block) {
    std::vector<Match> matches;
    const qsizetype size = block.size();
    for (Watch& watch : m_watches) {
        qsizetype at = 0;
        // A match begun in an earlier block goes on byte by byte until it is made or falls away.
        while (watch.matched > 0 && at < size) {
            if (step(watch, block[at++]))
                matches.push_back({at, watch.rule});
        }
        if (at == size)
            continue;
        at = findWhole(watch, block, at, matches);
        // No whole one after `at`, so what the next block may finish begins in the last
        // pattern's length less one: the state follows those bytes, from each that can begin it.
        for (at = std::max(at, size - watch.pattern.size() + 1); at < size; ++at) {
            if (watch.matched == 0) {
                const void* first =
                    std::memchr(block.data() + at, watch.pattern[0], static_cast<size_t>(size - at));
                if (first == nullptr)
                    break;
                at = static_cast<const char*>(first) - block.data();
            }
            static_cast<void>(step(watch, block[at]));
        }
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Match& a, const Match& b) { return a.end < b.end; });
    QList<int> fired;
    fired.reserve(qsizetype(matches.size()));
    for (const Match& match : matches)
        fired.append(match.rule);
    return fired;
}
