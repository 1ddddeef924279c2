/*
 * Tests an assembler that cuts a byte stream into rows of 16, gives text for a view and whole
 * lines for a dump, and keeps the unfinished row between calls. The table test feeds earlier
 * blocks, adds one more, then compares both outputs and the state left behind. Helpers turn those
 * outputs into byte arrays that can be compared, and Rows replays the view's lines as a console
 * would. The last test relies on that replay to show that one large block and many small pieces
 * end in the same visible rows and the same dump.
 */
#include "views/HexLineAssembler.h"

#include <QTest>

namespace {

// Consecutive byte values, cut to 8 bits by the cast: bytesFrom(0x30, 10) is the text
// "0123456789".
QByteArray bytesFrom(int first, int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(static_cast<char>(first + i));
    return bytes;
}

// The groups the view writes for these bytes.
QByteArray groupsOf(const QByteArray& bytes) {
    // Each group brings its own leading blank, so the bytes 10 11 become " 10 11" and can follow
    // either an address or earlier groups. No bytes must give no text, not a lone blank.
    return bytes.isEmpty() ? QByteArray() : ' ' + bytes.toHex(' ');
}

// A view line as the tables write it: its line ends, "|", its text.
QByteArray shown(int lineEnds, const QByteArray& text) {
    return QByteArray::number(lineEnds) + '|' + text;
}

// Reading uses the lines up: next() moves on until it returns nothing, so a second call on the
// same object would give an empty list.
QByteArrayList viewOf(HexViewLines& lines) {
    QByteArrayList view;
    while (const std::optional<HexViewLine> line = lines.next())
        view.append(shown(line->lineEnds, line->text.toByteArray()));
    return view;
}

// Dump lines as the tables write them: the address in hex, a blank, the line's bytes in hex.
QByteArrayList dumpOf(const HexDumpLines& lines) {
    QByteArrayList dump;
    // The bytes must be a multiple of 16, since sliced() may not reach past the end. The 32-bit
    // sum wraps as the dump's addresses do: 0xfffffff0 + 16 is 0.
    for (qsizetype at = 0; at < lines.bytes.size(); at += 16) {
        const quint32 address = lines.address + static_cast<quint32>(at);
        dump.append(QByteArray::number(address, 16).rightJustified(8, '0') + ' ' +
                    lines.bytes.sliced(at, 16).toByteArray().toHex());
    }
    return dump;
}

QByteArray dumpLine(quint32 address, const QByteArray& bytes) {
    return QByteArray::number(address, 16).rightJustified(8, '0') + ' ' + bytes.toHex();
}

// As many zero bytes as asked, added in blocks of at most 1 MiB to a view of one row.
void addZeros(HexLineAssembler& assembler, qint64 count) {
    const QByteArray zeros(1 << 20, '\0');
    // The last step may take count below zero, which also ends the loop. For 0xFFFFFFF4 bytes,
    // 4095 full blocks are added, then one of 1048564, and count ends at -12.
    for (; count > 0; count -= zeros.size())
        (void)assembler.add(QByteArrayView(zeros).first(std::min<qint64>(count, zeros.size())), 1);
}

// A console reduced to rows of text, as the HEX view would show them.
struct Rows {
    // The first row's address is there from the start because the assembler doesn't send it: its
    // first text begins with the groups.
    QByteArrayList rows{"00000000:"};

    void write(HexViewLines& lines) {
        while (const std::optional<HexViewLine> line = lines.next()) {
            // Line ends come before the text. With 0 the text continues the last row; with 3 two
            // rows stay blank and the text lands in the third, so skipped lines still count as
            // rows.
            for (int i = 0; i < line->lineEnds; ++i)
                rows.append(QByteArray());
            rows.last() += line->text;
        }
    }
};

} // namespace

