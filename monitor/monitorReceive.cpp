// Receive path: the bytes a link delivers, shown in the text view (A), the HEX view (B) with its
// stored dump, and the grid snapshot (C).

#include "ErrorHandler.h"
#include "HexDumpStream.h"
#include "PlatformError.h"
#include "SerialPortComponent.h"
#include "SnapCell.h"
#include "TcpPortComponent.h"
#include "monitor.h"
#include "ui_monitor.h"

#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

constexpr char hexDigits[] = "0123456789abcdef";
const QColor runText(0xFF, 0xFF, 0xFF);
const QColor runBack(0x00, 0x00, 0x00);
const QColor markedText(0xFF, 0xFF, 0x00);
const QColor markedBack(0x80, 0x80, 0x80);

bool isPrintable(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x7E;
}

// The cells that bytes take in the text view: one for a printable byte, two for a marked one.
qsizetype textViewCells(const unsigned char* bytes, qsizetype count) {
    // Summed in an int over bounded stretches: the compiler makes vector code of that loop.
    constexpr qsizetype stretch = 1 << 16;
    qsizetype cells = count;
    for (qsizetype at = 0; at < count; at += stretch) {
        const qsizetype end = std::min(count, at + stretch);
        int marked = 0;
        for (qsizetype i = at; i < end; ++i)
            marked += !isPrintable(bytes[i]);
        cells += marked;
    }
    return cells;
}

// How far into the bytes the first `cells` cells of the text view reach: the bytes wholly inside,
// and whether one more byte has its first digit inside.
std::pair<qsizetype, bool> textViewBytesWithin(const unsigned char* bytes, qsizetype cells) {
    // Whole stretches first: with cells enough for a stretch of marked bytes, the stretch lies
    // wholly inside (and inside the block, which always holds more cells than are asked for).
    constexpr qsizetype stretch = 256;
    qsizetype next = 0;
    for (; cells >= 2 * stretch; next += stretch)
        cells -= textViewCells(bytes + next, stretch);
    while (cells >= (isPrintable(bytes[next]) ? 1 : 2))
        cells -= isPrintable(bytes[next++]) ? 1 : 2;
    return {next, cells == 1};
}

// Two lower-case hex digits at out.
char* putHex(char* out, unsigned char byte) {
    out[0] = hexDigits[byte >> 4];
    out[1] = hexDigits[byte & 0x0F];
    return out + 2;
}

// A line's address as 8 lower-case hex digits and ":".
std::array<char, 9> addressText(qint32 address) {
    std::array<char, 9> text;
    auto value = static_cast<quint32>(address);
    for (int i = 7; i >= 0; --i, value >>= 4)
        text[i] = hexDigits[value & 0x0F];
    text[8] = ':';
    return text;
}

// How each byte value shows in the HEX view and its dump, worked out once: its group " xx", and its
// text: the byte itself when printable, "[xx]" when marked. Each is four bytes wide so that it is
// copied in one move; only its length counts.
struct ByteTexts {
    std::array<std::array<char, 4>, 256> group{};
    std::array<std::array<char, 4>, 256> text{};
    std::array<std::uint8_t, 256> textLength{};
};

constexpr ByteTexts makeByteTexts() {
    ByteTexts texts;
    for (int value = 0; value < 256; ++value) {
        const char high = hexDigits[value >> 4];
        const char low = hexDigits[value & 0x0F];
        texts.group[value] = {' ', high, low, ' '};
        const bool printable = value >= 0x20 && value <= 0x7E;
        texts.text[value] = printable ? std::array<char, 4>{char(value), ' ', ' ', ' '}
                                      : std::array<char, 4>{'[', high, low, ']'};
        texts.textLength[value] = printable ? 1 : 4;
    }
    return texts;
}

constexpr ByteTexts byteTexts = makeByteTexts();

// Up to 16 bytes as the HEX view's groups and the dump's text, in buffers with room for a last
// four-byte move: groups needs 3 * count + 1 bytes, text 4 * count. Returns the text's end.
char* formatHexPiece(const unsigned char* bytes, qsizetype count, char* groups, char* text) {
    for (qsizetype i = 0; i < count; ++i) {
        const unsigned char byte = bytes[i];
        std::memcpy(groups + 3 * i, byteTexts.group[byte].data(), 4);
        std::memcpy(text, byteTexts.text[byte].data(), 4);
        text += byteTexts.textLength[byte];
    }
    return text;
}

// A stored-dump line, built on the stack: the address, the hex groups, three blanks, the line's
// bytes as text (at most 255 characters), CR LF.
class DumpLine {
public:
    DumpLine(QByteArrayView address, QByteArrayView groups, QByteArrayView text) {
        append(address.first(std::min<qsizetype>(9, address.size())));
        append(groups.first(std::min<qsizetype>(16 * 3, groups.size())));
        append("   ");
        append(text.first(std::min<qsizetype>(255, text.size())));
        append("\r\n");
    }
    // From the fields that hold an unfinished line: HexLine (address and text) and HexPart.
    DumpLine(const QByteArray& hexLine, const QByteArray& hexPart)
        : DumpLine(hexLine, hexPart, QByteArrayView(hexLine).sliced(std::min<qsizetype>(9, hexLine.size()))) {
    }

