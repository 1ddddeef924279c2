// Line tools: DTR and RTS from the lights' context menu, with their state at open kept in the
// panel's section.

#include "ControlLineMenu.h"
#include "ErrorHandler.h"
#include "IniFile.h"
#include "SerialPortComponent.h"
#include "monitor.h"
#include "ui_monitor.h"

namespace {

const char* atOpenKey(SerialPortComponent::ControlLine line) {
    return line == SerialPortComponent::ControlLine::Dtr ? "DTR at open" : "RTS at open";
}

} // namespace

void TfrmMonitor::SetUpLineTools() {
    using Line = SerialPortComponent::ControlLine;
    const IniFile ini = Ini();
    for (const Line line : {Line::Dtr, Line::Rts})
        portCom->setControlLineAtOpen(line, ini.readInteger(IniSection(), atOpenKey(line), 1) != 0);
    popControlLines = new ControlLineMenu(
        portCom, [this](Line line, bool high) { WriteSetting(atOpenKey(line), high ? 1 : 0); }, this);

    const QList<QWidget*> places = {ui->litRxD,  ui->litTxD,  ui->litDSR,   ui->litDCD,
                                    ui->litCTS,  ui->litRing, ui->litBreak, ui->litError,
                                    ui->Label10, ui->Label9,  ui->Label11,  ui->Label13,
                                    ui->Label14, ui->Label3,  ui->Label22,  ui->Label26};
    for (QWidget* place : places) {
        place->setContextMenuPolicy(Qt::CustomContextMenu);
        ErrorHandler::connect(
            place, &QWidget::customContextMenuRequested, this,
            [this, place](const QPoint& at) { popControlLines->popup(place->mapToGlobal(at)); });
    }
}
