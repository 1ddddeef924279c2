#include "ErrorRecorder.h"
#include "FormAccess.h"
#include "PtyPair.h"
#include "TempProgramFolder.h"
#include "app/GetIpAddress.h"
#include "app/ProjectInc.h"
#include "app/StartUp.h"
#include "app/ascii.h"
#include "app/main.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "monitor/MonitorComponents.h"
#include "monitor/monitor.h"
#include "platform/IniFile.h"
#include "ui_GetIpAddress.h"
#include "ui_main.h"
#include "ui_monitor.h"

#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QUuid>

namespace {

// The generated forms of the main window and of its panels.
Ui::TfrmMain& formOf(const TfrmMain* window) {
    return FormAccess::form(*window);
}
Ui::TfrmMonitor& formOf(const TfrmMonitor* panel) {
    return FormAccess::form(*panel);
}

// A program folder and project information of its own, under an instance name of its own.
struct Program {
    TempProgramFolder folder;
    std::unique_ptr<TksPrjInfo> info;

    explicit Program(const QByteArray& ini = {}) {
        if (!ini.isEmpty())
            folder.write(QStringLiteral("Kestrum.ini"), ini);
        restart();
    }

    // The program started again in the same folder, once the last start has ended.
    void restart() {
        info.reset();
        info = std::make_unique<TksPrjInfo>(folder.path(), TksPrjInfo::defaultVersion(),
                                            QStringLiteral("KestrumTest-") +
                                                QUuid::createUuid().toString(QUuid::Id128));
    }
};

} // namespace

class tst_main : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsCaptionedAndShown_data();
    void startsCaptionedAndShown();
    void holdsBothPanelsAndTheHelpTexts();
    void speaksTheChosenLanguage_data();
    void speaksTheChosenLanguage();
    void cannotBeMadeSmallerThanItsMinimum();
    void opensOneAsciiTableAtATime();
    void connectAsksForTheAddress();
    void closingSavesBothPanels();
    void largeScreenKeepsTheLayout();
    void smallScreenScrollsThePanels();
    void placeIsKeptAcrossStarts_data();
    void placeIsKeptAcrossStarts();
    void placeOnAScreenThatIsGoneOpensOnThePrimary();
    void startOpensTheNamedPorts();
};

void tst_main::startsCaptionedAndShown_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("shown");
    QTest::newRow("first start") << QByteArray() << true;
    QTest::newRow("BootMode 1") << QByteArray("[PROGRAM]\r\nBootMode=1\r\n") << true;
    QTest::newRow("BootMode 3") << QByteArray("[PROGRAM]\r\nBootMode=3\r\n") << false;
}

void tst_main::startsCaptionedAndShown() {
    QFETCH(QByteArray, ini);
    QFETCH(bool, shown);
    ErrorRecorder errors;
    Program program(ini);
    const StartUp startUp(*program.info);
    QVERIFY(startUp.mayRun());
    TfrmMain* window = startUp.mainWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Kestrum 1.0 release 6"));
    QCOMPARE(window->isVisible(), shown);
    // Hidden or not, both panels were initialised.
    QCOMPARE(formOf(formOf(window).frmMonitorRight).labCaption->text(), QStringLiteral("Monitor B"));
    QVERIFY(errors.messages().isEmpty());

    // A second start beside it does not run.
    const StartUp other(*program.info);
    QVERIFY(!other.mayRun());
}

