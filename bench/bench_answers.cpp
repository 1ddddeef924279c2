// Throughput of the answer rules' matcher under a flood, in bytes per second, with the most rules
// and the longest patterns the panel accepts. BM_FirstByteScan is the limit: what any matcher
// must do at least, one scan per rule for the byte its pattern begins with.
#include "BenchInputs.h"
#include "addons/answers/AnswerRules.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype blockSize = 4096; // what one read of a flooded link hands the panel
constexpr int ruleCount = maxAnswerRules - 1;

// Rules whose patterns are maxAnswerPatternSize bytes that never occur: runs of the byte that
// fills the flood, each ended by a byte of its own.
QList<AnswerRule> longRules(char fill) {
    QList<AnswerRule> rules;
    for (int rule = 0; rule < ruleCount; ++rule) {
        QString pattern(maxAnswerPatternSize - 1, QLatin1Char(fill));
        pattern += QStringLiteral("~%1").arg(0x80 + rule, 2, 16, QLatin1Char('0'));
        rules.append({true, pattern, 0, QStringLiteral("x")});
    }
    return rules;
}

void matchBenchmark(benchmark::State& state, const QByteArray& flood, char fill) {
    AnswerMatcher matcher;
    matcher.setRules(longRules(fill));
    for (auto _ : state) {
        for (qsizetype at = 0; at < flood.size(); at += blockSize)
            benchmark::DoNotOptimize(matcher.feed(QByteArrayView(flood).sliced(at, blockSize)));
    }
    state.SetBytesProcessed(state.iterations() * flood.size());
}

// Printable text: the first byte of every pattern turns up now and then.
void BM_MatchText(benchmark::State& state) {
    matchBenchmark(state, BenchInputs::repeated("The quick brown fox jumps over the lazy dog. "), 'T');
}

// A run of the very byte every pattern is made of: each rule is always a byte short of a match.
void BM_MatchRun(benchmark::State& state) {
    matchBenchmark(state, QByteArray(BenchInputs::oneMiB, 'A'), 'A');
}

void BM_FirstByteScan(benchmark::State& state) {
    const QByteArray flood = BenchInputs::repeated("The quick brown fox jumps over the lazy dog. ");
    for (auto _ : state) {
        for (qsizetype at = 0; at < flood.size(); at += blockSize) {
            for (int rule = 0; rule < ruleCount; ++rule)
                benchmark::DoNotOptimize(
                    QByteArrayView(flood).sliced(at, blockSize).indexOf(char(0x80 + rule)));
        }
    }
    state.SetBytesProcessed(state.iterations() * flood.size());
}

} // namespace

BENCHMARK(BM_MatchText);
BENCHMARK(BM_MatchRun);
BENCHMARK(BM_FirstByteScan);
BENCHMARK_MAIN();
