#include "ErrorRecorder.h"
#include "TempProgramFolder.h"
#include "timeline/TimelineModel.h"
#include "timelineview/TimelineWindow.h"

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

using Timeline::Direction;
using Timeline::Panel;

class tst_TimelineWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tellsPanelsAndDirectionsApartByColour();
    void filtersByTheClickedBoxes();
    void filtersByTypedHex();
    void filtersByTypedHangul();
    void exportsWhatItShows();
    void showsAFailedExport();
    void followsUnlessScrolledBack();
};

namespace {

TimelineEntry entry(Panel panel, Direction direction, qint64 us, QByteArray bytes) {
    TimelineEntry made;
    made.panel = panel;
    made.direction = direction;
    made.monotonicUs = us;
    made.wallUs = 1'700'000'000'000'000 + us;
    made.bytes = std::move(bytes);
    return made;
}

// One of each panel and direction, A's a Modbus RTU exchange.
void addFour(TimelineModel& model) {
    model.add(entry(Panel::A, Direction::Tx, 10, QByteArray::fromHex("1103006b00037687")));
    model.add(entry(Panel::A, Direction::Rx, 20, QByteArray::fromHex("110306ae415652434049ad")));
    model.add(entry(Panel::B, Direction::Tx, 30, "AT\r"));
    model.add(entry(Panel::B, Direction::Rx, 40, "OK\r\n"));
    model.flush();
}

QCheckBox* box(const TimelineWindow& window, const QString& caption) {
    for (QCheckBox* found : window.findChildren<QCheckBox*>())
        if (found->text() == caption)
            return found;
    return nullptr;
}

QPushButton* exportButton(const TimelineWindow& window) {
    for (QPushButton* found : window.findChildren<QPushButton*>())
        if (found->text() == QStringLiteral("pcapng로 내보내기..."))
            return found;
    return nullptr;
}

int shownRows(const TimelineWindow& window) {
    return window.table()->model()->rowCount();
}

// What the user picks in the export's file dialog, once it shows.
void answerExportDialog(TimelineWindow& window, const QString& path) {
    QTimer::singleShot(0, &window, [&window, path] {
        auto* dialog = window.findChild<QFileDialog*>(QStringLiteral("dlgExport"));
        QVERIFY(dialog);
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
}

} // namespace

void tst_TimelineWindow::tellsPanelsAndDirectionsApartByColour() {
    TimelineModel model;
    addFour(model);
    TimelineWindow window(model);
    QSet<QRgb> tints;
    for (int row = 0; row < 4; ++row)
        tints.insert(
            window.table()->model()->index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color().rgb());
    QCOMPARE(tints.size(), 4);
}

void tst_TimelineWindow::filtersByTheClickedBoxes() {
    TimelineModel model;
    addFour(model);
    TimelineWindow window(model);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("타임라인"));
    QTest::mouseClick(box(window, QStringLiteral("B")), Qt::LeftButton);
    QCOMPARE(shownRows(window), 2);
    QTest::mouseClick(box(window, QStringLiteral("TX")), Qt::LeftButton);
    QCOMPARE(shownRows(window), 1);
    QCOMPARE(window.table()->model()->index(0, TimelineModel::HexColumn).data().toString(),
             QStringLiteral("11 03 06 AE 41 56 52 43 40 49 AD"));
    QTest::mouseClick(box(window, QStringLiteral("B")), Qt::LeftButton);
    QCOMPARE(shownRows(window), 2);
}

void tst_TimelineWindow::filtersByTypedHex() {
    TimelineModel model;
    addFour(model);
    TimelineWindow window(model);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* match = window.findChild<QComboBox*>();
    auto* needle = window.findChild<QLineEdit*>();
    match->setFocus();
    QTest::keyClick(match, Qt::Key_Down);
    QCOMPARE(match->currentText(), QStringLiteral("HEX"));
    needle->setFocus();
    QTest::keyClicks(needle, QStringLiteral("0d"));
    QCOMPARE(shownRows(window), 2);
    // Half a byte more keeps the rows of the last whole bytes.
    QTest::keyClicks(needle, QStringLiteral(" 0"));
    QCOMPARE(shownRows(window), 2);
    QTest::keyClicks(needle, QStringLiteral("a"));
    QCOMPARE(shownRows(window), 1);
    QCOMPARE(window.table()->model()->index(0, TimelineModel::TextColumn).data().toString(),
             QStringLiteral("OK.."));
    // As text, the same letters are looked for as they are typed.
    match->setFocus();
    QTest::keyClick(match, Qt::Key_Up);
    QCOMPARE(shownRows(window), 0);
}

void tst_TimelineWindow::filtersByTypedHangul() {
    TimelineModel model;
    // "온도" as code page 949 puts it on the line, and a decoder's line that holds "읽기".
    model.add(entry(Panel::B, Direction::Rx, 10, QByteArray::fromHex("bfc2b5b53d3233")));
    TimelineEntry decoded = entry(Panel::A, Direction::Rx, 20, QByteArray::fromHex("110306ae415652434049ad"));
    decoded.decode = QStringLiteral("읽기 3");
    model.add(decoded);
    model.flush();
    TimelineWindow window(model);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* needle = window.findChild<QLineEdit*>();
    needle->setFocus();
    // Hangul comes through the input method (QTest::keyClicks cannot type it).
    const auto type = [needle](const QString& text) {
        QInputMethodEvent typed;
        typed.setCommitString(text);
        QCoreApplication::sendEvent(needle, &typed);
    };
    type(QStringLiteral("온도"));
    QCOMPARE(shownRows(window), 1);
    QCOMPARE(window.table()->model()->index(0, TimelineModel::PanelColumn).data().toString(),
             QStringLiteral("B"));
    needle->clear();
    type(QStringLiteral("읽기"));
    QCOMPARE(shownRows(window), 1);
    QCOMPARE(window.table()->model()->index(0, TimelineModel::PanelColumn).data().toString(),
             QStringLiteral("A"));
}

void tst_TimelineWindow::exportsWhatItShows() {
    ErrorRecorder errors;
    TempProgramFolder folder;
    TimelineModel model;
    addFour(model);
    TimelineWindow window(model);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(box(window, QStringLiteral("A")), Qt::LeftButton);
    answerExportDialog(window, folder.filePath(QStringLiteral("line")));
    QTest::mouseClick(exportButton(window), Qt::LeftButton);
    QVERIFY(errors.messages().isEmpty());
    const QByteArray file = folder.read(QStringLiteral("line.pcapng"));
    QVERIFY(file.startsWith(QByteArray::fromHex("0a0d0d0a")));
    // B's packets and nothing of A.
    QVERIFY(file.contains("AT\r"));
    QVERIFY(file.contains("OK\r\n"));
    QVERIFY(!file.contains(QByteArray::fromHex("1103006b00037687")));
}

void tst_TimelineWindow::showsAFailedExport() {
    ErrorRecorder errors;
    TempProgramFolder folder;
    TimelineModel model;
    addFour(model);
    TimelineWindow window(model);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString path = folder.filePath(QStringLiteral("gone/line.pcapng"));
    answerExportDialog(window, path);
    QTest::mouseClick(exportButton(window), Qt::LeftButton);
    QCOMPARE(errors.messages().size(), 1);
    QVERIFY2(errors.messages().constFirst().startsWith(
                 QStringLiteral("Cannot create file \"%1\".").arg(QDir::toNativeSeparators(path))),
             qPrintable(errors.messages().constFirst()));
}

void tst_TimelineWindow::followsUnlessScrolledBack() {
    TimelineModel model(TimelineStore::Limits{500, 1 << 20});
    TimelineWindow window(model);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    qint64 time = 0;
    const auto addRows = [&](int count) {
        for (int i = 0; i < count; ++i, ++time)
            model.add(entry(Panel::A, Direction::Rx, time, QByteArray::number(time)));
        model.flush();
    };
    QScrollBar* scroll = window.table()->verticalScrollBar();
    addRows(200);
    // The view lays its rows out when the event loop runs.
    QTRY_VERIFY(scroll->maximum() > 0);
    QCOMPARE(scroll->value(), scroll->maximum());

    // A click on a row, then to the top as a user goes there.
    QTest::mouseClick(window.table()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    QTest::keyClick(window.table(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(scroll->value(), 0);
    QVERIFY(!window.following());
    scroll->setValue(100);
    addRows(200);
    QTRY_COMPARE(scroll->maximum(),
                 400 - window.table()->viewport()->height() / window.table()->rowHeight(0));
    QCOMPARE(scroll->value(), 100);
    // Beyond the bound the oldest rows go above the held ones, which stay in view.
    const QString held = window.table()->model()->index(100, TimelineModel::TextColumn).data().toString();
    addRows(150);
    QCOMPARE(scroll->value(), 50);
    QCOMPARE(window.table()->model()->index(50, TimelineModel::TextColumn).data().toString(), held);

    QTest::keyClick(window.table(), Qt::Key_End, Qt::ControlModifier);
    QVERIFY(window.following());
    addRows(10);
    QCOMPARE(scroll->value(), scroll->maximum());
    QTableView* table = window.table();
    QCOMPARE(table->rowAt(table->viewport()->height() - 1), table->model()->rowCount() - 1);
}

QTEST_MAIN(tst_TimelineWindow)
#include "tst_TimelineWindow.moc"