class tst_HexLineAssembler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addsABlock_data();
    void addsABlock();
    void keepsTheUnfinishedLineForTheDump_data();
    void keepsTheUnfinishedLineForTheDump();
    void clearStartsAFreshLine();
    void blocksOfAnySizeGiveTheSameLines_data();
    void blocksOfAnySizeGiveTheSameLines();
};

void tst_HexLineAssembler::addsABlock_data() {
    QTest::addColumn<qint64>("before"); // zero bytes added first
    // Blocks added one by one before the tested one; what they return is thrown away, so the view
    // and dump columns describe the last block alone.
    QTest::addColumn<QByteArrayList>("earlier");
    QTest::addColumn<QByteArray>("block");
    // The height of the view in rows. A block that ends more lines than this lets the view skip
    // some; 0 turns skipping off.
    QTest::addColumn<int>("rows");
    QTest::addColumn<QByteArrayList>("view");
    QTest::addColumn<QByteArrayList>("dump");
    QTest::addColumn<QByteArray>("hexLine");
    // Counts bytes, not characters: "ab[01]" is 3, because a marked byte takes four characters.
    QTest::addColumn<qsizetype>("hexLineCount");
    QTest::addColumn<quint32>("hexAddress");

    QTest::newRow("empty block") << qint64(0) << QByteArrayList{} << QByteArray() << 20 << QByteArrayList{}
                                 << QByteArrayList{} << QByteArray("00000000:") << qsizetype(0) << 0u;
    QTest::newRow("empty block after an unfinished line")
        << qint64(0) << QByteArrayList{"ab\x01"} << QByteArray() << 20 << QByteArrayList{} << QByteArrayList{}
        << QByteArray("00000000:ab[01]") << qsizetype(3) << 0u;
    // Bytes 0 to 15 complete the first row and go to the dump. The 17th opens row 0x10 in the view
    // but stays out of the dump, held as the unfinished line.
    QTest::newRow("17 bytes") << qint64(0) << QByteArrayList{} << bytesFrom(0, 17) << 20
                              << QByteArrayList{"0| 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f",
                                                "1|00000010: 10"}
                              << QByteArrayList{"00000000 000102030405060708090a0b0c0d0e0f"}
                              << QByteArray("00000010:[10]") << qsizetype(1) << 0x10u;
    // The sixth byte fills the row, and the next row's address is written at once, without waiting
    // for more data. The dump line holds all 16 bytes, although ten came with the earlier block.
    QTest::newRow("a line split over two blocks")
        << qint64(0) << QByteArrayList{bytesFrom(0x30, 10)} << bytesFrom(0x3a, 6) << 20
        << QByteArrayList{"0| 3a 3b 3c 3d 3e 3f", "1|00000010:"}
        << QByteArrayList{"00000000 303132333435363738393a3b3c3d3e3f"} << QByteArray("00000010:")
        << qsizetype(0) << 0x10u;
    QTest::newRow("a line split over three blocks")
        << qint64(0) << QByteArrayList{bytesFrom(0x30, 5), bytesFrom(0x35, 5)} << bytesFrom(0x3a, 8) << 20
        << QByteArrayList{"0| 3a 3b 3c 3d 3e 3f", "1|00000010: 40 41"}
        << QByteArrayList{"00000000 303132333435363738393a3b3c3d3e3f"} << QByteArray("00000010:@A")
        << qsizetype(2) << 0x10u;
    QTest::newRow("a block exactly filling lines")
        << qint64(0) << QByteArrayList{} << bytesFrom(0, 32) << 20
        << QByteArrayList{shown(0, groupsOf(bytesFrom(0, 16))),
                          shown(1, "00000010:" + groupsOf(bytesFrom(16, 16))), "1|00000020:"}
        << QByteArrayList{dumpLine(0, bytesFrom(0, 16)), dumpLine(16, bytesFrom(16, 16))}
        << QByteArray("00000020:") << qsizetype(0) << 0x20u;
    QTest::newRow("a block filling the unfinished line and one more")
        << qint64(0) << QByteArrayList{bytesFrom(0, 4)} << bytesFrom(4, 28) << 20
        << QByteArrayList{shown(0, groupsOf(bytesFrom(4, 12))),
                          shown(1, "00000010:" + groupsOf(bytesFrom(16, 16))), "1|00000020:"}
        << QByteArrayList{dumpLine(0, bytesFrom(0, 16)), dumpLine(16, bytesFrom(16, 16))}
        << QByteArray("00000020:") << qsizetype(0) << 0x20u;
    QTest::newRow("one row") << qint64(0) << QByteArrayList{} << bytesFrom(0, 16) << 1
                             << QByteArrayList{shown(0, groupsOf(bytesFrom(0, 16))), "1|00000010:"}
                             << QByteArrayList{dumpLine(0, bytesFrom(0, 16))} << QByteArray("00000010:")
                             << qsizetype(0) << 0x10u;
    // Three lines end in a view of two rows: the first is never drawn, the view jumps past it.
    QTest::newRow("jump scroll past one line")
        << qint64(0) << QByteArrayList{} << bytesFrom(0, 48) << 2
        << QByteArrayList{shown(1, "00000010:" + groupsOf(bytesFrom(16, 16))),
                          shown(1, "00000020:" + groupsOf(bytesFrom(32, 16))), "1|00000030:"}
        << QByteArrayList{dumpLine(0, bytesFrom(0, 16)), dumpLine(16, bytesFrom(16, 16)),
                          dumpLine(32, bytesFrom(32, 16))}
        << QByteArray("00000030:") << qsizetype(0) << 0x30u;
    // 10 + 40 bytes make three whole lines and two bytes over. Drawing resumes at 0x20, two line
    // ends below the unfinished row 0, so the rest of row 0 and row 0x10 are never drawn. The dump
    // still gets all three lines.
    QTest::newRow("jump scroll past the unfinished line")
        << qint64(0) << QByteArrayList{bytesFrom(0, 10)} << bytesFrom(10, 40) << 1
        << QByteArrayList{shown(2, "00000020:" + groupsOf(bytesFrom(32, 16))),
                          shown(1, "00000030:" + groupsOf("\x30\x31"))}
        << QByteArrayList{dumpLine(0, bytesFrom(0, 16)), dumpLine(16, bytesFrom(16, 16)),
                          dumpLine(32, bytesFrom(32, 16))}
        << QByteArray("00000030:01") << qsizetype(2) << 0x30u;
    QTest::newRow("no rows: every line is drawn")
        << qint64(0) << QByteArrayList{} << bytesFrom(0, 40) << 0
        << QByteArrayList{shown(0, groupsOf(bytesFrom(0, 16))),
                          shown(1, "00000010:" + groupsOf(bytesFrom(16, 16))),
                          shown(1, "00000020:" + groupsOf(bytesFrom(32, 8)))}
        << QByteArrayList{dumpLine(0, bytesFrom(0, 16)), dumpLine(16, bytesFrom(16, 16))}
        << "00000020:" + bytesFrom(32, 8) << qsizetype(8) << 0x20u;
    // 0xFFFFFFF4 bytes leave four zeros in the row at 0xFFFFFFF0. Twelve of the 30 new bytes fill
    // it, 16 make the line at address 0, and the last two, 0x5d and 0x5e, wait at 0x10.
    QTest::newRow("address wrap past 4 GiB")
        << qint64(0xFFFFFFF4) << QByteArrayList{} << bytesFrom(0x41, 30) << 20
        << QByteArrayList{shown(0, groupsOf(bytesFrom(0x41, 12))),
                          shown(1, "00000000:" + groupsOf(bytesFrom(0x4d, 16))),
                          shown(1, "00000010:" + groupsOf("]^"))}
        << QByteArrayList{dumpLine(0xFFFFFFF0, QByteArray(4, '\0') + bytesFrom(0x41, 12)),
                          dumpLine(0, bytesFrom(0x4d, 16))}
        << QByteArray("00000010:]^") << qsizetype(2) << 0x10u;
    // The line ends are counted across the wrap: from row 0xFFFFFFE0 to row 0x10 there are three,
    // by way of 0xFFFFFFF0 and 0.
    QTest::newRow("jump scroll across the wrap")
        << qint64(0xFFFFFFE0) << QByteArrayList{} << bytesFrom(0, 64) << 1
        << QByteArrayList{shown(3, "00000010:" + groupsOf(bytesFrom(48, 16))), "1|00000020:"}
        << QByteArrayList{dumpLine(0xFFFFFFE0, bytesFrom(0, 16)), dumpLine(0xFFFFFFF0, bytesFrom(16, 16)),
                          dumpLine(0, bytesFrom(32, 16)), dumpLine(16, bytesFrom(48, 16))}
        << QByteArray("00000020:") << qsizetype(0) << 0x20u;
}

