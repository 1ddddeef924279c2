// Throughput of the send-text expansion and the check functions, in bytes per second.
// BM_PlainByteSum is the limit: a bare loop over the same bytes doing the least possible work.
#include "BenchInputs.h"
#include "codec/Funcs.h"
#include "codec/SendText.h"
#include "codec/crc16.h"
#include "codec/crc32.h"

#include <benchmark/benchmark.h>

namespace {

using BenchInputs::oneMiB;

QByteArray plainText() {
    return BenchInputs::repeated("The quick brown fox jumps over the lazy dog 0123456789. ");
}

// Brace lists, '~' and '^' pairs throughout, and a date or counter code every kilobyte.
QByteArray escapeRichText() {
    const QByteArray chunk("{02 41 42 43}DATA~4A~4b^M^J{3132333435363738}text^[{ 7E 7F }~0D~0A");
    const QByteArray colonCodes[] = {":Y", ":c", ":S", ":C", ":Z"};
    QByteArray text;
    qsizetype nextColon = 0;
    int code = 0;
    while (text.size() < oneMiB) {
        if (text.size() >= nextColon) {
            text += colonCodes[code++ % std::size(colonCodes)];
            nextColon += 1024;
        }
        text += chunk;
    }
    return text;
}

void expandBenchmark(benchmark::State& state, const QByteArray& text) {
    SendCounters counters;
    for (auto _ : state)
        benchmark::DoNotOptimize(ExpandSendText(text, counters));
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_ExpandPlain(benchmark::State& state) {
    expandBenchmark(state, plainText());
}

void BM_ExpandEscapeRich(benchmark::State& state) {
    expandBenchmark(state, escapeRichText());
}

template <auto check> void BM_Check(benchmark::State& state) {
    const QByteArray bytes = BenchInputs::randomBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(check(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_PlainByteSum(benchmark::State& state) {
    const QByteArray bytes = BenchInputs::randomBytes();
    for (auto _ : state) {
        unsigned sum = 0;
        for (const char c : bytes)
            sum += static_cast<unsigned char>(c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

QByteArray sumHexTwoDigits(QByteArrayView bytes) {
    return CalcSumHex(bytes, 2);
}

} // namespace

BENCHMARK(BM_ExpandPlain);
BENCHMARK(BM_ExpandEscapeRich);
BENCHMARK(BM_Check<CalcCrc16>)->Name("BM_CalcCrc16");
BENCHMARK(BM_Check<CalcCrc32>)->Name("BM_CalcCrc32");
BENCHMARK(BM_Check<CalcByteSum>)->Name("BM_CalcByteSum");
BENCHMARK(BM_Check<sumHexTwoDigits>)->Name("BM_CalcSumHex");
BENCHMARK(BM_Check<CalcXor>)->Name("BM_CalcXor");
BENCHMARK(BM_PlainByteSum);

BENCHMARK_MAIN();