    [[nodiscard]] QByteArrayView bytes() const { return QByteArrayView(m_bytes.data(), m_size); }

private:
    void append(QByteArrayView piece) {
        std::copy(piece.begin(), piece.end(), m_bytes.begin() + m_size);
        m_size += piece.size();
    }

    std::array<char, 9 + 16 * 3 + 3 + 255 + 2> m_bytes;
    qsizetype m_size = 0;
};

// Completed lines on their way to the stored dump, handed over in few large copies.
class DumpBatch {
public:
    explicit DumpBatch(HexDumpStream& stream)
        : m_stream(stream) {}

    void add(QByteArrayView line) {
        if (m_size + line.size() > qsizetype(m_bytes.size()))
            flush();
        std::memcpy(m_bytes.data() + m_size, line.data(), static_cast<std::size_t>(line.size()));
        m_size += line.size();
    }
    // A whole line of 16 received bytes, laid out as DumpLine does straight in the batch. Returns
    // its hex groups, as the HEX view shows them, valid until the next line is added.
    QByteArrayView addWholeLine(qint32 address, const unsigned char* bytes) {
        constexpr qsizetype groupsSize = 16 * 3;
        constexpr qsizetype room = 9 + groupsSize + 3 + 16 * 4 + 2;
        if (m_size + room > qsizetype(m_bytes.size()))
            flush();
        char* const line = m_bytes.data() + m_size;
        const std::array<char, 9> addressChars = addressText(address);
        std::memcpy(line, addressChars.data(), addressChars.size());
        char* const groups = line + addressChars.size();
        char* const text = groups + groupsSize + 3;
        char* const textEnd = formatHexPiece(bytes, 16, groups, text);
        std::memcpy(text - 3, "   ", 3);
        std::memcpy(textEnd, "\r\n", 2);
        m_size = textEnd + 2 - m_bytes.data();
        return QByteArrayView(groups, groupsSize);
    }
    void flush() {
        m_stream.appendLines(QByteArrayView(m_bytes.data(), m_size));
        m_size = 0;
    }

private:
    HexDumpStream& m_stream;
    std::array<char, 16 * 1024> m_bytes;
    qsizetype m_size = 0;
};

} // namespace

void TfrmMonitor::ConnectReceivePath() {
    connect(portCom, &PortComponent::dataAvailable, this, [this] { ShowReceived(portCom->readReady()); });
    connect(portSock, &PortComponent::dataAvailable, this, [this] { ShowReceived(portSock->readReady()); });
    // The stored dump is offered where the HEX view is.
    for (QWidget* place : {static_cast<QWidget*>(ui->crtHex), static_cast<QWidget*>(ui->ksFlat1)}) {
        place->setContextMenuPolicy(Qt::ActionsContextMenu);
        place->addAction(ui->actSaveData);
    }
}

void TfrmMonitor::ShowReceived(const QByteArray& block) {
    if (ui->chkTrMonitor->isChecked())
        ShowInTextView(block);
    if (ui->chkHexMonitor->isChecked())
        ShowInHexView(block);
    if (ui->chkGridMonitor->isChecked())
        ShowInSnapGrid(block);
}

void TfrmMonitor::ShowInTextView(const QByteArray& block) {
    TksCrtPanel* view = ui->crtTR;
    const auto* bytes = reinterpret_cast<const unsigned char*>(block.constData());
    const qsizetype size = block.size();
    qsizetype next = 0;
    const auto writeMarked = [view](QByteArrayView digits) {
        view->setColorBack(markedBack);
        view->setColorText(markedText);
        view->Write(digits);
        view->setColorText(runText);
        view->setColorBack(runBack);
    };
    // A block that fills more rows than the view shows would scroll its first rows out before they
    // are ever painted: the view moves down past them instead (a jump scroll), and the text starts
    // with the first row that stays. The text has no line ends, so its rows are runs of ManyCol cells.
    const int columns = view->ManyCol();
    const int rows = view->ManyRow();
    if (columns >= 1 && rows >= 1 && size > 0) {
        const qsizetype startColumn = std::min(view->CursorX(), columns);
        const qsizetype cells = textViewCells(bytes, size);
        const qsizetype hiddenRows = (startColumn + cells - 1) / columns - rows;
        if (hiddenRows > 0) {
            const auto [hiddenBytes, splitByte] =
                textViewBytesWithin(bytes, hiddenRows * columns - startColumn);
            next = hiddenBytes;
            view->NewLines(static_cast<int>(hiddenRows));
            // The first row that stays may start with a marked byte's second digit.
            if (splitByte)
                writeMarked(QByteArrayView(hexDigits + (bytes[next++] & 0x0F), 1));
        }
    }
    while (next < size) {
        const qsizetype runStart = next;
        while (next < size && isPrintable(bytes[next]))
            ++next;
        view->Write(QByteArrayView(block).sliced(runStart, next - runStart));
        // Marked bytes that follow each other share one write: the console draws them the same.
        char digits[2 * 64];
        char* digitsEnd = digits;
        while (next < size && !isPrintable(bytes[next]) && digitsEnd < std::end(digits))
            digitsEnd = putHex(digitsEnd, bytes[next++]);
        if (digitsEnd != digits)
            writeMarked(QByteArrayView(digits, digitsEnd - digits));
    }
}

