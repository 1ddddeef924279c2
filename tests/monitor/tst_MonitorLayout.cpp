/*
 * Tests a monitor panel assembled in three steps: the generated form creates the controls,
 * MonitorComponents adds the objects the form refers to by name, and MonitorLayout::finish ties
 * the two together. The tests then read places, texts, fonts, colour sets, images and menus back
 * from the widgets and compare them with fixed values. Tests that go by control name share one
 * panel that is shown once at the start. The others build their own, so a resize or a switched
 * column cannot reach another test. The last test repeats the steps by hand to put a wrong name in
 * before finish runs.
 */
#include "controls/ImageList.h"
#include "controls/StatusLight.h"
#include "controls/ksGradiBtn.h"
#include "controls/ksGradiSpeedBtn.h"
#include "monitor/MonitorComponents.h"
#include "monitor/MonitorLayout.h"
#include "ui_monitor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <memory>
#include <stdexcept>

namespace {

// A panel as the form and its finishing build it, without the panel's behaviour.
MonitorComponents build(QWidget* widget, Ui::TfrmMonitor& ui) {
    // The order matters. finish receives only the widget and looks up colour sets, image lists and
    // menus by name beneath it, so both the controls and the component objects must exist by then;
    // a name it cannot resolve makes it throw std::logic_error.
    ui.setupUi(widget);
    const MonitorComponents parts(widget); // its objects belong to the widget
    MonitorLayout::finish(widget);
    return parts;
}

// Members are initialised in the order of their declaration, so widget and ui must stay above
// parts, whose initialiser uses both. They are destroyed in reverse, and the widget takes its
// child objects with it last.
struct Panel {
    QWidget widget;
    Ui::TfrmMonitor ui;
    MonitorComponents parts = build(&widget, ui);

    // The size the main window gives each panel.
    void showAt(int width = 508, int height = 776) {
        // The size is set before showing, so the first layout already works with it. Places are
        // read only once the window is exposed, because a layout that has not run yet leaves
        // controls at provisional positions.
        widget.resize(width, height);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
    }

