// Echo of sent bytes: frames, answers and files show in the views as they go out.

#include "codec/SnapCell.h"
#include "monitor/monitor.h"
#include "ui_monitor.h"

namespace {

const QColor echoBack(0x16, 0x83, 0xE4);

} // namespace

void TfrmMonitor::ShowSentCells(const ComposedFrame& frame) {
    if (!ui->chkGridMonitor->isChecked())
        return;
    for (qsizetype cell = 0; cell < frame.cells.size(); ++cell)
        ui->grdSnap->setCells(static_cast<int>(cell) + 1, 1, frame.cells[cell],
                              SnapCellHint(static_cast<unsigned char>(frame.bytes[cell])));
}

void TfrmMonitor::EchoSent(QByteArrayView bytes) {
    if (!ui->chkTrMonitor->isChecked())
        return;
    m_timeStampTool->markEcho();
    TksCrtPanel* view = ui->crtTR;
    view->setColorBack(echoBack);
    view->Write(bytes);
    view->setColorBack(Qt::black);
}
