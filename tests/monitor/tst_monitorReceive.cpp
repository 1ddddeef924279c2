#include "../views/DumpText.h"
#include "GridCellPicture.h"
#include "MonitorFixture.h"
#include "PoppedMenu.h"
#include "SmallDisk.h"
#include "codec/SnapCell.h"
#include "links/SerialLink.h"
#include "platform/PlatformError.h"

#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

namespace {

const QColor white(0xFF, 0xFF, 0xFF);
const QColor black(0x00, 0x00, 0x00);
const QColor yellow(0xFF, 0xFF, 0x00);
const QColor grey(0x80, 0x80, 0x80);

// A console of the same make, size and font as a view, written by hand: what the view should show.
class ExpectedConsole {
public:
    explicit ExpectedConsole(const TksCrtPanel& like) {
        m_crt.setFont(like.font());
        m_crt.resize(like.size());
        m_crt.setColor(like.Color());
        // A hidden console holds its resize back until it shows.
        m_crt.setAttribute(Qt::WA_DontShowOnScreen);
        m_crt.show();
    }

    ExpectedConsole& text(QByteArrayView text, const QColor& fore = white, const QColor& back = black) {
        m_crt.setColorText(fore);
        m_crt.setColorBack(back);
        m_crt.Write(text);
        return *this;
    }
    ExpectedConsole& marked(QByteArrayView digits) { return text(digits, yellow, grey); }
    ExpectedConsole& lines(const QByteArrayList& lines) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                m_crt.WriteLn();
            text(lines[i]);
        }
        return *this;
    }

    [[nodiscard]] const TksCrtPanel& console() const { return m_crt; }
    [[nodiscard]] QImage image() { return m_crt.grab().toImage(); }

private:
    TksCrtPanel m_crt;
};

QImage picture(TksCrtPanel* view) {
    return view->grab().toImage();
}

QByteArray bytesFrom(int first, int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(static_cast<char>(first + i));
    return bytes;
}

// The HEX view's text of a line: its address and one group per byte.
QByteArray hexLine(int address, const QByteArray& bytes) {
    QByteArray line = QByteArray::number(address, 16).rightJustified(8, '0') + ':';
    for (const char byte : bytes)
        line += ' ' + QByteArray(1, byte).toHex();
    return line;
}

// Whether a pixel inside the rows from..to (inclusive) of a console picture passes the test.
template <typename Test>
bool anyPixelInRows(const QImage& image, const TksCrtPanel& view, int from, int to, Test test) {
    const int top = std::max(0, from * view.LineHeight() + 4);
    const int bottom = std::min(image.height(), (to + 1) * view.LineHeight() + 4);
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (test(image.pixelColor(x, y)))
                return true;
        }
    }
    return false;
}

// Text is drawn smoothed: its brightest pixels show its colour's hue, not the exact value.
bool isGreyBack(const QColor& pixel) {
    return pixel.rgb() == grey.rgb();
}
bool isWhiteInk(const QColor& pixel) {
    return pixel.red() > 180 && pixel.red() == pixel.green() && pixel.green() == pixel.blue();
}
bool isYellowInk(const QColor& pixel) {
    return pixel.red() > 180 && pixel.red() == pixel.green() && pixel.blue() < 0x80;
}

// The fixture with its panels laid out and on screen, so the consoles have their real sizes.
struct ShownFixture : MonitorFixture {
    ShownFixture() {
        init();
        panelA.show();
    }
};

// Twenty bytes in view B and its stored dump, and both as they were then, for a save that fails.
struct ShownDump : ShownFixture {
    ShownDump() {
        a().chkHexMonitor->setChecked(true);
        panelA.ShowReceived(bytesFrom(0x41, 20));
        dump = dumpText(panelA.hexDump());
        hex = picture(a().crtHex);
    }
    // Save from the menu, with the path typed into the file dialog.
    void saveAs(const QString& path) {
        QFileDialog* dialog = panelA.components().dlgSave;
        QTimer::singleShot(0, dialog, [dialog, path] {
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        });
        a().actSaveData->trigger();
    }