void tst_main::holdsBothPanelsAndTheHelpTexts() {
    ErrorRecorder errors;
    Program program;
    const StartUp startUp(*program.info);
    Ui::TfrmMain& ui = formOf(startUp.mainWindow());
    QVERIFY(QTest::qWaitForWindowExposed(startUp.mainWindow()));

    QCOMPARE(formOf(ui.frmMonitorLeft).labCaption->text(), QStringLiteral("Monitor A"));
    QCOMPARE(formOf(ui.frmMonitorRight).btnSend->text(), QStringLiteral("F7"));
    QCOMPARE(ui.frmMonitorLeft->width(), 508);
    QCOMPARE(ui.pnlSplit->width(), 5);
    QCOMPARE(ui.frmMonitorLeft->height(), 776);
    QCOMPARE(formOf(ui.frmMonitorLeft).Splitter3->sizes(), (QList<int>{600, 173}));
    // The left panel's views lie next to the middle, beside the right panel's.
    QVERIFY(formOf(ui.frmMonitorLeft).pnlMonitorBody->x() > formOf(ui.frmMonitorLeft).Panel4->x());
    QVERIFY(formOf(ui.frmMonitorRight).pnlMonitorBody->x() < formOf(ui.frmMonitorRight).Panel4->x());

    const QStringList protocol = ui.labExpProtocol->text().split(QLatin1Char('\n'));
    QCOMPARE(protocol.size(), 12);
    QCOMPARE(protocol[4], QStringLiteral("          last byte"));
    QCOMPARE(protocol[11], QStringLiteral("              ..."));
    const QStringList composite = ui.labExpComposite->text().split(QLatin1Char('\n'));
    QCOMPARE(composite.size(), 12);
    QCOMPARE(composite[9], QStringLiteral(":Z      : 1/100sec zz"));
    QCOMPARE(ui.btnAscii->toolTip(), QStringLiteral("Ascii 테이블"));
    QCOMPARE(ui.btnGoHome->toolTip(), QStringLiteral("Kestrum 홈페이지"));
}

void tst_main::speaksTheChosenLanguage_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<std::optional<InterfaceLanguage>>("asked"); // as --lang asks
    QTest::addColumn<QStringList>("texts"); // other rate, first special character, ASCII button, help line
    const QStringList korean{"다른 속도...", ":Y  4자리 年", "Ascii 테이블", ":Z      : 1/100sec zz"};
    const QStringList english{"Other rate...", ":Y  4-digit year", "ASCII table", ":Z      : 1/100sec zz"};
    const QByteArray englishIni("[PROGRAM]\r\nLanguage=en\r\n");
    QTest::newRow("default") << QByteArray() << std::optional<InterfaceLanguage>() << korean;
    QTest::newRow("INI en") << englishIni << std::optional<InterfaceLanguage>() << english;
    QTest::newRow("INI ko") << QByteArray("[PROGRAM]\r\nLanguage=ko\r\n")
                            << std::optional<InterfaceLanguage>() << korean;
    QTest::newRow("asked en") << QByteArray() << std::optional(InterfaceLanguage::English) << english;
    QTest::newRow("asked ko over INI en") << englishIni << std::optional(InterfaceLanguage::Korean) << korean;
}

void tst_main::speaksTheChosenLanguage() {
    QFETCH(QByteArray, ini);
    QFETCH(std::optional<InterfaceLanguage>, asked);
    QFETCH(QStringList, texts);
    ErrorRecorder errors;
    Program program(ini);
    {
        const StartUp startUp(*program.info, asked);
        TfrmMain* window = startUp.mainWindow();
        const MonitorComponents& parts = formOf(window).frmMonitorLeft->components();
        QCOMPARE(parts.popBaudRate->actions().constLast()->text(), texts[0]);
        QCOMPARE(parts.popSpecialChar->actions().constFirst()->text(), texts[1]);
        QCOMPARE(formOf(window).btnAscii->toolTip(), texts[2]);
        QCOMPARE(formOf(window).labExpComposite->text().split(QLatin1Char('\n'))[9], texts[3]);
        QCOMPARE(window->windowTitle(), QStringLiteral("Kestrum 1.0 release 6"));
    }
    // The choice ends with the start-up that made it.
    QCOMPARE(QCoreApplication::translate("TfrmMonitor", "다른 속도..."), QStringLiteral("다른 속도..."));
    QVERIFY(errors.messages().isEmpty());
}

void tst_main::cannotBeMadeSmallerThanItsMinimum() {
    ErrorRecorder errors;
    Program program;
    const StartUp startUp(*program.info);
    TfrmMain* window = startUp.mainWindow();
    const QSize minimum = window->minimumSize();
    window->resize(600, 400);
    QCOMPARE(window->size(), minimum);
    window->resize(2000, 1200);
    QCOMPARE(window->size(), QSize(2000, 1200));
}

