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
    QT_TRANSLATE_NOOP("TfrmMain", "stx     : x02"),
    QT_TRANSLATE_NOOP("TfrmMain", "etx     : x03"),
    QT_TRANSLATE_NOOP("TfrmMain", "data    : input data"),
    QT_TRANSLATE_NOOP("TfrmMain", "CheckSum: data sum"),
    QT_TRANSLATE_NOOP("TfrmMain", "          last byte"),
    QT_TRANSLATE_NOOP("TfrmMain", "          to 2 ASCII byte"),
    QT_TRANSLATE_NOOP("TfrmMain", "xor     : xor"),
    QT_TRANSLATE_NOOP("TfrmMain", "-xor    : xor and set msb to 1"),
    QT_TRANSLATE_NOOP("TfrmMain", "CRC16   : crc 16"),
    QT_TRANSLATE_NOOP("TfrmMain", "          last byte"),
    QT_TRANSLATE_NOOP("TfrmMain", "          2 ASCII byte"),
    QT_TRANSLATE_NOOP("TfrmMain", "              ..."),
};

const char* const compositeHelp[] = {
    QT_TRANSLATE_NOOP("TfrmMain", "{ num } : num to hex ASCII"),
    QT_TRANSLATE_NOOP("TfrmMain", "~num    : num to hex ASCII"),
    QT_TRANSLATE_NOOP("TfrmMain", ":Y      : year     yyyy"),
    QT_TRANSLATE_NOOP("TfrmMain", ":y      : year     yy"),
    QT_TRANSLATE_NOOP("TfrmMain", ":M      : month    mm"),
    QT_TRANSLATE_NOOP("TfrmMain", ":D      : day      dd"),
    QT_TRANSLATE_NOOP("TfrmMain", ":H      : hour     hh"),
    QT_TRANSLATE_NOOP("TfrmMain", ":N      : min      nn"),
    QT_TRANSLATE_NOOP("TfrmMain", ":S      : sec      ss"),
    QT_TRANSLATE_NOOP("TfrmMain", ":Z      : 1/100sec zz"),
    QT_TRANSLATE_NOOP("TfrmMain", ":c      : counter  cc"),
    QT_TRANSLATE_NOOP("TfrmMain", ":C      : counter  cccc"),
};

// Twelve lines each, every blank kept: the fixed-pitch font lines the columns up.
template <size_t N> QString helpText(const char* const (&lines)[N]) {
    QStringList text;
    for (const char* line : lines)
        text.append(QCoreApplication::translate("TfrmMain", line));
    return text.join(QLatin1Char('\n'));
}

// The address dialog, owned by the panel that asks, modal, freed once its text is read.
std::optional<TfrmMonitor::AddressAnswer> askServerAddress(QWidget* owner, bool telnet) {
    TfrmGetIpAddress dialog(owner);
    dialog.setTelnet(telnet);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return TfrmMonitor::AddressAnswer{dialog.address(), dialog.telnet()};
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

void TfrmMain::OpenAtStart(const std::array<QString, 2>& devices) {
    const std::array<TfrmMonitor*, 2> panels{ui->frmMonitorLeft, ui->frmMonitorRight};
    for (std::size_t side = 0; side < panels.size(); ++side) {
        if (!devices[side].isEmpty())
            ErrorHandler::guard([&] { panels[side]->OpenAtStart(devices[side]); });
    }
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