    // Gives a control's rectangle in panel coordinates, however deeply it is nested. mapTo adds up
    // the offsets of all parents on the way, whereas geometry() would be relative to the direct
    // parent only.
    [[nodiscard]] QRect placeOf(const QWidget* control) const {
        return QRect(control->mapTo(&widget, QPoint(0, 0)), control->size());
    }
};

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data: that one fills a table,
// and the slot then runs once per row. Tests that use m_shown must leave it unchanged, since later
// rows and tests read the same panel.
class tst_MonitorLayout : public QObject {
    Q_OBJECT
    // One panel for the tests that only look, shown at its size in the main window.
    std::unique_ptr<Panel> m_shown;

private Q_SLOTS:
    void initTestCase();
    void controlsAreReachableByName_data();
    void controlsAreReachableByName();
    void placesInTheControlColumn_data();
    void placesInTheControlColumn();
    void heightsInTheMainWindow();
    void viewColumnSide();
    void growingPanelMovesOnlyWhatFollowsItsEdges();
    void bottomArea();
    void stateAtCreation();
    void gridsAndFonts();
    void buttonsGetTheirColourSetsAndImages();
    void actionsCarryCaptionHintAndImage_data();
    void actionsCarryCaptionHintAndImage();
    void settingsLabelsNameTheirMenus();
    void eachOfTwoPanelsFindsItsOwnMenus();
    void protocolListsHaveTwelvePixelEntries();
    void nameLeadingNowhereStopsTheStart_data();
    void nameLeadingNowhereStopsTheStart();
};

// Qt Test calls this once before the first test function, so the tests that use m_shown can rely
// on a panel that is already laid out at 508 by 776.
void tst_MonitorLayout::initTestCase() {
    m_shown = std::make_unique<Panel>();
    m_shown->showAt();
}

void tst_MonitorLayout::controlsAreReachableByName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    // Each list starts with a class name, followed by the object names of the controls that must
    // be of that class.
    const QStringList byKind[] = {
        {"TksGradiButton", "btnModemCmd", "btnClear", "btnConnectToServer", "btnSend", "btnConvAndSend",
         "btnBreak", "btnSpecialChars", "btnClearSnap"},
        {"TksGradiSpeedButton", "btnOpen", "btnAutoSend", "btnSendItem01", "btnSendItem05", "btnSendItem09"},
        {"TksColorPanel", "ksColorPanel1", "ksColorPanel2", "ksColorPanel3", "ksColorPanel4", "ksColorPanel5",
         "ksColorPanel6", "pnlInterval"},
        {"TksFlat", "ksFlat1", "ksFlat2", "ksFlat3"},
        {"TksBlackPanel", "pnlCrt"},
        {"TksCrtPanel", "crtTR", "crtHex"},
        {"TerminalView", "apdTerminal"},
        {"StatusLight", "litRxD", "litTxD", "litDSR", "litDCD", "litCTS", "litRing", "litBreak", "litError"},
        {"StringGrid", "grdCheckSum", "grdSnap"},
        {"QSplitter", "Splitter3"},
        {"QLabel",      "labCaption",     "Label2",        "Label18",     "Label21",     "Label10",
         "Label9",      "Label11",        "Label13",       "Label14",     "Label3",      "Label22",
         "Label26",     "labSockMessage", "Label4",        "Label5",      "Label6",      "Label7",
         "Label8",      "Label12",        "labPortNumber", "labBaudRate", "labParities", "labDataBits",
         "labStopBits", "labFlowCtrl",    "Label15",       "Label16",     "Label24",     "Label25",
         "Label27",     "Label1"},
        {"QCheckBox", "chkTrMonitor", "chkHexMonitor", "chkGridMonitor", "chkServerMode"},
        {"QRadioButton", "radComPort", "radWinSock"},
        {"QComboBox", "chk1", "chk2", "chk3", "chk4", "chk5"},
        {"QLineEdit", "edtBreak"},
        {"QPlainTextEdit", "memModify"},
        {"QFrame", "Shape1", "Shape2", "Bevel1", "Bevel2", "pnlMonitorBody"},
        {"QWidget", "pnlTop", "Panel3", "Panel4", "Panel1", "Panel2", "pnlBottom", "pnlComPort",
         "pnlComState"},
    };
    for (const QStringList& kind : byKind) {
        // Starts at 1 because entry 0 is the class. Each control becomes a row of its own named
        // after it, so a failure points at one control and the remaining ones are still checked.
        for (qsizetype i = 1; i < kind.size(); ++i)
            QTest::newRow(qPrintable(kind[i])) << kind[i] << kind[0];
    }
}

void tst_MonitorLayout::controlsAreReachableByName() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    const QWidget* control = m_shown->widget.findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    // inherits() also accepts derived classes, so the QWidget rows hold for a widget of whatever
    // class, while the other rows demand at least the named class. On failure the actual class is
    // printed.
    QVERIFY2(control->inherits(qPrintable(kind)), control->metaObject()->className());
}

void tst_MonitorLayout::placesInTheControlColumn_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    // From the control column's top left corner.
    QTest::newRow("ksColorPanel6") << "ksColorPanel6" << QRect(2, 9, 92, 16);
    // The sums keep nested offsets apart: (-2, 25) is the offset these rows share, and the second
    // term is the place inside it. For labFlowCtrl, pnlComState adds (6, 39) and the label's own
    // (66, 83), which gives x = -2 + 6 + 66 = 70 and y = 25 + 39 + 83 = 147.
    QTest::newRow("radWinSock") << "radWinSock" << QRect(-2 + 3, 25 + 22, 65, 17);
    QTest::newRow("btnOpen") << "btnOpen" << QRect(-2 + 95, 25 + 7, 41, 23);
    QTest::newRow("labSockMessage") << "labSockMessage" << QRect(-2 + 25, 25 + 86, 108, 29);
    QTest::newRow("pnlComState") << "pnlComState" << QRect(-2 + 6, 25 + 39, 143, 100);
    QTest::newRow("labFlowCtrl") << "labFlowCtrl" << QRect(-2 + 6 + 66, 25 + 39 + 83, 66, 12);
    QTest::newRow("Label8") << "Label8" << QRect(-2 + 6 + 1, 25 + 39 + 67, 60, 12);
    QTest::newRow("Bevel2") << "Bevel2" << QRect(1, 168, 134, 4);
    QTest::newRow("grdCheckSum") << "grdCheckSum" << QRect(2, 194, 133, 130);
    QTest::newRow("Label24") << "Label24" << QRect(37, 391, 6, 12);
    QTest::newRow("chk3") << "chk3" << QRect(46, 387, 89, 20);
    QTest::newRow("btnSend") << "btnSend" << QRect(9, 464, 57, 39);
    QTest::newRow("btnConvAndSend") << "btnConvAndSend" << QRect(69, 464, 57, 39);
    QTest::newRow("pnlInterval") << "pnlInterval" << QRect(20, 512, 43, 26);
    QTest::newRow("btnAutoSend") << "btnAutoSend" << QRect(68, 506, 57, 39);
    QTest::newRow("Shape2") << "Shape2" << QRect(8, 549, 117, 33);
    QTest::newRow("edtBreak") << "edtBreak" << QRect(15, 556, 26, 20);
    QTest::newRow("btnBreak") << "btnBreak" << QRect(43, 553, 79, 25);
}