void tst_main::opensOneAsciiTableAtATime() {
    ErrorRecorder errors;
    Program program;
    const StartUp startUp(*program.info);
    Ui::TfrmMain& ui = formOf(startUp.mainWindow());
    ui.btnAscii->trigger();
    TfrmAscii* first = AsciiWindow;
    QVERIFY(first && first->isVisible());
    ui.btnAscii->trigger();
    QCOMPARE(AsciiWindow, first);
    QCOMPARE(startUp.mainWindow()->findChildren<TfrmAscii*>().size(), 1);

    first->close();
    QTRY_VERIFY(AsciiWindow == nullptr);
    ui.btnAscii->trigger();
    QVERIFY(AsciiWindow && AsciiWindow->isVisible());
    AsciiWindow->close();
    QTRY_VERIFY(AsciiWindow == nullptr);
}

void tst_main::connectAsksForTheAddress() {
    ErrorRecorder errors;
    Program program;
    const StartUp startUp(*program.info);
    Ui::TfrmMonitor& panel = formOf(formOf(startUp.mainWindow()).frmMonitorLeft);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));

    QString offered;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<TfrmGetIpAddress*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        offered = dialog->address();
        FormAccess::form(*dialog).edtIpAddress->setText(
            QStringLiteral("127.0.0.1:%1").arg(server.serverPort()));
        dialog->accept();
    });
    panel.radWinSock->setChecked(true);
    panel.btnConnectToServer->click();

    QCOMPARE(offered, QStringLiteral("127.0.0.1"));
    QTRY_VERIFY(formOf(startUp.mainWindow()).frmMonitorLeft->socketPort()->isConnected());
    QTRY_VERIFY(server.hasPendingConnections());
    QVERIFY(errors.messages().isEmpty());
}

void tst_main::closingSavesBothPanels() {
    ErrorRecorder errors;
    Program program;
    {
        const StartUp startUp(*program.info);
        formOf(formOf(startUp.mainWindow()).frmMonitorRight).chk2->setCurrentIndex(9);
        startUp.mainWindow()->close();
    }
    const IniFile ini(program.info->GetIniFileName());
    QCOMPARE(ini.readInteger("comport0", "1", -9), 3);
    QCOMPARE(ini.readInteger("comport1", "2", -9), 9);
    QVERIFY(errors.messages().isEmpty());
}

