#include "app/main.h"

#include "addons/timeline/TimelineHub.h"
#include "app/AboutMe.h"
#include "app/GetIpAddress.h"
#include "app/ProjectInc.h"
#include "app/WindowPlace.h"
#include "app/ascii.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "platform/Fonts.h"
#include "platform/IniFile.h"
#include "ui_main.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>

TfrmAscii* AsciiWindow = nullptr;

namespace {

// A Windows frame adds its borders and title bar to the client area; the sizes above are the
// outer ones, so the client area is that much smaller.
constexpr QSize windowFrame{8, 38};
// The same frame as margins, until a shown window tells its own: a title bar and thin borders.
constexpr QMargins estimatedFrame{windowFrame.width() / 2, windowFrame.height() - windowFrame.width() / 2,
                                  windowFrame.width() / 2, windowFrame.width() / 2};

constexpr char programSection[] = "PROGRAM";
constexpr char leftKey[] = "WindowLeft";
constexpr char topKey[] = "WindowTop";
constexpr char widthKey[] = "WindowWidth";
constexpr char heightKey[] = "WindowHeight";
constexpr char maximizedKey[] = "WindowMaximized";

// The screens' available areas, the primary one first.
QList<QRect> availableAreas() {
    QList<QRect> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.append(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            areas.append(screen->availableGeometry());
    }
    return areas;
}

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
std::optional<TfrmMonitor::AddressAnswer> askServerAddress(QWidget* owner, const QString& offered,
                                                           bool telnet) {
    TfrmGetIpAddress dialog(owner, offered);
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
    RestorePlace();
    ErrorHandler::connect(ui->btnAscii, &QAction::triggered, this, &TfrmMain::btnAsciiClick);
    ErrorHandler::connect(ui->btnGoHome, &QAction::triggered, this, &TfrmMain::btnGoHomeClick);
    ErrorHandler::connect(ui->btnAbout, &QAction::triggered, this, &TfrmMain::btnAboutClick);
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate() {
    ui->labExpProtocol->setText(helpText(protocolHelp));
    ui->labExpComposite->setText(helpText(compositeHelp));
    // The layout's 163 pixels cut the longest help line, "-xor ... msb to 1", in any language;
    // the help column has room for it.
    for (QLabel* help : {ui->labExpProtocol, ui->labExpComposite})
        help->resize(std::max(help->width(), help->sizeHint().width()), help->height());
    for (TfrmMonitor* panel : {ui->frmMonitorLeft, ui->frmMonitorRight})
        panel->setAddressPrompt(askServerAddress);
    ui->frmMonitorLeft->InitMonitor(m_prjInfo.ExePath, ui->frmMonitorRight);
    ui->frmMonitorRight->InitMonitor(m_prjInfo.ExePath, ui->frmMonitorLeft);
    auto* timeline = new TimelineHub(this, this);
    for (TfrmMonitor* panel : {ui->frmMonitorLeft, ui->frmMonitorRight})
        panel->AttachTimeline(*timeline);
}

void TfrmMain::RestorePlace() {
    const IniFile ini(m_prjInfo.GetIniFileName());
    const QRect saved(ini.readInteger(programSection, leftKey, 0), ini.readInteger(programSection, topKey, 0),
                      ini.readInteger(programSection, widthKey, 0),
                      ini.readInteger(programSection, heightKey, 0));
    const bool known = saved.width() > 0 && saved.height() > 0;
    const QRect wanted = known ? saved : geometry();
    const QList<QRect> screens = availableAreas();
    const QRect screen = WindowPlace::screenFor(wanted, estimatedFrame, screens);
    if (WindowPlace::needsScrolling(screen.size(), minimumFrameSize)) {
        PutPanelsInScrollArea();
        setMinimumSize(minimumFrameSize.boundedTo(screen.size()) - windowFrame);
    }
    const QRect placed = WindowPlace::place(wanted, estimatedFrame, screens, minimumSize());
    // A first start leaves the position to the window manager, as it always did.
    if (known)
        setGeometry(placed);
    else
        resize(placed.size());
    if (known && ini.readInteger(programSection, maximizedKey, 0) != 0)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmMain::SavePlace() const {
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    IniFile ini(m_prjInfo.GetIniFileName());
    ini.writeInteger(programSection, leftKey, normal.x());
    ini.writeInteger(programSection, topKey, normal.y());
    ini.writeInteger(programSection, widthKey, normal.width());
    ini.writeInteger(programSection, heightKey, normal.height());
    ini.writeInteger(programSection, maximizedKey, isMaximized() ? 1 : 0);
}

void TfrmMain::PutPanelsInScrollArea() {
    QWidget* panels = takeCentralWidget();
    // The panels keep the smallest size the layout allows them; the screen shows a part of it.
    panels->setMinimumSize(minimumFrameSize - windowFrame - QSize(0, ui->ToolBar1->height()));
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("panelScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(panels);
    setCentralWidget(scroller);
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
        // A window that was never shown has no place of the user's to keep.
        if (isVisible())
            ErrorHandler::guard([this] { SavePlace(); });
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