void tst_MonitorLayout::placesInTheControlColumn() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    const QWidget* control = m_shown->widget.findChild<QWidget*>(name);
    QVERIFY(control);
    // The expected places count from the column's corner, so they are shifted by where Panel4 lies
    // in the panel. With Panel4 at (367, 0), btnSend is expected at x = 9 + 367 = 376 and y = 464.
    const QPoint column = m_shown->ui.Panel4->mapTo(&m_shown->widget, QPoint(0, 0));
    QCOMPARE(m_shown->placeOf(control), place.translated(column));
}

// Pins the vertical and horizontal division of a panel at its default size. The numbers depend on
// each other, so changing one height in the form normally shifts several expectations here.
void tst_MonitorLayout::heightsInTheMainWindow() {
    Panel panel;
    panel.showAt();
    Ui::TfrmMonitor& ui = panel.ui;
    // The two upper parts share the width, 367 + 141 = 508. The heights 600 and 173 leave 3 of the
    // 776 pixels free between the upper parts and Panel3, which therefore starts at 603.
    QCOMPARE(panel.placeOf(ui.pnlMonitorBody), QRect(0, 0, 367, 600));
    QCOMPARE(panel.placeOf(ui.Panel4), QRect(367, 0, 141, 600));
    QCOMPARE(panel.placeOf(ui.Panel3), QRect(0, 603, 508, 173));
    // pnlMonitorBody keeps a border of 1 pixel: the width is 367 - 2 = 365, and 23 + 575 = 598
    // fills its height of 600 less the two border lines.
    QCOMPARE(panel.placeOf(ui.pnlTop), QRect(1, 1, 365, 23));
    QCOMPARE(panel.placeOf(ui.pnlCrt), QRect(1, 24, 365, 575));
    // The view stack lies 5 pixels inside the black panel.
    QCOMPARE(panel.placeOf(ui.ksFlat3), QRect(6, 29, 355, 27));
    // Together with the 27 pixels of ksFlat3 these five heights fill the inside of pnlCrt exactly:
    // 27 + 139 + 17 + 139 + 21 + 222 = 565, which is 575 less 5 pixels at the top and bottom.
    QCOMPARE(ui.ksColorPanel5->height(), 139);
    QCOMPARE(ui.ksFlat1->height(), 17);
    QCOMPARE(ui.ksColorPanel4->height(), 139);
    QCOMPARE(ui.ksFlat2->height(), 21);
    QCOMPARE(ui.ksColorPanel3->height(), 222);
    QCOMPARE(ui.apdTerminal->height(), 216);
    // From here on geometry() and pos() are relative to each control's direct parent, not to the
    // panel as with placeOf.
    QCOMPARE(ui.crtTR->geometry(), QRect(2, 2, 351, 135));
    QCOMPARE(ui.litError->geometry(), QRect(314, 13, 10, 11));
    QCOMPARE(ui.Label26->pos(), QPoint(326, 11));
    QCOMPARE(ui.btnClear->geometry(), QRect(325, 0, 38, 22));
}

// Swaps the two upper parts and back. On the right, pnlMonitorBody starts at 141, the width of
// Panel4, and Panel4 moves to 0, so btnSend's place in the panel equals its place in the column, x
// = 9.
void tst_MonitorLayout::viewColumnSide() {
    Panel panel;
    panel.showAt();
    MonitorLayout::setViewColumnRight(panel.ui, true);
    // Layout changes are carried out through posted events, so these must be processed before the
    // new places can be read.
    QCoreApplication::processEvents();
    QCOMPARE(panel.placeOf(panel.ui.pnlMonitorBody), QRect(141, 0, 367, 600));
    QCOMPARE(panel.placeOf(panel.ui.Panel4), QRect(0, 0, 141, 600));
    QCOMPARE(panel.placeOf(panel.ui.btnSend), QRect(9, 464, 57, 39));
    MonitorLayout::setViewColumnRight(panel.ui, false);
    QCoreApplication::processEvents();
    QCOMPARE(panel.placeOf(panel.ui.pnlMonitorBody).x(), 0);
}