void TfrmMonitor::ShowInHexView(const QByteArray& block) {
    TksCrtPanel* view = ui->crtHex;
    const auto* bytes = reinterpret_cast<const unsigned char*>(block.constData());
    const qsizetype size = block.size();
    // Lines that would scroll out of the view before the block ends are kept in the dump but not
    // drawn (a jump scroll): each is followed by more line ends than the view has rows.
    const qsizetype completedLines = (HexLineCount + size) / 16;
    const qsizetype hiddenLines = view->ManyRow() >= 1 ? completedLines - view->ManyRow() : 0;
    DumpBatch dump(*HexStream);
    qsizetype line = 0;
    qsizetype next = 0;
    while (next < size) {
        const qsizetype count = std::min<qsizetype>(16 - HexLineCount, size - next);
        if (count == 16) {
            const QByteArrayView groups = dump.addWholeLine(HexAddress, bytes + next);
            if (line >= hiddenLines)
                view->Write(groups);
        } else {
            // A line that an earlier block began or a later one will end is kept in HexLine and HexPart.
            char groups[16 * 3 + 1];
            char text[16 * 4];
            const char* const textEnd = formatHexPiece(bytes + next, count, groups, text);
            const QByteArrayView groupsView(groups, 3 * count);
            if (line >= hiddenLines)
                view->Write(groupsView);
            HexPart.append(groupsView);
            HexLine.append(text, textEnd - text);
            HexLineCount = static_cast<qint32>((HexLineCount + count) % 16);
            if (HexLineCount != 0)
                break;
            dump.add(DumpLine(HexLine, HexPart).bytes());
        }
        next += count;
        // The address wraps past 4 GiB rather than overflowing.
        HexAddress = static_cast<qint32>(static_cast<quint32>(HexAddress) + 16);
        const std::array<char, 9> address = addressText(HexAddress);
        ++line;
        if (line >= hiddenLines) {
            view->NewLines(line == hiddenLines ? static_cast<int>(hiddenLines) : 1);
            view->Write(QByteArrayView(address.data(), address.size()));
        }
        // Only a line that this block leaves unfinished needs the fields; emptied, not released.
        if (size - next < 16) {
            HexLine.resize(0);
            HexLine.append(address.data(), address.size());
            HexPart.resize(0);
        }
    }
    dump.flush();
}

void TfrmMonitor::ShowInSnapGrid(const QByteArray& block) {
    StringGrid* grid = ui->grdSnap;
    for (const char byte : block) {
        if (SnapCol >= grid->columnCount())
            break;
        grid->setCells(SnapCol, 2, SnapCellText(static_cast<unsigned char>(byte)));
        ++SnapCol;
    }
}

void TfrmMonitor::SaveHexDump(const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PlatformError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
    // The unfinished line goes to the file only, so a failed write leaves the dump as it was.
    const std::array<QByteArrayView, 2> completed = HexStream->pieces();
    const DumpLine unfinished(HexLine, HexPart);
    bool written = true;
    for (const QByteArrayView piece : {completed[0], completed[1], unfinished.bytes()})
        written = written && file.write(piece.data(), piece.size()) == piece.size();
    if (!written || !file.commit())
        throw PlatformError(QStringLiteral("Cannot write file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
    ClearHexView();
}

void TfrmMonitor::actSaveDataExecute() {
    QFileDialog* dialog = m_parts.dlgSave;
    dialog->setDirectory(m_programFolder->path());
    dialog->setNameFilters({QStringLiteral("Text 문서 (*.txt)"), QStringLiteral("모든 문서 (*)")});
    const qint64 dropped = HexStream->droppedLines();
    dialog->setWindowTitle(
        dropped == 0
            ? ui->actSaveData->text().remove(QLatin1Char('&'))
            : QStringLiteral("수신-HEX 데이터 저장: 앞의 %1줄은 보관 한도를 넘어 버려졌습니다").arg(dropped));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    // The failure is shown here, so it never travels back through the menu that ran the action.
    ErrorHandler::guard([&] { SaveHexDump(dialog->selectedFiles().constFirst()); });
}
