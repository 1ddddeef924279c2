#include "CrtGestures.h"
#include "MonitorFixture.h"
#include "PoppedMenu.h"
#include "controls/ConsoleFind.h"
#include "controls/FindBar.h"
#include "controls/StringGrid.h"
#include "terminal/TerminalView.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>

namespace {

struct ShownPanel : MonitorFixture {
    explicit ShownPanel(const QByteArray& ini = {}) {
        if (!ini.isEmpty())
            writeIni(ini);
        init();
        panelA.show();
    }
};

// Chooses an entry of the menu a right click on `place` pops up.
bool choose(QWidget* place, const QString& entry, QPoint at = QPoint(4, 4)) {
    QMenu* menu = openContextMenu(place, at);
    if (!menu)
        return false;
    QAction* action = menuEntry(menu, entry);
    menu->close();
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

} // namespace

class tst_monitorConsoles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scrollbackRowsFromTheSection_data();
    void scrollbackRowsFromTheSection();
    void textViewMenuHoldsCopyFindAndTheSessionTools();
    void textViewCopiesMarkedBytesAsShown();
    void hexViewScrollsBackThroughTheDump();
    void hexViewCopiesBytesAndFindsAcrossReads();
    void gridCopiesCellsAndBytes();
    void terminalMenuCopiesAndPastes();
    void highlightRulesColourViewAAndTheTerminal();
};

void tst_monitorConsoles::scrollbackRowsFromTheSection_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("rows");
    QTest::newRow("unset") << QByteArray() << 10000;
    QTest::newRow("none") << QByteArray("[comport0]\nScrollback rows=0\n") << 0;
    QTest::newRow("some") << QByteArray("[comport0]\nScrollback rows=50\n") << 50;
    QTest::newRow("negative is none") << QByteArray("[comport0]\nScrollback rows=-5\n") << 0;
}

void tst_monitorConsoles::scrollbackRowsFromTheSection() {
    QFETCH(QByteArray, ini);
    QFETCH(int, rows);
    ShownPanel panel(ini);
    Ui::TfrmMonitor& ui = panel.a();
    QCOMPARE(ui.crtTR->Scrollback(), rows);
    QCOMPARE(ui.apdTerminal->screen().scrollback(), rows);
    for (int line = 0; line < 60; ++line)
        panel.panelA.ShowReceived(QByteArray(ui.crtTR->ManyCol(), 'x'));
    turnWheel(*ui.crtTR, 1);
    QCOMPARE(ui.crtTR->isScrolledBack(), rows > 0);
}

void tst_monitorConsoles::textViewMenuHoldsCopyFindAndTheSessionTools() {
    ShownPanel panel;
    Ui::TfrmMonitor& ui = panel.a();
    QMenu* menu = openContextMenu(ui.crtTR);
    QVERIFY(menu);
    QCOMPARE(menu, panel.panelA.textViewMenu());
    for (const char* name : {"mnCopy", "mnSelectAll", "mnFind", "mnCapture", "mnTimeStamps"})
        QVERIFY2(menuEntry(menu, QString::fromLatin1(name)), name);
    QVERIFY(!menuEntry(menu, QStringLiteral("mnCopy"))->isEnabled());
    menu->close();
    // Popped up again, the session entries are there once.
    menu = openContextMenu(ui.crtTR);
    QCOMPARE(menu->actions().count(menuEntry(menu, QStringLiteral("mnCapture"))), 1);
    menu->close();
    // The caption's menu is the session tools' own.
    QVERIFY(
        !panel.panelA.sessionMenu()->actions().contains(menuEntry(panel.panelA.textViewMenu(), "mnCopy")));

    QVERIFY(choose(ui.crtTR, QStringLiteral("mnFind")));
    auto* bar = ui.crtTR->findChild<FindBar*>();
    QVERIFY(bar && bar->isVisible());
}