// Enlarges a panel by 100 pixels each way and checks which controls stay, which move with the
// right or bottom edge, and which stretch.
void tst_MonitorLayout::growingPanelMovesOnlyWhatFollowsItsEdges() {
    Panel panel;
    panel.showAt();
    Ui::TfrmMonitor& ui = panel.ui;
    // Taken before the resize, as the reference for a control that must not move.
    const QRect send = panel.placeOf(ui.btnSend);
    panel.widget.resize(608, 876);
    QCoreApplication::processEvents();
    // The bottom area keeps its height; the terminal frame takes the rest.
    QCOMPARE(ui.Panel3->height(), 173);
    // Takes the whole extra height: 222 + 100 = 322.
    QCOMPARE(ui.ksColorPanel3->height(), 322);
    QCOMPARE(panel.placeOf(ui.btnSend), send);
    // Right-edge followers.
    QCOMPARE(panel.placeOf(ui.btnSpecialChars), QRect(608 - 98, 703, 98, 20));
    // 876 - 72 = 804 is the top of the lowest strip, which is 72 pixels high and stays at the
    // bottom edge. Label1 lies 5 pixels below that, at y = 809, and keeps its distance of 39 from
    // the right edge.
    QCOMPARE(panel.placeOf(ui.Label1), QRect(608 - 39, 876 - 72 + 5, 36, 12));
    QCOMPARE(panel.placeOf(ui.btnClearSnap), QRect(608 - 41, 876 - 72 + 26, 40, 37));
    // The grid stretches instead of moving: its left edge stays at 3 and its width follows the
    // panel, here 608 - 47 = 561.
    QCOMPARE(panel.placeOf(ui.grdSnap), QRect(3, 876 - 72 + 3, 608 - 47, 69));
}

// Checks how the 173 pixels of Panel3 are divided: 20 + 81 + 72, stacked without gaps from 603 to
// 776.
void tst_MonitorLayout::bottomArea() {
    Panel panel;
    panel.showAt();
    Ui::TfrmMonitor& ui = panel.ui;
    QCOMPARE(panel.placeOf(ui.Panel2), QRect(0, 603, 508, 20));
    QCOMPARE(panel.placeOf(ui.memModify), QRect(0, 623, 508, 81));
    QCOMPARE(panel.placeOf(ui.pnlBottom), QRect(0, 704, 508, 72));
    QCOMPARE(panel.placeOf(ui.btnSpecialChars), QRect(410, 603, 98, 20));
    // Listed in slot order, because the loop below derives place, tag and caption from the
    // position in this array.
    const TksGradiSpeedButton* items[] = {ui.btnSendItem01, ui.btnSendItem02, ui.btnSendItem03,
                                          ui.btnSendItem04, ui.btnSendItem05, ui.btnSendItem06,
                                          ui.btnSendItem07, ui.btnSendItem08, ui.btnSendItem09};
    for (int n = 1; n <= 9; ++n) {
        const TksGradiSpeedButton* item = items[n - 1];
        // The buttons are 23 pixels wide but only 22 apart, so neighbours overlap by one pixel
        // column. The first covers x 0 to 22 and the second starts at 22; the ninth starts at 22 *
        // 8 = 176.
        QCOMPARE(panel.placeOf(item), QRect(22 * (n - 1), 603, 23, 21));
        QCOMPARE(item->property("tag").toInt(), n);
        QCOMPARE(item->text(), QString::number(n));
        QCOMPARE(item->groupIndex(), 1);
        QVERIFY(!item->allowAllUp());
    }
}

