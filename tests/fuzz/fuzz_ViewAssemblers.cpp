#include "views/HexLineAssembler.h"
#include "views/TextRunSplitter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// The HEX view's writing as a console takes it: line ends, then the line's text.
void appendView(QByteArray& text, HexViewLines lines) {
    while (const std::optional<HexViewLine> line = lines.next()) {
        text += QByteArray(line->lineEnds, '\n');
        text += line->text;
    }
}

struct HexWriting {
    QByteArray view;
    QByteArray dump; // the bytes of the finished lines, in order
    quint32 nextAddress = 0;
};

void appendHex(HexWriting& writing, HexLineAssembler& assembler, QByteArrayView block) {
    const HexLineAssembler::Added added = assembler.add(block, 0);
    appendView(writing.view, added.view);
    for (const HexDumpLines& lines : {added.finished, added.whole}) {
        if (lines.bytes.isEmpty())
            continue;
        require(lines.bytes.size() % 16 == 0 && lines.address == writing.nextAddress);
        writing.dump += lines.bytes;
        writing.nextAddress += static_cast<quint32>(lines.bytes.size());
    }
}

// The text view's runs as one stream of marked and unmarked characters, however they were cut.
void appendRuns(QByteArray& text, QByteArrayView bytes) {
    TextRunSplitter splitter(bytes);
    while (const std::optional<TextRunSplitter::Run> run = splitter.next()) {
        require(!run->text.isEmpty());
        for (const char c : run->text) {
            text += run->marked ? '#' : '=';
            text += c;
        }
    }
}

} // namespace

// Received bytes cut into blocks anywhere: the HEX view writes, the stored dump keeps and the
// text view shows the same as for the bytes in one block. Input: block length, then the bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const auto blockSize = static_cast<qsizetype>(data[0] % 40 + 1);
    const QByteArrayView bytes(data + 1, static_cast<qsizetype>(size - 1));

    HexLineAssembler inBlocks;
    HexWriting blocksWriting;
    QByteArray blocksText;
    for (qsizetype at = 0; at < bytes.size(); at += blockSize) {
        const QByteArrayView block = bytes.sliced(at, std::min(blockSize, bytes.size() - at));
        appendHex(blocksWriting, inBlocks, block);
        appendRuns(blocksText, block);
    }
    HexLineAssembler atOnce;
    HexWriting onceWriting;
    QByteArray onceText;
    appendHex(onceWriting, atOnce, bytes);
    appendRuns(onceText, bytes);

    require(blocksWriting.dump == onceWriting.dump);
    require(blocksWriting.dump == bytes.first(bytes.size() / 16 * 16));
    require(inBlocks.HexLine() == atOnce.HexLine());
    require(inBlocks.unfinishedDumpLine() == atOnce.unfinishedDumpLine());
    require(blocksText == onceText);
    require(blocksWriting.view == onceWriting.view);
    return 0;
}
