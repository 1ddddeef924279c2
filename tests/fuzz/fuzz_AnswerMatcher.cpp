#include "addons/answers/AnswerRules.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// The pattern's bytes as the editor writes them: each one a "~XX" escape.
QString escaped(QByteArrayView pattern) {
    QString text;
    for (const char byte : pattern)
        text += QStringLiteral("~%1").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0'));
    return text;
}

// What the rules fire on the whole stream, found the plain way: each rule's matches from the left,
// none overlapping, ordered by where they end and then by rule.
QList<int> plainMatches(const QList<QByteArray>& patterns, const QByteArray& stream) {
    struct Match {
        qsizetype end;
        int rule;
    };
    std::vector<Match> matches;
    for (int rule = 0; rule < patterns.size(); ++rule) {
        const QByteArray& pattern = patterns[rule];
        for (qsizetype at = stream.indexOf(pattern); at >= 0;
             at = stream.indexOf(pattern, at + pattern.size()))
            matches.push_back({at + pattern.size(), rule});
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Match& a, const Match& b) { return a.end < b.end; });
    QList<int> fired;
    for (const Match& match : matches)
        fired.append(match.rule);
    return fired;
}

} // namespace

// A few short patterns and a stream cut into chunks anywhere: the matcher fires what a plain
// search of the whole stream finds, in the same order, however the stream is cut.
// Input: chunk length, rule count, then per rule its length and bytes, then the stream.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const auto chunkSize = static_cast<qsizetype>(data[0] % 64 + 1);
    const int ruleCount = data[1] % 4 + 1;
    std::size_t at = 2;
    QList<QByteArray> patterns;
    QList<AnswerRule> rules;
    for (int rule = 0; rule < ruleCount && at < size; ++rule) {
        const std::size_t length = std::min<std::size_t>(data[at] % 8 + 1, size - at - 1);
        ++at;
        if (length == 0)
            break;
        patterns.append(QByteArray(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(length)));
        rules.append({true, escaped(patterns.last()), 0, QStringLiteral("x")});
        at += length;
    }
    if (patterns.isEmpty())
        return 0;
    const QByteArray stream(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(size - at));

    AnswerMatcher chunked;
    chunked.setRules(rules);
    QList<int> fired;
    for (qsizetype from = 0; from < stream.size(); from += chunkSize)
        fired += chunked.feed(QByteArrayView(stream).sliced(from, std::min(chunkSize, stream.size() - from)));
    const QList<int> expected = plainMatches(patterns, stream);
    require(fired == expected);

    AnswerMatcher whole;
    whole.setRules(rules);
    require(whole.feed(stream) == expected);
    return 0;
}