    QByteArray dump;
    QImage hex;
};

} // namespace

class tst_monitorReceive : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void viewsStartAsLaidOut();
    void carriageReturnAndLineFeedStayOnTheRow();
    void longMarkedRunWrapsAsByteByByte();
    void floodShowsWhatSmallBlocksWould_data();
    void floodShowsWhatSmallBlocksWould();
    void byteClassesInEachView_data();
    void byteClassesInEachView();
    void hexViewBreaksLinesEvery16Bytes_data();
    void hexViewBreaksLinesEvery16Bytes();
    void gridFillsColumnsUpTo500();
    void gridShowsCodesWholeWithTheirValueAsTip();
    void blockWithAllViewsOffChangesNothing();
    void viewsContinueWhereTheyStood();
    void savedDumpHoldsTheUnfinishedLine_data();
    void savedDumpHoldsTheUnfinishedLine();
    void saveActionAsksInTheProgramFolder();
    void failedSaveKeepsTheDumpAndShowsTheError();
    void droppedLinesAreToldAndTheRestIsSaved();
    void saveOnAFullDiskKeepsTheFileAndTheDump();
    void saveIsOfferedOnTheHexView();
    void bytesFromTheLineReachTheViews();
};

void tst_monitorReceive::viewsStartAsLaidOut() {
    ShownFixture fixture;
    Ui::TfrmMonitor& ui = fixture.a();
    QVERIFY(ui.chkTrMonitor->isChecked());
    QVERIFY(!ui.chkHexMonitor->isChecked());
    QVERIFY(!ui.chkGridMonitor->isChecked());
    // The HEX view is wide enough for a whole line, which the tests below rely on.
    QVERIFY(ui.crtHex->ManyCol() >= 9 + 16 * 3);
    QCOMPARE(picture(ui.crtHex), ExpectedConsole(*ui.crtHex).text("00000000:").image());
}

void tst_monitorReceive::carriageReturnAndLineFeedStayOnTheRow() {
    ShownFixture fixture;
    TksCrtPanel* view = fixture.a().crtTR;
    fixture.panelA.ShowReceived("OK\r\n");

    ExpectedConsole expected(*view);
    expected.text("OK").marked("0d").marked("0a");
    QCOMPARE(view->ManyCol(), expected.console().ManyCol());
    const QImage shown = picture(view);
    QCOMPARE(shown, expected.image());
    QCOMPARE(view->CursorY(), 0);
    QVERIFY(anyPixelInRows(shown, *view, 0, 0, isWhiteInk));
    QVERIFY(anyPixelInRows(shown, *view, 0, 0, isYellowInk));
    QVERIFY(anyPixelInRows(shown, *view, 0, 0, isGreyBack));
    QVERIFY(!anyPixelInRows(shown, *view, 1, view->ManyRow(), isGreyBack));
}

void tst_monitorReceive::longMarkedRunWrapsAsByteByByte() {
    ShownFixture fixture;
    TksCrtPanel* view = fixture.a().crtTR;
    const QByteArray block = "ab" + bytesFrom(0x80, 100) + "\r\ncd" + QByteArray(70, '\x1b');
    fixture.panelA.ShowReceived(block);

    ExpectedConsole expected(*view);
    for (const char byte : block) {
        if (byte >= 0x20 && byte <= 0x7E)
            expected.text(QByteArray(1, byte));
        else
            expected.marked(QByteArray(1, byte).toHex());
    }
    QCOMPARE(picture(view), expected.image());
    QCOMPARE(view->CursorY(), expected.console().CursorY());
}

void tst_monitorReceive::floodShowsWhatSmallBlocksWould_data() {
    QTest::addColumn<QByteArray>("block");
    QByteArray mixed;
    quint32 state = 12345;
    for (int i = 0; i < 5000; ++i) {
        state = state * 1103515245U + 12345U;
        mixed.append(static_cast<char>(state >> 24 & 1 ? 0x20 + (state >> 16) % 95 : state >> 16));
    }
    QTest::newRow("text and marked bytes") << mixed;
    // Whichever the column count, one of these starts a kept row on a marked byte's second digit.
    QTest::newRow("marked bytes") << QByteArray(3000, '\x01');
    QTest::newRow("marked bytes after one letter") << "A" + QByteArray(3000, '\x01');
    QTest::newRow("text") << QByteArray(5000, 'x');
    QTest::newRow("a screen's worth") << mixed.left(700);
}

