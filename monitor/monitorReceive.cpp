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

namespace {

constexpr char hexDigits[] = "0123456789abcdef";
const QColor markedText(0xFF, 0xFF, 0x00);
const QColor markedBack(0x80, 0x80, 0x80);

bool isPrintable(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x7E;
}

QByteArray addressText(qint32 address) {
    return QByteArray::number(static_cast<quint32>(address), 16).rightJustified(8, '0') + ':';
}

// A dump line: address, the hex groups, three blanks, the bytes as text, CR LF.
QByteArray dumpLine(const QByteArray& hexLine, const QByteArray& hexPart) {
    return hexLine.left(9) + hexPart + "   " + hexLine.mid(9, 255) + "\r\n";
}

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
    const QColor text = view->ColorText();
    const QColor back = view->ColorBack();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < block.size(); ++i) {
        const auto byte = static_cast<unsigned char>(block[i]);
        if (isPrintable(byte))
            continue;
        view->Write(QByteArrayView(block).sliced(runStart, i - runStart));
        view->setColorBack(markedBack);
        view->setColorText(markedText);
        const char digits[2] = {hexDigits[byte >> 4], hexDigits[byte & 0x0F]};
        view->Write(QByteArrayView(digits, 2));
        view->setColorText(text);
        view->setColorBack(back);
        runStart = i + 1;
    }
    view->Write(QByteArrayView(block).sliced(runStart));
}

void TfrmMonitor::ShowInHexView(const QByteArray& block) {
    TksCrtPanel* view = ui->crtHex;
    QByteArray groups;
    groups.reserve(qMin<qsizetype>(block.size(), 16) * 3);
    for (const char character : block) {
        const auto byte = static_cast<unsigned char>(character);
        const char group[3] = {' ', hexDigits[byte >> 4], hexDigits[byte & 0x0F]};
        groups.append(group, 3);
        HexPart.append(group, 3);
        if (isPrintable(byte)) {
            HexLine.append(character);
        } else {
            HexLine.append('[');
            HexLine.append(group + 1, 2);
            HexLine.append(']');
        }
        HexLineCount = (HexLineCount + 1) % 16;
        if (HexLineCount != 0)
            continue;
        view->Write(groups);
        groups.clear();
        // The address wraps past 4 GiB rather than overflowing.
        HexAddress = static_cast<qint32>(static_cast<quint32>(HexAddress) + 16);
        view->WriteLn();
        const QByteArray address = addressText(HexAddress);
        view->Write(address);
        HexStream->appendLine(dumpLine(HexLine, HexPart));
        HexLine = address;
        HexPart.clear();
    }
    view->Write(groups);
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
    const QByteArrayView completed = HexStream->contents();
    const QByteArray unfinished = dumpLine(HexLine, HexPart);
    if (file.write(completed.data(), completed.size()) != completed.size() ||
        file.write(unfinished) != unfinished.size() || !file.commit())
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
