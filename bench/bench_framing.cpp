// Framing and Modbus RTU decoding of a 32 MiB stream of requests and responses, each frame one
// read (every fourth cut in two), framed by the silence between them as a line at 9600 baud has
// it. Decoding is what follows the line (check, pairing), printed against the goal of 100 MB/s in
// the UI-free code; the text of every line besides, which a list writes only for rows on screen.
//
// Usage: bench_framing
#include "codec/DeviceChecks.h"
#include "framing/ModbusDecoder.h"
#include "framing/PanelFramer.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qsizetype streamSize = 32 << 20;
constexpr double goalMBps = 100;
constexpr int repeats = 3;
constexpr qint64 frameSpacingUs = 5000;

struct Read {
    qsizetype offset = 0;
    qsizetype size = 0;
    qint64 monotonicUs = 0;
};

struct Stream {
    QByteArray bytes;
    std::vector<Read> reads;
    qsizetype frames = 0;
};

QByteArray rtuFrame(QByteArray body) {
    return body + LowByteFirst(CalcCrc16Modbus(body));
}

// Unit 0x11 is asked for 1 to 20 holding registers in turn, and answers.
Stream makeStream() {
    Stream stream;
    stream.bytes.reserve(streamSize + 64);
    qint64 time = 0;
    for (int k = 0; stream.bytes.size() < streamSize; ++k) {
        const int count = k % 20 + 1;
        QByteArray request = rtuFrame(QByteArray::fromHex("1103006B00") + char(count));
        QByteArray values;
        for (int i = 0; i < count; ++i)
            values += QByteArray::fromHex("022B");
        QByteArray response = rtuFrame(QByteArray::fromHex("1103") + char(2 * count) + values);
        for (const QByteArray& frame : {request, response}) {
            const qsizetype at = stream.bytes.size();
            stream.bytes += frame;
            if (stream.frames % 4 == 3) {
                stream.reads.push_back({at, frame.size() / 2, time});
                stream.reads.push_back({at + frame.size() / 2, frame.size() - frame.size() / 2, time + 200});
            } else {
                stream.reads.push_back({at, frame.size(), time});
            }
            ++stream.frames;
            time += frameSpacingUs;
        }
    }
    return stream;
}

struct Run {
    double seconds = 0;
    qsizetype frames = 0;
    qsizetype goodChecks = 0;
    qsizetype answers = 0;
    qsizetype lineChars = 0;
};

enum class Work { Framing, Decoding, Lines };

Run run(const Stream& stream, Work work) {
    FramingSettings settings;
    settings.mode = FramingMode::Gap;
    PanelFramer framer(settings, CharacterFormat{9600, 8, false, 1}, {});
    ModbusDecoder decoder(ModbusTransport::Rtu);
    QList<Frame> frames;
    Run result;
    const auto take = [&] {
        for (const Frame& frame : frames) {
            ++result.frames;
            if (work == Work::Framing)
                continue;
            const FrameReading reading = decoder.read(frame);
            result.goodChecks += reading.check.verdict == FrameCheck::Verdict::Good;
            result.answers += reading.answers.has_value();
            if (work == Work::Lines)
                result.lineChars += decoder.line(frame, reading).size();
        }
        frames.clear();
    };
    QElapsedTimer clock;
    clock.start();
    for (const Read& read : stream.reads) {
        framer.feed(Direction::Rx, QByteArrayView(stream.bytes).sliced(read.offset, read.size),
                    read.monotonicUs, read.monotonicUs, frames);
        take();
    }
    framer.flush(stream.reads.back().monotonicUs + frameSpacingUs, frames);
    take();
    result.seconds = double(clock.nsecsElapsed()) / 1e9;
    return result;
}

Run best(const Stream& stream, Work work) {
    Run fastest = run(stream, work);
    for (int i = 1; i < repeats; ++i) {
        const Run next = run(stream, work);
        if (next.seconds < fastest.seconds)
            fastest = next;
    }
    return fastest;
}

} // namespace

int main() {
    const Stream stream = makeStream();
    const double megabytes = double(stream.bytes.size()) / 1e6;
    const Run framing = best(stream, Work::Framing);
    const Run decoding = best(stream, Work::Decoding);
    const Run lines = best(stream, Work::Lines);
    const bool whole = framing.frames == stream.frames && decoding.frames == stream.frames &&
                       decoding.goodChecks == stream.frames && decoding.answers == stream.frames / 2 &&
                       lines.goodChecks == stream.frames && lines.lineChars > 0;
    std::printf("stream: %.1f MB, %lld frames in %zu reads\n", megabytes,
                static_cast<long long>(stream.frames), stream.reads.size());
    std::printf("framing alone:            %7.1f MB/s\n", megabytes / framing.seconds);
    const double rate = megabytes / decoding.seconds;
    std::printf("framing + Modbus decoding: %6.1f MB/s, %.2f of the %.0f MB/s goal (%s)\n", rate,
                rate / goalMBps, goalMBps, rate >= goalMBps ? "met" : "missed");
    std::printf("and every frame's line:    %6.1f MB/s, %.2f million lines/s\n", megabytes / lines.seconds,
                double(lines.frames) / lines.seconds / 1e6);
    if (!whole) {
        std::printf("wrong frames: %lld framed, %lld decoded, %lld good checks, %lld answers\n",
                    static_cast<long long>(framing.frames), static_cast<long long>(decoding.frames),
                    static_cast<long long>(decoding.goodChecks), static_cast<long long>(decoding.answers));
        return 1;
    }
    return rate >= goalMBps ? 0 : 1;
}