void tst_monitorReceive::floodShowsWhatSmallBlocksWould() {
    QFETCH(QByteArray, block);
    ShownFixture fixture;
    fixture.panelB.show();
    Ui::TfrmMonitor& whole = fixture.a();
    Ui::TfrmMonitor& pieces = fixture.b();
    QCOMPARE(pieces.crtTR->size(), whole.crtTR->size());
    QCOMPARE(pieces.crtHex->size(), whole.crtHex->size());
    for (Ui::TfrmMonitor* ui : {&whole, &pieces}) {
        ui->chkHexMonitor->setChecked(true);
        ui->chkGridMonitor->setChecked(false);
    }
    // Views that do not start at the top-left corner.
    for (TfrmMonitor* panel : {&fixture.panelA, &fixture.panelB})
        panel->ShowReceived("start");

    fixture.panelA.ShowReceived(block);
    for (qsizetype at = 0; at < block.size(); at += 7)
        fixture.panelB.ShowReceived(block.mid(at, 7));

    for (auto view : {&Ui::TfrmMonitor::crtTR, &Ui::TfrmMonitor::crtHex}) {
        QCOMPARE(picture(whole.*view), picture(pieces.*view));
        QCOMPARE((whole.*view)->CursorX(), (pieces.*view)->CursorX());
        QCOMPARE((whole.*view)->CursorY(), (pieces.*view)->CursorY());
    }
    QCOMPARE(dumpText(fixture.panelA.hexDump()), dumpText(fixture.panelB.hexDump()));
}

void tst_monitorReceive::byteClassesInEachView_data() {
    QTest::addColumn<QByteArray>("byte");
    QTest::addColumn<QByteArray>("marked"); // view A: empty when shown as itself
    QTest::addColumn<QString>("cell");
    QTest::newRow("blank") << QByteArray(" ") << QByteArray() << "(20)";
    QTest::newRow("7f") << QByteArray("\x7f") << QByteArray("7f") << QString(QChar(0x7F));
    QTest::newRow("b0") << QByteArray("\xb0") << QByteArray("b0") << "(b0)";
    QTest::newRow("nul") << QByteArray(1, '\0') << QByteArray("00") << "(00)";
}

void tst_monitorReceive::byteClassesInEachView() {
    QFETCH(QByteArray, byte);
    QFETCH(QByteArray, marked);
    QFETCH(QString, cell);

    ShownFixture fixture;
    Ui::TfrmMonitor& ui = fixture.a();
    ui.chkHexMonitor->setChecked(true);
    ui.chkGridMonitor->setChecked(true);
    fixture.panelA.ShowReceived("A" + byte + "A");

    ExpectedConsole textView(*ui.crtTR);
    if (marked.isEmpty())
        textView.text("A" + byte + "A");
    else
        textView.text("A").marked(marked).text("A");
    QCOMPARE(picture(ui.crtTR), textView.image());
    QCOMPARE(picture(ui.crtHex), ExpectedConsole(*ui.crtHex).lines({hexLine(0, "A" + byte + "A")}).image());
    QCOMPARE(ui.grdSnap->Cells(1, 2), QStringLiteral("A"));
    QCOMPARE(ui.grdSnap->Cells(2, 2), cell);
    QCOMPARE(ui.grdSnap->Cells(3, 2), QStringLiteral("A"));
}

