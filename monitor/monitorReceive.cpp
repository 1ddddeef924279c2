// Receive path: the bytes a link delivers, shown in the text view (A), the HEX view (B) with its
// stored dump, and the grid snapshot (C).

#include "codec/SnapCell.h"
#include "links/SerialPortComponent.h"
#include "links/TcpPortComponent.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "platform/PlatformError.h"
#include "ui_monitor.h"
#include "views/HexDumpStream.h"
#include "views/HexText.h"
#include "views/TextJumpScroll.h"
#include "views/TextRunSplitter.h"

#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <utility>

namespace {

const QColor runText(0xFF, 0xFF, 0xFF);
const QColor runBack(0x00, 0x00, 0x00);
const QColor markedText(0xFF, 0xFF, 0x00);
const QColor markedBack(0x80, 0x80, 0x80);

// A stored-dump line, built on the stack: the address, the hex groups, three blanks, the line's
// bytes as text (at most 255 characters), CR LF.
class DumpLine {
public:
    DumpLine(QByteArrayView address, QByteArrayView groups, QByteArrayView text) {
        append(address.first(std::min(HexText::AddressSize, address.size())));
        append(groups.first(std::min(HexText::GroupsSize, groups.size())));
        append("   ");
        append(text.first(std::min<qsizetype>(255, text.size())));
        append("\r\n");
    }
    // From the fields that hold an unfinished line: HexLine (address and text) and HexPart.
    DumpLine(const QByteArray& hexLine, const QByteArray& hexPart)
        : DumpLine(hexLine, hexPart,
                   QByteArrayView(hexLine).sliced(std::min(HexText::AddressSize, hexLine.size()))) {}

    [[nodiscard]] QByteArrayView bytes() const { return QByteArrayView(m_bytes.data(), m_size); }

private:
    void append(QByteArrayView piece) {
        std::copy(piece.begin(), piece.end(), m_bytes.begin() + m_size);
        m_size += piece.size();
    }

    std::array<char, HexText::AddressSize + HexText::GroupsSize + 3 + 255 + 2> m_bytes;
    qsizetype m_size = 0;
};

} // namespace

void TfrmMonitor::ConnectReceivePath() {
    ErrorHandler::connect(portCom, &PortComponent::dataAvailable, this, [this] { Received(portCom); });
    ErrorHandler::connect(portSock, &PortComponent::dataAvailable, this, [this] { Received(portSock); });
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
    AnswerReceived(block);
}

void TfrmMonitor::ShowInTextView(const QByteArray& block) {
    TksCrtPanel* view = ui->crtTR;
    const TextJumpScroll jump = planTextJumpScroll(block, view->CursorX(), view->ManyCol(), view->ManyRow());
    if (jump.hiddenRows > 0)
        view->NewLines(static_cast<int>(jump.hiddenRows));
    TextRunSplitter runs(QByteArrayView(block).sliced(jump.firstByte), jump.secondDigitFirst);
    while (const std::optional<TextRunSplitter::Run> run = runs.next()) {
        if (!run->marked) {
            view->Write(run->text);
            continue;
        }
        view->setColorBack(markedBack);
        view->setColorText(markedText);
        view->Write(run->text);
        view->setColorText(runText);
        view->setColorBack(runBack);
    }
}

void TfrmMonitor::ShowInHexView(const QByteArray& block) {
    constexpr qsizetype lineBytes = HexText::LineBytes;
    TksCrtPanel* view = ui->crtHex;
    const auto* bytes = reinterpret_cast<const unsigned char*>(block.constData());
    const qsizetype size = block.size();
    // Lines that would scroll out of the view before the block ends are kept in the dump but not
    // drawn (a jump scroll): each is followed by more line ends than the view has rows.
    const qsizetype completedLines = (HexLineCount + size) / lineBytes;
    const qsizetype hiddenLines = view->ManyRow() >= 1 ? completedLines - view->ManyRow() : 0;
    qsizetype line = 0;
    char groups[HexText::GroupsSize + 1];
    char text[4 * lineBytes];
    // A piece of a line that an earlier block began or a later one will end is kept in HexPart and
    // HexLine as well.
    const auto showPiece = [&](const unsigned char* piece, qsizetype count, bool kept) {
        const char* const textEnd = HexText::putPiece(piece, count, groups, text);
        const QByteArrayView groupsView(groups, 3 * count);
        if (line >= hiddenLines)
            view->Write(groupsView);
        if (kept) {
            HexPart.append(groupsView);
            HexLine.append(text, textEnd - text);
        }
    };
    const auto endLine = [&] {
        // The address wraps past 4 GiB rather than overflowing.
        HexAddress = static_cast<qint32>(static_cast<quint32>(HexAddress) + lineBytes);
        if (++line < hiddenLines)
            return;
        const std::array<char, HexText::AddressSize> address =
            HexText::address(static_cast<quint32>(HexAddress));
        view->NewLines(line == hiddenLines ? static_cast<int>(hiddenLines) : 1);
        view->Write(QByteArrayView(address.data(), address.size()));
    };

    qsizetype next = 0;
    if (HexLineCount > 0) {
        next = std::min(lineBytes - HexLineCount, size);
        showPiece(bytes, next, true);
        HexLineCount = static_cast<qint32>((HexLineCount + next) % lineBytes);
        if (HexLineCount != 0)
            return;
        // The dump keeps bytes: the earlier part of the line is read back from its groups.
        HexStream->appendLines(static_cast<quint32>(HexAddress), QByteArray::fromHex(HexPart));
        endLine();
    }
    const qsizetype wholeLines = (size - next) / lineBytes;
    HexStream->appendLines(static_cast<quint32>(HexAddress),
                           QByteArrayView(block).sliced(next, wholeLines * lineBytes));
    for (qsizetype i = 0; i < wholeLines; ++i, next += lineBytes) {
        if (line >= hiddenLines)
            showPiece(bytes + next, lineBytes, false);
        endLine();
    }
    if (line > 0) {
        // Emptied, not released: the next line needs the same room.
        const std::array<char, HexText::AddressSize> address =
            HexText::address(static_cast<quint32>(HexAddress));
        HexLine.resize(0);
        HexLine.append(address.data(), address.size());
        HexPart.resize(0);
    }
    if (next < size) {
        showPiece(bytes + next, size - next, true);
        HexLineCount = static_cast<qint32>(size - next);
    }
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
    const DumpLine unfinished(HexLine, HexPart);
    const QByteArrayView unfinishedBytes = unfinished.bytes();
    if (!HexStream->writeTo(file) ||
        file.write(unfinishedBytes.data(), unfinishedBytes.size()) != unfinishedBytes.size() ||
        !file.commit())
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
            : tr("수신-HEX 데이터 저장: 앞의 %1줄은 보관 한도를 넘어 버려졌습니다. 긴 기록은 보기 A의 메뉴 "
                 "'파일로 기록'으로 남기십시오")
                  .arg(dropped));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    // The failure is shown here, so it never travels back through the menu that ran the action.
    ErrorHandler::guard([&] { SaveHexDump(dialog->selectedFiles().constFirst()); });
}
