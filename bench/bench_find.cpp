// Find over everything a panel keeps, as the find bar runs it: view A's console with its
// scrollback full, the terminal with its scrollback full, and view B's stored dump at its
// capacity. Printed against the limit a user can wait for without noticing.
//
// Usage: bench_find
#include "controls/CrtHistory.h"
#include "controls/TextFind.h"
#include "monitor/HexDumpHistory.h"
#include "terminal/TerminalRows.h"
#include "terminal/TerminalScreen.h"
#include "views/HexDumpStream.h"
#include "views/HexLineAssembler.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int scrollbackRows = 10000;
constexpr double limitMs = 50;
constexpr int repeats = 5;

// Text as a device sends it: lines of readings, now and then a marked byte in view A.
QByteArray sampleLine(int number) {
    return "T=" + QByteArray::number(20 + number % 7) + "." + QByteArray::number(number % 10) +
           " P=" + QByteArray::number(1000 + number % 50) + " OK id " + QByteArray::number(number);
}

double bestMs(const std::function<std::size_t()>& find, std::size_t& found) {
    double best = 1e9;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        QElapsedTimer clock;
        clock.start();
        found = find();
        best = std::min(best, double(clock.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main() {
    // View A as the panel lays it out: 70 columns, 10 rows on screen.
    CrtTextModel textView(CrtTextModel::Overflow::Scroll);
    textView.setPicture(3 + 70 * 7 + 4, 4 + 10 * 15 + 4, 7, 15);
    textView.setGrid(70, 10);
    textView.setScrollback(scrollbackRows);
    for (int line = 0; textView.keptRows() < scrollbackRows; ++line) {
        textView.put(sampleLine(line));
        textView.setDigits(true);
        textView.put("0d0a");
        textView.setDigits(false);
    }
    const ModelRows textRows(textView);

    TerminalScreen terminal(scrollbackRows);
    for (int line = 0; terminal.keptRows() < scrollbackRows; ++line)
        terminal.feed(sampleLine(line) + "\r\n");
    const TerminalRows terminalRows(terminal);

    HexDumpStream dump;
    HexLineAssembler lines;
    for (int block = 0; dump.lineCount() * 16 < HexDumpStream::defaultCapacity; ++block) {
        QByteArray bytes;
        for (int line = 0; line < 64; ++line)
            bytes += sampleLine(block * 64 + line) + "\r\n";
        const HexLineAssembler::Added added = lines.add(bytes, 10);
        dump.appendLines(added.finished.address, added.finished.bytes);
        dump.appendLines(added.whole.address, added.whole.bytes);
    }
    const HexDumpHistory hexRows(dump, lines, qRgb(255, 255, 255), qRgb(0, 0, 0));

    std::printf("find over view A (%d rows kept), the terminal (%d rows kept) and view B's dump (%.1f MiB)\n",
                textView.keptRows(), terminal.keptRows(), double(dump.lineCount() * 16) / (1024 * 1024));
    struct Case {
        const char* name;
        FindQuery::Kind kind;
        const char* pattern;
    };
    bool within = true;
    for (const Case& test : {Case{"plain text", FindQuery::Kind::Text, "P=1049 OK"},
                             Case{"hex bytes", FindQuery::Kind::Bytes, "4f 4b 20 69 64 20 39"}}) {
        const FindQuery query = *FindQuery::parse(test.kind, QString::fromLatin1(test.pattern)).query;
        std::size_t found = 0;
        const double ms = bestMs(
            [&] {
                return findInRows(textRows, query).size() + findInRows(terminalRows, query).size() +
                       hexRows.find(query).size();
            },
            found);
        std::printf("  %s: %.1f ms for %zu matches (limit %.0f ms) = %.2f of the limit%s\n", test.name, ms,
                    found, limitMs, ms / limitMs, ms <= limitMs ? "" : "  ABOVE LIMIT");
        within = within && ms <= limitMs;
    }
    return within ? 0 : 1;
}