void tst_monitorReceive::hexViewBreaksLinesEvery16Bytes_data() {
    QTest::addColumn<QByteArrayList>("blocks");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::newRow("17 in one block") << QByteArrayList{bytesFrom(0, 17)}
                                     << QByteArrayList{hexLine(0, bytesFrom(0, 16)), hexLine(16, "\x10")};
    QTest::newRow("10 then 6") << QByteArrayList{bytesFrom(0, 10), bytesFrom(10, 6)}
                               << QByteArrayList{hexLine(0, bytesFrom(0, 16)), hexLine(16, {})};
    QTest::newRow("10 alone") << QByteArrayList{bytesFrom(0, 10)}
                              << QByteArrayList{hexLine(0, bytesFrom(0, 10))};
    QTest::newRow("40 in one block") << QByteArrayList{bytesFrom(0x30, 40)}
                                     << QByteArrayList{hexLine(0, bytesFrom(0x30, 16)),
                                                       hexLine(16, bytesFrom(0x40, 16)),
                                                       hexLine(32, bytesFrom(0x50, 8))};
}

void tst_monitorReceive::hexViewBreaksLinesEvery16Bytes() {
    QFETCH(QByteArrayList, blocks);
    QFETCH(QByteArrayList, lines);

    ShownFixture fixture;
    Ui::TfrmMonitor& ui = fixture.a();
    ui.chkHexMonitor->setChecked(true);
    for (const QByteArray& block : blocks)
        fixture.panelA.ShowReceived(block);

    QCOMPARE(picture(ui.crtHex), ExpectedConsole(*ui.crtHex).lines(lines).image());
    QCOMPARE(ui.crtHex->CursorY(), lines.size() - 1);
    // Each completed line went to the stored dump as well.
    QCOMPARE(dumpText(fixture.panelA.hexDump()).count("\r\n"), lines.size() - 1);
}

void tst_monitorReceive::gridShowsCodesWholeWithTheirValueAsTip() {
    ShownFixture fixture;
    Ui::TfrmMonitor& ui = fixture.a();
    ui.chkGridMonitor->setChecked(true);
    fixture.panelA.ShowReceived("\r\n \xff");

    StringGrid& grid = *ui.grdSnap;
    const QStringList cells = {"(0d)", "(0a)", "(20)", "(ff)"};
    const QStringList tips = {"0x0d · 13 · CR", "0x0a · 10 · LF", "0x20 · 32 · SP", "0xff · 255"};
    for (int col = 1; col <= 4; ++col) {
        const QString& text = cells[col - 1];
        QCOMPARE(grid.Cells(col, 2), text);
        // Every character lies inside the 25-pixel column, so the whole code is drawn.
        QVERIFY(grid.fontMetrics().horizontalAdvance(text) <= grid.columnWidth(col));
        const QImage shown = GridCellPicture::shown(grid, col, 2);
        QCOMPARE(shown, GridCellPicture::expected(grid, col, 2, text));
        QVERIFY(shown != GridCellPicture::expected(grid, col, 2, text.left(2) + QChar(0x2026)));
        QCOMPARE(GridCellPicture::toolTip(grid, col, 2), tips[col - 1]);
    }
}

void tst_monitorReceive::gridFillsColumnsUpTo500() {
    ShownFixture fixture;
    Ui::TfrmMonitor& ui = fixture.a();
    ui.chkGridMonitor->setChecked(true);
    fixture.panelA.ShowReceived(QByteArray(499, 'a'));
    fixture.panelA.ShowReceived(QByteArray("z") + QByteArray(100, 'b'));
    fixture.panelA.ShowReceived("c");

    QCOMPARE(ui.grdSnap->Cells(1, 2), QStringLiteral("a"));
    QCOMPARE(ui.grdSnap->Cells(499, 2), QStringLiteral("a"));
    QCOMPARE(ui.grdSnap->Cells(500, 2), QStringLiteral("z"));
    QCOMPARE(ui.grdSnap->Cells(500, 0), QStringLiteral("500"));
    QCOMPARE(ui.grdSnap->Cells(0, 2), QStringLiteral("Rcv"));
    QCOMPARE(ui.grdSnap->Cells(1, 1), QString());

    // A sent frame's reset lets the row fill from column 1 again.
    fixture.panelA.ClearSnap();
    fixture.panelA.ShowReceived("d");
    QCOMPARE(ui.grdSnap->Cells(1, 2), QStringLiteral("d"));
}

