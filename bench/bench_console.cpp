// Bytes per second through TksCrtPanel::Write, in the two patterns the receive views write:
// view A (printable runs, a marked byte every 20 bytes shown as two hex digits in other colours)
// and the HEX view (" xx" groups, a line end and an address after every 16). Each block is one
// data event: the event loop turns after it, so the one repaint per turn is in the figures.
// BM_PlainCopy is the limit: a memcpy of the same bytes.
#include "codec/ByteClass.h"
#include "controls/ksCrtPanel.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// The view's size in the monitor panel, in its font.
const QSize viewSize(351, 135);
const char hexDigits[] = "0123456789abcdef";
const QColor markedText(0xFF, 0xFF, 0x00);
const QColor markedBack(0x80, 0x80, 0x80);
const QColor runText(Qt::white);
const QColor runBack(Qt::black);

QByteArray viewAInput(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = i % 20 == 19 ? char(i % 3 == 0 ? 0x0D : 0x0A) : char(0x20 + i % 95);
    return bytes;
}

QByteArray hexInput(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    std::uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245U + 12345U;
        byte = char(state >> 24);
    }
    return bytes;
}

// A shown console in the panel font, so that paint events really happen.
struct ShownConsole {
    ShownConsole() {
        QFont font(QStringLiteral("NanumGothicCoding"));
        font.setPixelSize(12);
        crt.setFont(font);
        crt.resize(viewSize);
        crt.setColorText(Qt::white);
        crt.show();
        QCoreApplication::processEvents();
    }
    TksCrtPanel crt;
};

void showInTextView(TksCrtPanel& view, const QByteArray& block) {
    const QByteArrayView bytes(block);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (isPrintable(byte))
            continue;
        view.Write(bytes.sliced(runStart, i - runStart));
        view.setColorBack(markedBack);
        view.setColorText(markedText);
        const char digits[2] = {hexDigits[byte >> 4], hexDigits[byte & 0x0F]};
        view.Write(QByteArrayView(digits, 2));
        view.setColorText(runText);
        view.setColorBack(runBack);
        runStart = i + 1;
    }
    view.Write(bytes.sliced(runStart));
}

struct HexState {
    int lineCount = 0;
    quint32 address = 0;
};

void showInHexView(TksCrtPanel& view, const QByteArray& block, HexState& hex) {
    for (const char character : block) {
        const auto byte = static_cast<unsigned char>(character);
        const char group[3] = {' ', hexDigits[byte >> 4], hexDigits[byte & 0x0F]};
        view.Write(QByteArrayView(group, 3));
        hex.lineCount = (hex.lineCount + 1) % 16;
        if (hex.lineCount != 0)
            continue;
        hex.address += 16;
        view.WriteLn();
        char address[9];
        for (int digit = 0; digit < 8; ++digit)
            address[digit] = hexDigits[(hex.address >> (28 - 4 * digit)) & 0x0F];
        address[8] = ':';
        view.Write(QByteArrayView(address, 9));
    }
}

void BM_ViewA(benchmark::State& state) {
    ShownConsole console;
    const QByteArray block = viewAInput(state.range(0));
    for (auto _ : state) {
        showInTextView(console.crt, block);
        QCoreApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * block.size());
}

void BM_HexView(benchmark::State& state) {
    ShownConsole console;
    const QByteArray block = hexInput(state.range(0));
    HexState hex;
    for (auto _ : state) {
        showInHexView(console.crt, block, hex);
        QCoreApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * block.size());
}

void BM_PlainCopy(benchmark::State& state) {
    const QByteArray block = hexInput(state.range(0));
    QByteArray target(block.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(target.data(), block.constData(), std::size_t(block.size()));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * block.size());
}

// Blocks of 64 KiB (a flood read in one data event) and 4 KiB (more turns, so more repaints).
BENCHMARK(BM_ViewA)->Arg(64 << 10)->Arg(4 << 10);
BENCHMARK(BM_HexView)->Arg(64 << 10)->Arg(4 << 10);
BENCHMARK(BM_PlainCopy)->Arg(64 << 10)->Arg(4 << 10);

// Resident memory now, in KiB: it must stay flat however much was written.
long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Prints each console figure beside the copy of the same block size, and their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto found = run.counters.find("bytes_per_second");
            if (found != run.counters.end())
                m_bytesPerSecond[run.benchmark_name()] = found->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const {
        std::printf("\n%-22s %12s %14s %8s\n", "pattern / block", "MB/s", "memcpy MB/s", "ratio");
        for (const auto& [name, rate] : m_bytesPerSecond) {
            if (name.rfind("BM_PlainCopy", 0) == 0)
                continue;
            const std::string size = name.substr(name.find('/'));
            const auto limit = m_bytesPerSecond.find("BM_PlainCopy" + size);
            if (limit == m_bytesPerSecond.end())
                continue;
            std::printf("%-22s %12.1f %14.1f %8.4f\n", name.c_str(), rate / 1e6, limit->second / 1e6,
                        rate / limit->second);
        }
    }

private:
    std::map<std::string, double> m_bytesPerSecond;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const long before = residentKiB();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    std::printf("\nresident memory: %ld KiB before, %ld KiB after\n", before, residentKiB());
    benchmark::Shutdown();
    return 0;
}