void tst_HexLineAssembler::addsABlock() {
    QFETCH(qint64, before);
    QFETCH(QByteArrayList, earlier);
    QFETCH(QByteArray, block);
    QFETCH(int, rows);
    QFETCH(QByteArrayList, view);
    QFETCH(QByteArrayList, dump);
    QFETCH(QByteArray, hexLine);
    QFETCH(qsizetype, hexLineCount);
    QFETCH(quint32, hexAddress);

    HexLineAssembler assembler;
    addZeros(assembler, before);
    for (const QByteArray& bytes : earlier)
        (void)assembler.add(bytes, rows);
    HexLineAssembler::Added added = assembler.add(block, rows);

    QCOMPARE(viewOf(added.view), view);
    // The dump comes in two parts: the line begun by earlier blocks, then the lines lying wholly
    // in this block. When the first is present, the second's address must be 16 further on even if
    // it has no bytes, as after 10 bytes and then 6.
    QCOMPARE(dumpOf(added.finished) + dumpOf(added.whole), dump);
    // The block's whole lines follow the line it finished.
    if (!added.finished.bytes.isEmpty())
        QCOMPARE(added.whole.address, added.finished.address + 16);
    QCOMPARE(assembler.HexLine(), hexLine);
    QCOMPARE(assembler.HexLineCount(), hexLineCount);
    QCOMPARE(assembler.HexAddress(), hexAddress);
}

