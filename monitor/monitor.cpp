#include "monitor.h"

#include "ui_monitor.h"

#include "ActionList.h"
#include "ErrorHandler.h"
#include "Funcs.h"
#include "HexDumpStream.h"
#include "IniFile.h"
#include "ProtocolFrame.h"

#include <QTableWidget>

namespace {

// The grids are addressed as (column, row), row 0 and column 0 holding the headings.
void setCell(QTableWidget* grid, int column, int row, const QString& text)
{
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

} // namespace

TfrmMonitor::TfrmMonitor(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TfrmMonitor>())
    , m_actions(new ActionList(this))
{
    ui->setupUi(this);
}

TfrmMonitor::~TfrmMonitor() = default;

QByteArray TfrmMonitor::IniSection() const
{
    return "comport" + QByteArray::number(m_tag);
}

IniFile TfrmMonitor::Ini() const
{
    return IniFile(m_programFolder->iniFileName());
}

void TfrmMonitor::InitMonitor(const ProgramFolder& programFolder, TfrmMonitor* otherPanel)
{
    m_programFolder = programFolder;
    m_otherPanel = otherPanel;

    HexLineCount = 0;
    HexAddress = 0;
    HexLine = "00000000:";
    HexPart.clear();
    ui->crtHex->Write(HexLine);
    HexStream = std::make_unique<HexDumpStream>();
    SnapCol = 1;
    ui->pnlInterval->setCaption(ui->mn1sec->text());
    resize(508, height());
    SetUpCheckSumGrid();
    SetUpProtocolBoxes();
    SetUpSnapGrid();
    LoadSettings();
    BuildPortMenu(ui->popComNumber);
    ui->edtBreak->clear();
}

void TfrmMonitor::SetUpCheckSumGrid()
{
    QTableWidget* grid = ui->grdCheckSum;
    const int widths[] = {39, 50, 40};
    for (int column = 0; column < 3; ++column)
        grid->setColumnWidth(column, widths[column]);
    setCell(grid, 1, 0, QStringLiteral("10 d"));
    setCell(grid, 2, 0, QStringLiteral("16 h"));
    const QString headings[] = {QStringLiteral("count"), QStringLiteral("sum"), QStringLiteral(" ^"),
                                QStringLiteral("xor"),   QStringLiteral("crc16"), QStringLiteral("crc32")};
    for (int row = 1; row <= 6; ++row)
        setCell(grid, 0, row, headings[row - 1]);
    setCell(grid, 1, 3, QStringLiteral("*"));
    setCell(grid, 1, 6, QStringLiteral("*"));
}

void TfrmMonitor::SetUpProtocolBoxes()
{
    ProtocolBoxes = {ui->chk1, ui->chk2, ui->chk3, ui->chk4, ui->chk5};
    for (QComboBox* box : ProtocolBoxes) {
        for (const char* name : ProtocolNames)
            box->addItem(QString::fromLatin1(name));
        box->setCurrentIndex(0);
        box->setMaxVisibleItems(10);
    }
}

void TfrmMonitor::SetUpSnapGrid()
{
    QTableWidget* grid = ui->grdSnap;
    setCell(grid, 0, 1, QStringLiteral("Tns"));
    setCell(grid, 0, 2, QStringLiteral("Rcv"));
    for (int column = 1; column < grid->columnCount(); ++column)
        setCell(grid, column, 0, QString::number(column));
}

void TfrmMonitor::LoadSettings()
{
    SendItemNo = 1;
    ui->btnSendItem01->setDown(true);
    ApplyIdentity();
    apdLights->setPort(portCom);
    LoadSendItem();

    // A failed INI write must not leave the rest of the panel uninitialised: each setting is
    // applied on its own and an error is shown, not propagated.
    const IniFile ini = Ini();
    const QByteArray section = IniSection();
    const auto load = [&](const char* key, int defaultValue, auto setter) {
        const int value = ini.readInteger(section, key, defaultValue);
        ErrorHandler::guard([&] { (this->*setter)(value); });
    };
    load("Port num", 0, &TfrmMonitor::SetPortNumber);
    load("Baud rate", 115200, &TfrmMonitor::SetBaudRate);
    load("Data bits", 8, &TfrmMonitor::SetDataBits);
    load("Parity", 0, &TfrmMonitor::SetParity);
    load("Stop bits", 1, &TfrmMonitor::SetStopBits);
    load("Flow Control", 0, &TfrmMonitor::SetFlowControl);
    for (int slot = 0; slot < 5; ++slot) {
        const int code = ini.readInteger(section, QByteArray::number(slot + 1), slot == 0 ? 3 : 0);
        ProtocolBoxes[slot]->setCurrentIndex(code >= 0 && code < ProtocolBoxes[slot]->count() ? code : -1);
    }
}