void tst_monitorConsoles::textViewCopiesMarkedBytesAsShown() {
    ShownPanel panel;
    Ui::TfrmMonitor& ui = panel.a();
    panel.panelA.ShowReceived("OK\r\n");
    QTest::mouseClick(ui.crtTR, Qt::LeftButton, {}, cellCentre(*ui.crtTR, 0, 0));
    QTest::keyClick(ui.crtTR, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(choose(ui.crtTR, QStringLiteral("mnCopy")));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("OK0d0a"));
    // The marked bytes are found by their bytes too.
    QTest::keyClick(ui.crtTR, Qt::Key_F, Qt::ControlModifier);
    auto* bar = ui.crtTR->findChild<FindBar*>();
    bar->findChild<QComboBox*>(QStringLiteral("findKind"))->setCurrentIndex(1);
    QTest::keyClicks(bar->findChild<QLineEdit*>(QStringLiteral("findPattern")), QStringLiteral("4b 0d"));
    QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("findCount"))->text(), QStringLiteral("1/1"));
}

void tst_monitorConsoles::hexViewScrollsBackThroughTheDump() {
    ShownPanel panel;
    Ui::TfrmMonitor& ui = panel.a();
    ui.chkHexMonitor->setChecked(true);
    QByteArray bytes;
    for (int i = 0; i < 16 * 40; ++i)
        bytes += char(i);
    panel.panelA.ShowReceived(bytes);
    turnWheel(*ui.crtHex, 100);
    QVERIFY(ui.crtHex->isScrolledBack());
    QCOMPARE(ui.crtHex->topRow(), 0);
    CrtRow row;
    ui.crtHex->history().row(0, row);
    QCOMPARE(row.cells.size(), std::size_t(9 + 16 * 3));
    panel.panelA.ShowReceived("more");
    QCOMPARE(ui.crtHex->topRow(), 0);
    QVERIFY(ui.crtHex->hasNewBelow());
    ui.crtHex->setFocus();
    QTest::keyClick(ui.crtHex, Qt::Key_End);
    QVERIFY(!ui.crtHex->isScrolledBack());
}

void tst_monitorConsoles::hexViewCopiesBytesAndFindsAcrossReads() {
    ShownPanel panel;
    Ui::TfrmMonitor& ui = panel.a();
    ui.chkHexMonitor->setChecked(true);
    panel.panelA.ShowReceived(QByteArray(15, '\x11') + "\x01");
    panel.panelA.ShowReceived(QByteArray("\x03\x00\x6B", 3));
    // From the last group of the first line to the third of the second.
    QTest::mousePress(ui.crtHex, Qt::LeftButton, {}, cellCentre(*ui.crtHex, 9 + 15 * 3 + 1, 0));
    QTest::mouseMove(ui.crtHex, cellCentre(*ui.crtHex, 9 + 2 * 3 + 1, 1));
    QTest::mouseRelease(ui.crtHex, Qt::LeftButton, {}, cellCentre(*ui.crtHex, 9 + 2 * 3 + 1, 1));
    QVERIFY(choose(ui.crtHex, QStringLiteral("mnCopyBytes")));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("01 03 00 6B"));

    QTest::keyClick(ui.crtHex, Qt::Key_F, Qt::ControlModifier);
    auto* bar = ui.crtHex->findChild<FindBar*>();
    bar->findChild<QComboBox*>(QStringLiteral("findKind"))->setCurrentIndex(1);
    QTest::keyClicks(bar->findChild<QLineEdit*>(QStringLiteral("findPattern")), QStringLiteral("01 03"));
    QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("findCount"))->text(), QStringLiteral("1/1"));
    const CellSpan match = ui.crtHex->find()->matches().front();
    QCOMPARE(match.from, (CellPos{0, 9 + 15 * 3 + 1}));
    QCOMPARE(match.to, (CellPos{1, 9 + 1 + 2}));
}

void tst_monitorConsoles::gridCopiesCellsAndBytes() {
    ShownPanel panel;
    Ui::TfrmMonitor& ui = panel.a();
    ui.chkGridMonitor->setChecked(true);
    panel.panelA.ShowReceived("AB\r\n");
    StringGrid* grid = ui.grdSnap;
    QWidget* cells = grid->viewport();
    const QPoint from = grid->visualRect(grid->model()->index(2, 1)).center();
    const QPoint to = grid->visualRect(grid->model()->index(2, 4)).center();
    QTest::mousePress(cells, Qt::LeftButton, {}, from);
    QTest::mouseMove(cells, to);
    QTest::mouseRelease(cells, Qt::LeftButton, {}, to);
    QApplication::clipboard()->clear();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("A\tB\t(0d)\t(0a)"));
    // On the selection, as a user right-clicks it: a click elsewhere selects that cell instead.
    QVERIFY(choose(cells, QStringLiteral("mnCopyBytes"), to));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("41 42 0D 0A"));
}