void tst_HexLineAssembler::keepsTheUnfinishedLineForTheDump_data() {
    QTest::addColumn<QByteArrayList>("blocks");
    QTest::addColumn<QByteArray>("line");
    // With no bytes held, the line still has its address, the three blanks before the text and its
    // line end. Short lines aren't padded to the full width.
    QTest::newRow("nothing received") << QByteArrayList{} << QByteArray("00000000:   \r\n");
    QTest::newRow("marked bytes") << QByteArrayList{"x\xb0"} << QByteArray("00000000: 78 b0   x[b0]\r\n");
    QTest::newRow("fifteen bytes over two blocks")
        << QByteArrayList{"Hello, w", "orld!\r\n"}
        << QByteArray("00000000: 48 65 6c 6c 6f 2c 20 77 6f 72 6c 64 21 0d 0a   Hello, world![0d][0a]\r\n");
    // Sixteen bytes leave nothing unfinished, so the result is the empty line at the next address,
    // not the line just completed.
    QTest::newRow("a finished line") << QByteArrayList{"0123456789abcdef"} << QByteArray("00000010:   \r\n");
    QTest::newRow("after a finished line")
        << QByteArrayList{"0123456789abcdef~\x7f"} << QByteArray("00000010: 7e 7f   ~[7f]\r\n");
}

void tst_HexLineAssembler::keepsTheUnfinishedLineForTheDump() {
    QFETCH(QByteArrayList, blocks);
    QFETCH(QByteArray, line);
    HexLineAssembler assembler;
    for (const QByteArray& block : blocks)
        (void)assembler.add(block, 20);
    QCOMPARE(assembler.unfinishedDumpLine(), line);
}

