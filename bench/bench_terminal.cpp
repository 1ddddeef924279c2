// Throughput of the terminal emulation, in bytes per second: plain text lines, coloured text, and
// random bytes (controls, broken sequences and double-byte halves mixed in).
#include "BenchInputs.h"
#include "terminal/TerminalScreen.h"

#include <benchmark/benchmark.h>

namespace {

void feedBenchmark(benchmark::State& state, const QByteArray& bytes) {
    TerminalScreen screen;
    for (auto _ : state) {
        screen.feed(bytes);
        benchmark::DoNotOptimize(screen.cursorRow());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_TerminalPlainLines(benchmark::State& state) {
    feedBenchmark(state,
                  BenchInputs::repeated("The quick brown fox jumps over the lazy dog 0123456789.\r\n"));
}

void BM_TerminalColouredText(benchmark::State& state) {
    feedBenchmark(state,
                  BenchInputs::repeated("\x1b[1;31mERROR\x1b[0m at \x1b[33m12:34:56\x1b[m: link lost\r\n"));
}

void BM_TerminalRandomBytes(benchmark::State& state) {
    feedBenchmark(state, BenchInputs::randomBytes());
}

} // namespace

BENCHMARK(BM_TerminalPlainLines);
BENCHMARK(BM_TerminalColouredText);
BENCHMARK(BM_TerminalRandomBytes);
BENCHMARK_MAIN();