void tst_monitorConsoles::terminalMenuCopiesAndPastes() {
    ShownPanel panel;
    TerminalView* terminal = panel.a().apdTerminal;
    QMenu* menu = openContextMenu(terminal);
    QVERIFY(menu);
    QCOMPARE(menu, panel.panelA.terminalMenu());
    QCOMPARE(menuEntry(menu, QStringLiteral("mnCopy"))->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    QCOMPARE(menuEntry(menu, QStringLiteral("mnPaste"))->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+Shift+V")));
    menu->close();
    QApplication::clipboard()->setText(QStringLiteral("typed"));
    QVERIFY(choose(terminal, QStringLiteral("mnPaste")));
    QCOMPARE(terminal->screen().rowText(0).trimmed(), QStringLiteral("typed"));
    QVERIFY(choose(terminal, QStringLiteral("mnSelectAll")));
    QVERIFY(choose(terminal, QStringLiteral("mnCopy")));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("typed"));
}

// Whether the image has ink of this pure colour (red, green or blue) within the rectangle: a
// glyph's smoothed edges hold it at less than full strength.
bool shows(const QImage& image, const QRect& area, const QColor& colour) {
    const auto strong = [](int value) { return value > 0x80; };
    const auto faint = [](int value) { return value < 0x40; };
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (strong(pixel.red()) == (colour.red() > 0) && strong(pixel.green()) == (colour.green() > 0) &&
                strong(pixel.blue()) == (colour.blue() > 0) && (colour.red() > 0 || faint(pixel.red())) &&
                (colour.green() > 0 || faint(pixel.green())) && (colour.blue() > 0 || faint(pixel.blue())))
                return true;
        }
    }
    return false;
}

void tst_monitorConsoles::highlightRulesColourViewAAndTheTerminal() {
    ShownPanel panel;
    Ui::TfrmMonitor& ui = panel.a();
    const QColor red(0xFF, 0x00, 0x00);
    QList<HighlightRule> offered;
    panel.panelA.setHighlightPrompt([&](QWidget*, const QList<HighlightRule>& rules) {
        offered = rules;
        return std::optional<QList<HighlightRule>>({{FindQuery::Kind::Text, QStringLiteral("ERR"), red}});
    });
    panel.panelA.ShowReceived("ok ERR");
    const QRect cells(3, 4, 6 * ui.crtTR->CellWidth(), ui.crtTR->LineHeight());
    QVERIFY(!shows(ui.crtTR->grab().toImage(), cells, red));
    QVERIFY(choose(ui.crtTR, QStringLiteral("mnHighlightRules")));
    QVERIFY(offered.isEmpty());
    QCOMPARE(panel.ini().readInteger("comport0", "Highlight count", 0), 1);
    QCOMPARE(panel.ini().readString("comport0", "Highlight1"), QByteArray("0,\"ERR\",\"#ff0000\""));
    // What is shown already takes the colour, and so does what arrives.
    QTRY_VERIFY(shows(ui.crtTR->grab().toImage(), cells, red));
    QVERIFY(!shows(ui.crtTR->grab().toImage(), cells.adjusted(0, 0, -3 * ui.crtTR->CellWidth(), 0), red));

    TerminalView* terminal = ui.apdTerminal;
    terminal->setFocus();
    QTest::keyClicks(terminal, QStringLiteral("ERR"));
    QTRY_VERIFY(shows(terminal->grab().toImage(), QRect(0, 0, terminal->width(), 20), red));

    // The terminal's menu offers the same rules.
    QVERIFY(choose(terminal, QStringLiteral("mnHighlightRules")));
    QCOMPARE(offered, panel.panelA.highlightRules());
    QCOMPARE(offered.size(), 1);
}

QTEST_MAIN(tst_monitorConsoles)
#include "tst_monitorConsoles.moc"