void tst_HexLineAssembler::clearStartsAFreshLine() {
    HexLineAssembler assembler;
    (void)assembler.add(bytesFrom(0, 40), 20);
    // The 40 bytes left eight pending at address 0x20. Both must go: with the eight kept, the 16
    // bytes added below would complete a line halfway through.
    assembler.clear();
    QCOMPARE(assembler.HexLine(), QByteArray("00000000:"));
    QCOMPARE(assembler.HexLineCount(), 0);
    QCOMPARE(assembler.HexAddress(), 0u);
    // The lines read the block, so it lives as long as they do.
    const QByteArray block = bytesFrom(0x61, 16);
    HexLineAssembler::Added added = assembler.add(block, 20);
    QCOMPARE(viewOf(added.view), QByteArrayList({shown(0, groupsOf(block)), "1|00000010:"}));
    QCOMPARE(dumpOf(added.finished) + dumpOf(added.whole), QByteArrayList{dumpLine(0, block)});
}

void tst_HexLineAssembler::blocksOfAnySizeGiveTheSameLines_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("no rows") << 0;
    QTest::newRow("one row") << 1;
    QTest::newRow("the HEX view's rows") << 18;
}

void tst_HexLineAssembler::blocksOfAnySizeGiveTheSameLines() {
    QFETCH(int, rows);
    QByteArray bytes;
    for (int i = 0; i < 5000; ++i)
        bytes.append(static_cast<char>(i * 7 + i / 13));
    QList<qsizetype> sizes;
    // Sizes up to 69 fall below, on and just past the row limits 16, 32, 48 and 64.
    for (qsizetype size = 0; size < 70; ++size)
        sizes.append(size);
    sizes.append({256, 4096});

    for (const qsizetype size : sizes) {
        HexLineAssembler whole;
        HexLineAssembler pieces;
        Rows wholeRows;
        Rows pieceRows;
        QByteArrayList wholeDump;
        QByteArrayList pieceDump;
        // The view and the dump lines are both read here, while the block they refer to still
        // exists.
        const auto add = [rows](HexLineAssembler& assembler, QByteArrayView block, Rows& shownRows,
                                QByteArrayList& dump) {
            HexLineAssembler::Added added = assembler.add(block, rows);
            shownRows.write(added.view);
            dump += dumpOf(added.finished) + dumpOf(added.whole);
        };
        add(whole, bytes, wholeRows, wholeDump);
        // Size 0 is raised to 1, or the loop would not advance. The last piece is cut to what is
        // left: with size 7, 714 pieces cover 4998 bytes and the last has two.
        for (qsizetype at = 0; at < bytes.size(); at += std::max<qsizetype>(size, 1))
            add(pieces,
                QByteArrayView(bytes).sliced(at, std::min(std::max<qsizetype>(size, 1), bytes.size() - at)),
                pieceRows, pieceDump);

        QCOMPARE(wholeDump, pieceDump);
        // 5000 bytes make 312 whole lines; the eight left over are compared as the unfinished line
        // at the end.
        QCOMPARE(wholeDump.size(), bytes.size() / 16);
        // Rows skipped by a jump must still be counted through line ends, so both replays have 313
        // rows.
        QCOMPARE(wholeRows.rows.size(), pieceRows.rows.size());
        // What a view of that many rows shows (and the row above, in its margin) is the same.
        const qsizetype kept = rows >= 1 ? rows + 1 : wholeRows.rows.size();
        // Older rows may differ, since the single block skips lines that small pieces drew. For 18
        // rows the last 19 are compared; with 0 nothing is skipped, so all of them are.
        QCOMPARE(wholeRows.rows.mid(wholeRows.rows.size() - kept),
                 pieceRows.rows.mid(pieceRows.rows.size() - kept));
        QCOMPARE(whole.unfinishedDumpLine(), pieces.unfinishedDumpLine());
    }
}

QTEST_MAIN(tst_HexLineAssembler)
#include "tst_HexLineAssembler.moc"