// The screens of tests/app/screens.json: a large desk screen first, a laptop's to its right.
void tst_main::largeScreenKeepsTheLayout() {
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1920, 1080));
    ErrorRecorder errors;
    Program program;
    const StartUp startUp(*program.info);
    TfrmMain* window = startUp.mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->findChild<QScrollArea*>(), nullptr);
    QCOMPARE(window->centralWidget(), formOf(window).centralWidget);
    QCOMPARE(window->size(), QSize(1233, 799));
    QCOMPARE(window->minimumSize(), QSize(1016, 774));
    // Nothing lies over the panels: the window shows them as they paint themselves.
    const QWidget* panels = formOf(window).centralWidget;
    const QImage whole = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(whole.copy(QRect(panels->mapTo(window, QPoint(0, 0)), panels->size())),
             formOf(window).centralWidget->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

void tst_main::smallScreenScrollsThePanels() {
    ErrorRecorder errors;
    Program program(
        "[PROGRAM]\r\nWindowLeft=2000\r\nWindowTop=60\r\nWindowWidth=1233\r\nWindowHeight=799\r\n");
    const StartUp startUp(*program.info);
    TfrmMain* window = startUp.mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect laptop = QGuiApplication::screens().at(1)->availableGeometry();
    QVERIFY(laptop.contains(window->geometry().marginsAdded(QMargins(4, 34, 4, 4))));
    QCOMPARE(window->screen()->name(), QStringLiteral("laptop"));
    auto* scroller = window->findChild<QScrollArea*>();
    QVERIFY(scroller);
    QCOMPARE(scroller->widget(), formOf(window).centralWidget);
    // The panels keep the height of the smallest window the layout allows; the user scrolls to
    // their lower part.
    QCOMPARE(formOf(window).frmMonitorLeft->height(), 751);
    QVERIFY(scroller->verticalScrollBar()->maximum() > 0);
    scroller->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    const QWidget* editor = formOf(formOf(window).frmMonitorLeft).memModify;
    QVERIFY(scroller->viewport()->rect().contains(
        editor->mapTo(scroller->viewport(), QPoint(0, editor->height() - 1))));
    QVERIFY(errors.messages().isEmpty());
}

void tst_main::placeIsKeptAcrossStarts_data() {
    QTest::addColumn<QRect>("place");
    QTest::addColumn<bool>("maximized");
    QTest::newRow("moved and grown") << QRect(100, 120, 1300, 850) << false;
    QTest::newRow("maximised") << QRect(200, 90, 1240, 800) << true;
    QTest::newRow("on the laptop") << QRect(1930, 34, 1100, 692) << false;
}

void tst_main::placeIsKeptAcrossStarts() {
    QFETCH(QRect, place);
    QFETCH(bool, maximized);
    ErrorRecorder errors;
    Program program;
    {
        const StartUp startUp(*program.info);
        TfrmMain* window = startUp.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->setGeometry(place);
        if (maximized)
            window->showMaximized();
        QTRY_COMPARE(window->isMaximized(), maximized);
        window->close();
    }
    const IniFile ini(program.info->GetIniFileName());
    QCOMPARE(ini.readInteger("PROGRAM", "WindowWidth", 0), place.width());
    QCOMPARE(ini.readInteger("PROGRAM", "WindowMaximized", -1), maximized ? 1 : 0);

    program.restart();
    const StartUp again(*program.info);
    TfrmMain* window = again.mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->isMaximized(), maximized);
    QCOMPARE(maximized ? window->normalGeometry() : window->geometry(), place);
    QVERIFY(errors.messages().isEmpty());
}

void tst_main::placeOnAScreenThatIsGoneOpensOnThePrimary() {
    ErrorRecorder errors;
    Program program(
        "[PROGRAM]\r\nWindowLeft=9000\r\nWindowTop=-3000\r\nWindowWidth=1233\r\nWindowHeight=799\r\n");
    const StartUp startUp(*program.info);
    TfrmMain* window = startUp.mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->screen(), QGuiApplication::primaryScreen());
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(window->frameGeometry()));
    QCOMPARE(window->size(), QSize(1233, 799));
    QCOMPARE(window->findChild<QScrollArea*>(), nullptr);
}

void tst_main::startOpensTheNamedPorts() {
    ErrorRecorder errors;
    PtyPair line;
    QVERIFY(line.isValid());
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    Program program;
    const StartUp startUp(*program.info, std::nullopt,
                          {line.slavePath(), QStringLiteral("127.0.0.1:%1").arg(server.serverPort())});
    const Ui::TfrmMain& window = formOf(startUp.mainWindow());
    QVERIFY(window.frmMonitorLeft->serialPort()->isOpen());
    QCOMPARE(formOf(window.frmMonitorLeft).labLinkState->toolTip(),
             QStringLiteral("COM5 열림: %1").arg(line.slavePath()));
    QVERIFY(formOf(window.frmMonitorRight).radWinSock->isChecked());
    QTRY_VERIFY(window.frmMonitorRight->socketPort()->isConnected());
    QVERIFY(errors.messages().isEmpty());

    // What cannot be opened is told once, and the window still starts.
    Program other;
    const StartUp next(*other.info, std::nullopt, {QStringLiteral("nonsense"), QString()});
    QVERIFY(next.mayRun());
    QTRY_COMPARE(errors.messages().size(), 1);
    QVERIFY(errors.messages().constFirst().contains(QStringLiteral("nonsense")));
}

// Two screens of our own, the same on every machine the tests run on.
int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KESTRUM_SCREENS);
    QApplication app(argc, argv);
    tst_main test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_main.moc"