// Reads the panel straight after building it, without showing it, so the values come from the form
// and its finishing alone.
void tst_MonitorLayout::stateAtCreation() {
    Panel panel;
    Ui::TfrmMonitor& ui = panel.ui;
    QVERIFY(ui.radComPort->isChecked());
    QVERIFY(!ui.radWinSock->isChecked());
    QVERIFY(ui.chkTrMonitor->isChecked());
    QVERIFY(!ui.chkHexMonitor->isChecked());
    QVERIFY(!ui.chkGridMonitor->isChecked());
    QVERIFY(!ui.btnOpen->isChecked());
    QVERIFY(!ui.btnAutoSend->isChecked());
    QCOMPARE(ui.btnOpen->groupIndex(), 10);
    QVERIFY(ui.btnOpen->allowAllUp());
    QCOMPARE(ui.btnAutoSend->groupIndex(), 1);
    // isHidden() rather than isVisible(), since a child of a window that has not been shown is
    // never visible, even when nothing has hidden it.
    QVERIFY(!ui.pnlComState->isHidden());
    QCOMPARE(ui.labSockMessage->text(), QStringLiteral("Client mode"));
    QCOMPARE(ui.chkServerMode->text(), QStringLiteral("Sever mode"));
    QCOMPARE(ui.Label21->text(), QStringLiteral("Terminal - 타이핑으로 전송 가능합니다."));
    QCOMPARE(ui.btnModemCmd->toolTip(), QStringLiteral("모뎀 명령어"));
    // Its hint is kept, not shown.
    QCOMPARE(ui.btnSpecialChars->statusTip(), QStringLiteral("특수코드입력"));
    QVERIFY(ui.btnSpecialChars->toolTip().isEmpty());
    // Finds the lights by type at any depth, so a light added to the form later is held to the
    // same colours and the same unlit state.
    for (const StatusLight* light : panel.widget.findChildren<StatusLight*>()) {
        QVERIFY(!light->isLit());
        QCOMPARE(light->litColor(), QColor(0xFF, 0xFF, 0x00));
        QCOMPARE(light->unlitColor(), QColor(0x80, 0x80, 0x80));
    }
    // The timer exists as soon as the components do, but it must not run before something starts
    // it.
    QVERIFY(!panel.parts.tmrAutoSend->isActive());
    QVERIFY(ui.edtBreak->text().isEmpty());
}