void tst_monitorReceive::blockWithAllViewsOffChangesNothing() {
    ShownFixture fixture;
    Ui::TfrmMonitor& ui = fixture.a();
    fixture.panelA.ShowReceived("abc\r");
    ui.chkHexMonitor->setChecked(true);
    ui.chkGridMonitor->setChecked(true);
    fixture.panelA.ShowReceived(bytesFrom(0x41, 20));
    const QImage text = picture(ui.crtTR);
    const QImage hex = picture(ui.crtHex);
    const QByteArray dump = dumpText(fixture.panelA.hexDump());

    for (QCheckBox* box : {ui.chkTrMonitor, ui.chkHexMonitor, ui.chkGridMonitor})
        box->setChecked(false);
    fixture.panelA.ShowReceived(bytesFrom(0, 40));

    QCOMPARE(picture(ui.crtTR), text);
    QCOMPARE(picture(ui.crtHex), hex);
    QCOMPARE(dumpText(fixture.panelA.hexDump()), dump);
    QCOMPARE(ui.grdSnap->Cells(20, 2), QStringLiteral("T"));
    QCOMPARE(ui.grdSnap->Cells(21, 2), QString());
}

void tst_monitorReceive::viewsContinueWhereTheyStood() {
    ShownFixture fixture;
    Ui::TfrmMonitor& ui = fixture.a();
    QList<QCheckBox*> boxes{ui.chkTrMonitor, ui.chkHexMonitor, ui.chkGridMonitor};
    const auto setViews = [&](bool on) {
        for (QCheckBox* box : boxes)
            box->setChecked(on);
    };
    setViews(true);
    fixture.panelA.ShowReceived("01234");
    setViews(false);
    fixture.panelA.ShowReceived("xxxxxxx");
    setViews(true);
    fixture.panelA.ShowReceived("56789abcdef");

    const QByteArray shown = "0123456789abcdef";
    QCOMPARE(picture(ui.crtTR), ExpectedConsole(*ui.crtTR).text(shown).image());
    QCOMPARE(picture(ui.crtHex),
             ExpectedConsole(*ui.crtHex).lines({hexLine(0, shown), hexLine(16, {})}).image());
    QCOMPARE(ui.grdSnap->Cells(5, 2), QStringLiteral("4"));
    QCOMPARE(ui.grdSnap->Cells(6, 2), QStringLiteral("5"));
    QCOMPARE(ui.grdSnap->Cells(17, 2), QString());
}

void tst_monitorReceive::savedDumpHoldsTheUnfinishedLine_data() {
    QTest::addColumn<QByteArrayList>("blocks");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("complete and unfinished")
        << QByteArrayList{"Hello, world!\r\n\x7f", "x\xb0"}
        << QByteArray(
               "00000000: 48 65 6c 6c 6f 2c 20 77 6f 72 6c 64 21 0d 0a 7f   Hello, world![0d][0a][7f]\r\n"
               "00000010: 78 b0   x[b0]\r\n");
    QTest::newRow("line with no bytes")
        << QByteArrayList{"0123456789abcdef"}
        << QByteArray("00000000: 30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66   0123456789abcdef\r\n"
                      "00000010:   \r\n");
    QTest::newRow("nothing received") << QByteArrayList{} << QByteArray("00000000:   \r\n");
}

void tst_monitorReceive::savedDumpHoldsTheUnfinishedLine() {
    QFETCH(QByteArrayList, blocks);
    QFETCH(QByteArray, file);

    ShownFixture fixture;
    Ui::TfrmMonitor& ui = fixture.a();
    ui.chkHexMonitor->setChecked(true);
    for (const QByteArray& block : blocks)
        fixture.panelA.ShowReceived(block);
    fixture.folder.write(QStringLiteral("dump.txt"), "old content that is longer than the dump of nothing");
    fixture.panelA.SaveHexDump(fixture.folder.filePath(QStringLiteral("dump.txt")));

    QCOMPARE(fixture.folder.read(QStringLiteral("dump.txt")), file);
    // The save clears the HEX view and its dump: the next byte starts a fresh line at 00000000.
    QCOMPARE(fixture.panelA.hexDump().lineCount(), 0);
    QCOMPARE(picture(ui.crtHex), ExpectedConsole(*ui.crtHex).text("00000000:").image());
    fixture.panelA.ShowReceived("Z");
    fixture.panelA.SaveHexDump(fixture.folder.filePath(QStringLiteral("again.txt")));
    QCOMPARE(fixture.folder.read(QStringLiteral("again.txt")), QByteArray("00000000: 5a   Z\r\n"));
}

