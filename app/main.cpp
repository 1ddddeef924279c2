#include "app/main.h"

#include "app/AboutMe.h"
#include "app/GetIpAddress.h"
#include "app/ProjectInc.h"
#include "app/ascii.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "platform/Fonts.h"
#include "ui_main.h"

#include <QCloseEvent>

TfrmAscii* AsciiWindow = nullptr;

namespace {

// A Windows frame adds its borders and title bar to the client area; the sizes above are the
// outer ones, so the client area is that much smaller.
constexpr QSize windowFrame{8, 38};

const char* const protocolHelp[] = {
    "stx     : x02",          "etx     : x03",
    "data    : input data",   "CheckSum: data sum",
    "          last byte",    "          to 2 ASCII byte",
    "xor     : xor",          "-xor    : xor and set msb to 1",
    "CRC16   : crc 16",       "          last byte",
    "          2 ASCII byte", "              ...",
};

const char* const compositeHelp[] = {
    "{ num } : num to hex ASCII", "~num    : num to hex ASCII", ":Y      : year     yyyy",
    ":y      : year     yy",      ":M      : month    mm",      ":D      : day      dd",
    ":H      : hour     hh",      ":N      : min      nn",      ":S      : sec      ss",
    ":Z      : 1/100sec zz",      ":c      : counter  cc",      ":C      : counter  cccc",
};

// Twelve lines each, every blank kept: the fixed-pitch font lines the columns up.
template <size_t N> QString helpText(const char* const (&lines)[N]) {
    QStringList text;
    for (const char* line : lines)
        text.append(QString::fromLatin1(line));
    return text.join(QLatin1Char('\n'));
}

// The address dialog, owned by the panel that asks, modal, freed once its text is read.
std::optional<QString> askServerAddress(QWidget* owner) {
    TfrmGetIpAddress dialog(owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.address();
}

} // namespace

TfrmMain::TfrmMain(TksPrjInfo& prjInfo, QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TfrmMain>())
    , m_prjInfo(prjInfo) {
    ui->setupUi(this);
    setFont(Fonts::panelFont(12));
    ui->ToolBar1->setFixedHeight(23);
    setMinimumSize(minimumFrameSize - windowFrame);
    resize(designedFrameSize - windowFrame);
    ErrorHandler::connect(ui->btnAscii, &QAction::triggered, this, &TfrmMain::btnAsciiClick);
    ErrorHandler::connect(ui->btnGoHome, &QAction::triggered, this, &TfrmMain::btnGoHomeClick);
    ErrorHandler::connect(ui->btnAbout, &QAction::triggered, this, &TfrmMain::btnAboutClick);
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate() {
    ui->labExpProtocol->setText(helpText(protocolHelp));
    ui->labExpComposite->setText(helpText(compositeHelp));
    for (TfrmMonitor* panel : {ui->frmMonitorLeft, ui->frmMonitorRight})
        panel->setAddressPrompt(askServerAddress);
    ui->frmMonitorLeft->InitMonitor(m_prjInfo.ExePath, ui->frmMonitorRight);
    ui->frmMonitorRight->InitMonitor(m_prjInfo.ExePath, ui->frmMonitorLeft);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // Both panels are saved, left first, even when saving the first one fails: the window closes
    // anyway, so no panel is left running on released state.
    if (!std::exchange(m_saved, true)) {
        for (TfrmMonitor* panel : {ui->frmMonitorLeft, ui->frmMonitorRight})
            ErrorHandler::guard([panel] { panel->SaveSettings(); });
    }
    event->accept();
}

void TfrmMain::btnAsciiClick() {
    if (!AsciiWindow) {
        AsciiWindow = new TfrmAscii(this);
        connect(AsciiWindow, &QObject::destroyed, this, [] { AsciiWindow = nullptr; });
    }
    AsciiWindow->show();
    AsciiWindow->raise();
}

void TfrmMain::btnGoHomeClick() {
    m_prjInfo.GoHomePage();
}

void TfrmMain::btnAboutClick() {
    TfrmAboutMe about(m_prjInfo.GetVersionText(), this);
    about.exec();
}
