#include "codec/DeviceChecks.h"
#include "framing/ModbusDecoder.h"
#include "framing/NmeaDecoder.h"
#include "framing/PanelFramer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// A frame whose bytes lie in a buffer of exactly their size, so a read past the frame is caught.
class ExactFrame {
public:
    explicit ExactFrame(QByteArrayView bytes)
        : m_storage(std::make_unique<char[]>(std::size_t(std::max<qsizetype>(bytes.size(), 1)))) {
        std::memcpy(m_storage.get(), bytes.data(), std::size_t(bytes.size()));
        m_frame.bytes = QByteArray::fromRawData(m_storage.get(), bytes.size());
    }
    Frame& frame() { return m_frame; }

private:
    std::unique_ptr<char[]> m_storage;
    Frame m_frame;
};

QByteArray asRtu(const QByteArray& body) {
    return body + LowByteFirst(CalcCrc16Modbus(body));
}

QByteArray asAscii(const QByteArray& body) {
    const char lrc = static_cast<char>(CalcLrc(body));
    return ':' + (body + lrc).toHex().toUpper() + "\r\n";
}

// The RTU line in the words the ASCII decoder uses for its check.
QString withLrc(QString line) {
    return line.replace(QStringLiteral(" · CRC ✓"), QStringLiteral(" · LRC ✓"));
}

} // namespace

// Input: read length, then frames, each a length byte and the unit and PDU. Every frame is decoded
// as it came (whatever it holds, the decoders read only its bytes), and as RTU and ASCII with
// its checks: both read the same fields and pair alike, and ASCII frames cut into reads of any
// length and framed again decode the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const qsizetype piece = data[0] % 24 + 1;
    ModbusDecoder rawRtu(ModbusTransport::Rtu);
    ModbusDecoder rawAscii(ModbusTransport::Ascii);
    NmeaDecoder rawNmea; // the other line protocol, which reads text the same way
    ModbusDecoder rtu(ModbusTransport::Rtu);
    ModbusDecoder ascii(ModbusTransport::Ascii);
    QByteArray asciiStream;
    QStringList asciiLines;
    qint64 time = 0;
    for (std::size_t at = 1; at < size;) {
        const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
        const QByteArray body(reinterpret_cast<const char*>(data + at + 1), qsizetype(length));
        at += 1 + length;
        time += 1000;

        for (FrameDecoder* decoder : std::initializer_list<FrameDecoder*>{&rawRtu, &rawAscii, &rawNmea}) {
            ExactFrame raw(body);
            raw.frame().monotonicUs = time;
            require(!decoder->decode(raw.frame()).line.isEmpty());
        }
        if (body.size() < 2)
            continue;
        ExactFrame asRtuFrame(asRtu(body));
        const QByteArray asciiBytes = asAscii(body);
        ExactFrame asAsciiFrame(asciiBytes);
        asRtuFrame.frame().monotonicUs = asAsciiFrame.frame().monotonicUs = time;
        const DecodedFrame fromRtu = rtu.decode(asRtuFrame.frame());
        const DecodedFrame fromAscii = ascii.decode(asAsciiFrame.frame());
        require(fromRtu.check.verdict == FrameCheck::Verdict::Good);
        require(fromAscii.check.verdict == FrameCheck::Verdict::Good);
        require(withLrc(fromRtu.line) == fromAscii.line);
        require(fromRtu.answers == fromAscii.answers);
        asciiStream += asciiBytes;
        asciiLines += fromAscii.line;
    }

    FramingSettings settings;
    settings.mode = FramingMode::StartEndDelimiters;
    settings.startText = "{3A}";
    settings.endText = "^M^J";
    settings.limit = 1024;
    PanelFramer framer(settings, std::nullopt, {});
    QList<Frame> frames;
    for (qsizetype at = 0; at < asciiStream.size(); at += piece)
        framer.feed(Direction::Rx,
                    QByteArrayView(asciiStream).sliced(at, std::min(piece, asciiStream.size() - at)), 0, 0,
                    frames);
    require(frames.size() == asciiLines.size());
    ModbusDecoder again(ModbusTransport::Ascii);
    for (qsizetype i = 0; i < frames.size(); ++i)
        require(again.decode(frames[i]).line.section(QStringLiteral(" · answer"), 0, 0) ==
                asciiLines[i].section(QStringLiteral(" · answer"), 0, 0));
    return 0;
}