void tst_monitorReceive::saveActionAsksInTheProgramFolder() {
    ShownFixture fixture;
    Ui::TfrmMonitor& ui = fixture.a();
    ui.chkHexMonitor->setChecked(true);
    fixture.panelA.ShowReceived("ab");
    QFileDialog* dialog = fixture.panelA.components().dlgSave;
    QString directory;
    QStringList filters;
    QTimer::singleShot(0, dialog, [&] {
        directory = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        dialog->selectFile(QStringLiteral("dump"));
        static_cast<QDialog*>(dialog)->accept();
    });
    ui.actSaveData->trigger();

    QCOMPARE(QDir(directory), QDir(fixture.folder.path()));
    QCOMPARE(filters, QStringList({QStringLiteral("Text 문서 (*.txt)"), QStringLiteral("모든 문서 (*)")}));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("(S) 수신-HEX 데이터 저장"));
    QCOMPARE(fixture.folder.read(QStringLiteral("dump.txt")), QByteArray("00000000: 61 62   ab\r\n"));
    QCOMPARE(fixture.panelA.hexDump().lineCount(), 0);
    QVERIFY(fixture.errors.messages().isEmpty());

    // A cancelled dialog saves nothing and keeps the dump.
    fixture.panelA.ShowReceived(QByteArray(16, 'c'));
    QTimer::singleShot(0, dialog, &QDialog::reject);
    ui.actSaveData->trigger();
    QCOMPARE(fixture.panelA.hexDump().lineCount(), 1);
}

void tst_monitorReceive::failedSaveKeepsTheDumpAndShowsTheError() {
    ShownDump fixture;
    QVERIFY(QDir(fixture.folder.path()).mkdir(QStringLiteral("dump.txt")));
    const QString path = fixture.folder.filePath(QStringLiteral("dump.txt"));

    QVERIFY_THROWS_EXCEPTION(PlatformError, fixture.panelA.SaveHexDump(path));
    // The directory is taken as the file name, as a user typing it would.
    fixture.saveAs(path);

    QCOMPARE(fixture.errors.messages().size(), 1);
    QVERIFY2(fixture.errors.messages().constFirst().startsWith(QStringLiteral("Cannot create file \"")),
             qPrintable(fixture.errors.messages().constFirst()));
    QVERIFY(fixture.errors.messages().constFirst().contains(QDir::toNativeSeparators(path)));
    QCOMPARE(dumpText(fixture.panelA.hexDump()), fixture.dump);
    QCOMPARE(picture(fixture.a().crtHex), fixture.hex);
    QVERIFY(QFileInfo(path).isDir());
}

void tst_monitorReceive::saveOnAFullDiskKeepsTheFileAndTheDump() {
    SmallDisk disk;
    REQUIRE_SMALL_DISK(disk);
    ShownDump fixture;
    disk.write(QStringLiteral("dump.txt"), "an older dump\r\n");
    disk.fill();
    const QString path = disk.filePath(QStringLiteral("dump.txt"));

    fixture.saveAs(path);

    QCOMPARE(fixture.errors.messages(),
             QStringList{QStringLiteral("Cannot write file \"%1\". no space left on the device").arg(path)});
    QCOMPARE(disk.read(QStringLiteral("dump.txt")), QByteArray("an older dump\r\n"));
    QCOMPARE(disk.names(), QStringList{QStringLiteral("dump.txt")});
    QCOMPARE(dumpText(fixture.panelA.hexDump()), fixture.dump);
    QCOMPARE(picture(fixture.a().crtHex), fixture.hex);
}