void tst_MonitorLayout::gridsAndFonts() {
    Panel panel;
    Ui::TfrmMonitor& ui = panel.ui;
    QCOMPARE(ui.grdCheckSum->columnCount(), 3);
    QCOMPARE(ui.grdCheckSum->rowCount(), 7);
    QCOMPARE(ui.grdCheckSum->rowHeight(4), 18);
    QCOMPARE(ui.grdCheckSum->Color(), QColor(0xDD, 0xE3, 0xFF));
    QCOMPARE(ui.grdCheckSum->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(ui.grdSnap->columnCount(), 501);
    QCOMPARE(ui.grdSnap->rowCount(), 3);
    // Indexes count from zero, so 500 is the last of the 501 columns, and row 2 below is the last
    // of three. This shows that the sizes are applied up to the end of the grid.
    QCOMPARE(ui.grdSnap->columnWidth(500), 25);
    QCOMPARE(ui.grdSnap->rowHeight(2), 16);
    QCOMPARE(ui.grdSnap->FixedColor(), QColor(0xE7, 0xE2, 0xDC));
    QCOMPARE(ui.grdSnap->selectionBehavior(), QAbstractItemView::SelectItems);
    QCOMPARE(ui.grdSnap->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(ui.grdSnap->font().pixelSize(), 11);

    // pixelSize() returns -1 for a font whose size was set in points, so these checks also require
    // that the sizes are given in pixels.
    QCOMPARE(panel.widget.font().pixelSize(), 12);
    QCOMPARE(ui.memModify->font().pixelSize(), 12);
    QCOMPARE(ui.labCaption->font().pixelSize(), 11);
    QVERIFY(ui.labCaption->font().bold());
    QVERIFY(ui.chkGridMonitor->font().bold());
    QCOMPARE(ui.btnBreak->font().pixelSize(), 12);
    QVERIFY(ui.btnBreak->font().bold());
    QCOMPARE(ui.btnSend->font().pixelSize(), 11);
    QVERIFY(!ui.btnSend->font().bold());
}

// Compares pointers, so a button must hold the very object from its own panel's components, not
// merely an equal one.
void tst_MonitorLayout::buttonsGetTheirColourSetsAndImages() {
    Panel panel;
    Ui::TfrmMonitor& ui = panel.ui;
    const MonitorComponents& parts = panel.parts;
    // The common base class lets plain buttons and speed buttons stand in one array.
    const GradiButtonBase* dark[] = {ui.btnSendItem01, ui.btnSendItem09, ui.btnSpecialChars, ui.btnClearSnap};
    for (const GradiButtonBase* button : dark)
        QCOMPARE(button->colors(), parts.ksGradiColors3);
    const GradiButtonBase* light[] = {ui.btnModemCmd,        ui.btnClear, ui.btnOpen,
                                      ui.btnConnectToServer, ui.btnSend,  ui.btnConvAndSend,
                                      ui.btnAutoSend,        ui.btnBreak};
    for (const GradiButtonBase* button : light)
        QCOMPARE(button->colors(), parts.ksGradiColors2);

    // The number is the button's index into ImgsMenu; the five buttons use indexes 0 to 4, one
    // each.
    const std::pair<const GradiButtonBase*, int> pictured[] = {
        {ui.btnSend, 0}, {ui.btnConvAndSend, 1}, {ui.btnAutoSend, 2}, {ui.btnModemCmd, 3}, {ui.btnClear, 4}};
    for (const auto& [button, index] : pictured) {
        QCOMPARE(button->images(), parts.ImgsMenu);
        QCOMPARE(button->imageIndex(), index);
    }
    // A button without a picture has no image list at all, and its index is -1.
    QCOMPARE(ui.btnBreak->images(), nullptr);
    QCOMPARE(ui.btnBreak->imageIndex(), -1);
    QCOMPARE(ui.btnSend->capX(), 28);
    QCOMPARE(ui.btnSend->iconY(), 14);
    QCOMPARE(ui.btnSendItem03->roundDegree(), 2);
}

// An empty hint in a row means that the action has none of its own, and the expected tooltip is
// then derived from the caption. The last column tells whether an icon must be present.
void tst_MonitorLayout::actionsCarryCaptionHintAndImage_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("pictured");
    QTest::newRow("actSendData") << "actSendData"
                                 << ""
                                 << "자료 전송" << true;
    QTest::newRow("actSendAfterRefresh") << "actSendAfterRefresh"
                                         << ""
                                         << "갱신 후 전송" << true;
    QTest::newRow("actClearData") << "actClearData"
                                  << ""
                                  << "모든 패널 clear" << true;
    // Its image index lies past the five images, so it shows none.
    QTest::newRow("actAutoSend") << "actAutoSend"
                                 << "auto"
                                 << "자동 전송" << false;
    QTest::newRow("actBreak") << "actBreak"
                              << "Break"
                              << "" << false;
    // The expected tooltip is the caption without its ampersand, so "(&S)" becomes "(S)" there,
    // while text() must still contain the ampersand.
    QTest::newRow("actSaveData") << "actSaveData"
                                 << "(&S) 수신-HEX 데이터 저장"
                                 << "" << true;
}

void tst_MonitorLayout::actionsCarryCaptionHintAndImage() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(bool, pictured);
    const QAction* action = m_shown->widget.findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    // An action without a hint of its own shows its caption.
    QCOMPARE(action->toolTip(), hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
    QCOMPARE(!action->icon().isNull(), pictured);
    // An icon can be non-null and still yield no picture, so a pixmap is requested as well.
    if (pictured)
        QVERIFY(!action->icon().pixmap(16, 16).isNull());
}

void tst_MonitorLayout::settingsLabelsNameTheirMenus() {
    Panel panel;
    Ui::TfrmMonitor& ui = panel.ui;
    const MonitorComponents& parts = panel.parts;
    // Each row holds a setting's name label, its value label and the menu that both must lead to.
    const std::tuple<QLabel*, QLabel*, QMenu*> rows[] = {
        {ui.Label4, ui.labPortNumber, parts.popComNumber}, {ui.Label5, ui.labBaudRate, parts.popBaudRate},
        {ui.Label6, ui.labParities, parts.popParity},      {ui.Label7, ui.labDataBits, parts.popDataBits},
        {ui.Label8, ui.labStopBits, parts.popStopBits},    {ui.Label12, ui.labFlowCtrl, parts.popFlowCtrl}};
    for (const auto& [name, value, menu] : rows) {
        QCOMPARE(MonitorLayout::popupMenuOf(name), menu);
        QCOMPARE(MonitorLayout::popupMenuOf(value), menu);
        // With this policy Qt emits customContextMenuRequested on a right click and shows no menu
        // by itself, which leaves opening the menu to the panel's code.
        QCOMPARE(value->contextMenuPolicy(), Qt::CustomContextMenu);
    }
    // A control that names no menu gives null. This differs from naming a menu that does not
    // exist, which makes finish throw.
    QCOMPARE(MonitorLayout::popupMenuOf(ui.btnSpecialChars), nullptr);
}

// Both panels contain objects with identical names, so the lookup must stay within each panel's
// own widget. A search from the shared window would find one panel's objects for both.
void tst_MonitorLayout::eachOfTwoPanelsFindsItsOwnMenus() {
    QWidget window;
    Ui::TfrmMonitor left;
    Ui::TfrmMonitor right;
    // The window owns the panel widgets and deletes them at the end of the test.
    const MonitorComponents leftParts = build(new QWidget(&window), left);
    const MonitorComponents rightParts = build(new QWidget(&window), right);
    QCOMPARE(MonitorLayout::popupMenuOf(left.labBaudRate), leftParts.popBaudRate);
    QCOMPARE(MonitorLayout::popupMenuOf(right.labBaudRate), rightParts.popBaudRate);
    QCOMPARE(right.btnSend->colors(), rightParts.ksGradiColors2);
    QCOMPARE(right.btnSend->images(), rightParts.ImgsMenu);
}

void tst_MonitorLayout::protocolListsHaveTwelvePixelEntries() {
    Panel panel;
    for (QComboBox* list : {panel.ui.chk1, panel.ui.chk2, panel.ui.chk3, panel.ui.chk4, panel.ui.chk5}) {
        // Two entries are added so that row 1, whose height is measured next, exists whatever the
        // form supplies.
        list->addItems({QStringLiteral("-"), QStringLiteral("stx")});
        QCOMPARE(list->view()->sizeHintForRow(1), 12);
        QVERIFY(!list->hasFrame());
        QVERIFY(!list->isEditable());
    }
}

// Each row gives a control, the property to overwrite, the wrong name and the full error text. The
// text must quote the name, the property and the control, and state the type that was sought.
void tst_MonitorLayout::nameLeadingNowhereStopsTheStart_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("colour set") << "btnSend" << QByteArray("colors") << "ksGradiColours2"
                                << "The form names \"ksGradiColours2\" as the colors of btnSend, but no "
                                   "such TksGradiColors exists.";
    QTest::newRow("image list") << "btnClear" << QByteArray("images") << "ImgsMenus"
                                << "The form names \"ImgsMenus\" as the images of btnClear, but no such "
                                   "ImageList exists.";
    QTest::newRow("menu") << "labBaudRate" << QByteArray("popupMenu") << "popBaudRates"
                          << "The form names \"popBaudRates\" as the popupMenu of labBaudRate, but no such "
                             "QMenu exists.";
    // The name of an object of another kind leads nowhere as well.
    QTest::newRow("menu named as colours") << "labParities" << QByteArray("popupMenu") << "ksGradiColors2"
                                           << "The form names \"ksGradiColors2\" as the popupMenu of "
                                              "labParities, but no such QMenu exists.";
}

// Cannot use build(), since that calls finish at once; the wrong name has to be set after the form
// is built and before finish reads it.
void tst_MonitorLayout::nameLeadingNowhereStopsTheStart() {
    QFETCH(QString, control);
    QFETCH(QByteArray, property);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QWidget widget;
    Ui::TfrmMonitor ui;
    ui.setupUi(&widget);
    // Created although its members are not read: without these objects the form's correct names
    // would fail too, and the error could concern another control.
    const MonitorComponents parts(&widget);
    QWidget* named = widget.findChild<QWidget*>(control);
    QVERIFY(named);
    named->setProperty(property.constData(), name);
    try {
        MonitorLayout::finish(&widget);
        // Reached only if finish did not throw. QFAIL marks the test as failed and returns.
        QFAIL("a name that leads nowhere was taken");
    } catch (const std::logic_error& error) {
        QCOMPARE(QString::fromStdString(error.what()), message);
    }
}

// The test class is declared in a .cpp file, so its moc output must be included below it.
QTEST_MAIN(tst_MonitorLayout)
#include "tst_MonitorLayout.moc"
