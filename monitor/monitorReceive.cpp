// Receive path: the bytes a link delivers, shown in the text view (A), the HEX view (B) with its
// stored dump, and the grid snapshot (C).

#include "codec/SnapCell.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "monitor/StatusLightController.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "platform/FileReplacement.h"
#include "platform/PlatformError.h"
#include "ui_monitor.h"
#include "views/HexDumpStream.h"
#include "views/HexLineAssembler.h"
#include "views/SnapRow.h"
#include "views/TextJumpScroll.h"
#include "views/TextRunSplitter.h"

#include <QDir>
#include <QFileDialog>

namespace {

const QColor runText(0xFF, 0xFF, 0xFF);
const QColor runBack(0x00, 0x00, 0x00);
const QColor markedText(0xFF, 0xFF, 0x00);
const QColor markedBack(0x80, 0x80, 0x80);

} // namespace

void TfrmMonitor::ConnectReceivePath() {
    ReceiveBus& bus = m_session->bus();
    bus.add(RxStage::Lamps, [this](const RxBlock& block) { apdLights->received(block); });
    bus.add(RxStage::Terminal, [this](const RxBlock& block) { ui->apdTerminal->received(block); });
    bus.add(RxStage::Views, [this](const RxBlock& block) { ShowReceived(block.bytes); });
    // The stored dump is offered where the HEX view is (the view's own menu has it too).
    ui->ksFlat1->setContextMenuPolicy(Qt::ActionsContextMenu);
    ui->ksFlat1->addAction(ui->actSaveData);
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
    // Rows the scrollback keeps are written; only those that would fall out of it are jumped.
    const TextJumpScroll jump =
        planTextJumpScroll(block, view->CursorX(), view->ManyCol(), view->ManyRow() + view->Scrollback());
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
        view->setWritingDigits(true);
        view->Write(run->text);
        view->setWritingDigits(false);
        view->setColorText(runText);
        view->setColorBack(runBack);
    }
}

void TfrmMonitor::ShowInHexView(const QByteArray& block) {
    TksCrtPanel* view = ui->crtHex;
    HexLineAssembler::Added added = HexLines.add(block, view->ManyRow());
    HexStream->appendLines(added.finished.address, added.finished.bytes);
    HexStream->appendLines(added.whole.address, added.whole.bytes);
    while (const std::optional<HexViewLine> line = added.view.next()) {
        // Line ends come before the text, so the cursor stays behind the last text and a later
        // block can go on there.
        view->NewLines(line->lineEnds);
        view->Write(line->text);
    }
}

void TfrmMonitor::ShowInSnapGrid(const QByteArray& block) {
    StringGrid* grid = ui->grdSnap;
    for (const char byte : snapRowBytes(block, SnapCol, grid->columnCount())) {
        const auto value = static_cast<unsigned char>(byte);
        grid->setCells(SnapCol++, 2, SnapCellText(value), SnapCellHint(value));
    }
}

void TfrmMonitor::SaveHexDump(const QString& path) {
    FileReplacement file(path);
    if (!file.start())
        throw PlatformError(
            tr("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), file.failure()));
    // The unfinished line goes to the file only, so a failed write leaves the dump as it was.
    const QByteArray unfinished = HexLines.unfinishedDumpLine();
    if (!HexStream->writeTo(file) || file.write(unfinished) != unfinished.size() || !file.commit())
        throw PlatformError(
            tr("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(path), file.failure()));
    ClearHexView();
}

void TfrmMonitor::actSaveDataExecute() {
    QFileDialog* dialog = m_parts.dlgSave;
    dialog->setDirectory(m_programFolder->path());
    dialog->setNameFilters({tr("Text 문서 (*.txt)"), tr("모든 문서 (*)")});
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