void tst_monitorReceive::droppedLinesAreToldAndTheRestIsSaved() {
    ShownFixture fixture;
    Ui::TfrmMonitor& ui = fixture.a();
    ui.chkTrMonitor->setChecked(false);
    ui.chkHexMonitor->setChecked(true);
    constexpr qsizetype keptLines = HexDumpStream::defaultCapacity / 16;
    const QByteArray block(16 * 4096, '\x01');
    qsizetype lines = 0;
    while (lines <= keptLines + 10) {
        fixture.panelA.ShowReceived(block);
        lines += 4096;
    }
    const qsizetype dropped = lines - keptLines;
    QCOMPARE(fixture.panelA.hexDump().lineCount(), keptLines);
    QCOMPARE(fixture.panelA.hexDump().droppedLines(), dropped);

    QFileDialog* dialog = fixture.panelA.components().dlgSave;
    QString title;
    QTimer::singleShot(0, dialog, [&] {
        title = dialog->windowTitle();
        dialog->reject();
    });
    ui.actSaveData->trigger();
    QVERIFY2(title.contains(QString::number(dropped)), qPrintable(title));
    // Long sessions belong in a capture, and the dialog says where that is.
    QVERIFY2(title.contains(QStringLiteral("파일로 기록")), qPrintable(title));

    // The file holds the newest lines that fit, oldest first, then the empty current line.
    const QByteArray kept = dumpText(fixture.panelA.hexDump());
    QVERIFY(kept.startsWith(hexLine(int(dropped * 16), QByteArray(16, '\x01'))));
    fixture.panelA.SaveHexDump(fixture.folder.filePath(QStringLiteral("dump.txt")));
    QCOMPARE(fixture.folder.read(QStringLiteral("dump.txt")),
             kept + hexLine(int(lines * 16), {}) + "   \r\n");
}

void tst_monitorReceive::saveIsOfferedOnTheHexView() {
    ShownFixture fixture;
    Ui::TfrmMonitor& ui = fixture.a();
    QCOMPARE(ui.ksFlat1->contextMenuPolicy(), Qt::ActionsContextMenu);
    QVERIFY(ui.ksFlat1->actions().contains(ui.actSaveData));
    QMenu* menu = openContextMenu(ui.crtHex);
    QVERIFY(menu);
    QVERIFY(menu->actions().contains(ui.actSaveData));
    menu->close();
    QCOMPARE(ui.actSaveData->text(), QStringLiteral("(&S) 수신-HEX 데이터 저장"));
    QVERIFY(ui.actSaveData->shortcut().isEmpty());
}

void tst_monitorReceive::bytesFromTheLineReachTheViews() {
    PtyPair line;
    QVERIFY(line.isValid());
    MonitorFixture fixture;
    fixture.initOnCom3(line);
    fixture.panelA.show();
    Ui::TfrmMonitor& ui = fixture.a();
    QVERIFY(fixture.panelA.serialPort()->isOpen());
    ui.chkHexMonitor->setChecked(true);
    ui.chkGridMonitor->setChecked(true);

    const QByteArray sent = bytesFrom(0x20, 40) + "\r\n";
    line.write(sent.left(7));
    line.write(sent.mid(7));
    QTRY_COMPARE_WITH_TIMEOUT(ui.grdSnap->Cells(42, 2), QStringLiteral("(0a)"), 10000);
    QCOMPARE(ui.grdSnap->Cells(1, 2), QStringLiteral("(20)"));
    QCOMPARE(ui.grdSnap->Cells(2, 2), QStringLiteral("!"));
    QCOMPARE(ui.grdSnap->Cells(43, 2), QString());
    QCOMPARE(dumpText(fixture.panelA.hexDump()), hexLine(0, sent.left(16)) + "    !\"#$%&'()*+,-./\r\n" +
                                                     hexLine(16, sent.mid(16, 16)) +
                                                     "   0123456789:;<=>?\r\n");
    QCOMPARE(picture(ui.crtTR),
             ExpectedConsole(*ui.crtTR).text(sent.left(40)).marked("0d").marked("0a").image());
    QVERIFY(fixture.errors.messages().isEmpty());
}

QTEST_MAIN(tst_monitorReceive)
#include "tst_monitorReceive.moc"
