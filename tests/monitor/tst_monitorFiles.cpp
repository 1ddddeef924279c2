#include "FarEnd.h"
#include "FifoWatch.h"
#include "IoTimeout.h"
#include "MonitorFixture.h"
#include "monitor/FileSendDialog.h"
#include "platform/PlatformError.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

QByteArray pseudoRandomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 16;
    for (char& byte : bytes) {
        state = state * 1103515245U + 12345U;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Monitor A open on COM3, a pseudo-terminal whose far end the test reads.
struct OpenPanel {
    PtyPair line;
    MonitorFixture fixture;

    OpenPanel() {
        fixture.writeIni("[comport0]\r\nPort num=3\r\n");
        fixture.mapPort(3, line);
        fixture.init();
        fixture.panelA.show();
    }
    [[nodiscard]] QString writeFile(const QString& name, const QByteArray& content) const {
        fixture.folder.write(name, content);
        return fixture.folder.filePath(name);
    }
    // The dialog as the editor's menu entry opens it.
    [[nodiscard]] FileSendDialog* openDialog() {
        fixture.panelA.findChild<QAction*>(QStringLiteral("actSendFile"))->trigger();
        return fixture.panelA.findChild<FileSendDialog*>(QStringLiteral("dlgSendFile"));
    }
};

} // namespace

class tst_monitorFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editorMenuOffersFileSending();
    void wholeFileArrivesByteForByte();
    void linesWithPauseArriveWhole();
    void cancelStopsTheSend();
    void fileThatCannotBeReadIsAClearError_data();
    void fileThatCannotBeReadIsAClearError();
    void closedLinkIsAClearError();
    void aFifoIsRefusedWithoutFreezing();
};

void tst_monitorFiles::editorMenuOffersFileSending() {
    OpenPanel panel;
    QPlainTextEdit* editor = panel.fixture.a().memModify;
    Q_EMIT editor->customContextMenuRequested(QPoint(5, 5));
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = editor->findChild<QMenu*>()) && menu->isVisible());
    QAction* sendFile = panel.fixture.panelA.findChild<QAction*>(QStringLiteral("actSendFile"));
    QVERIFY(menu->actions().contains(sendFile));
    // The editor's own entries stay.
    QVERIFY(menu->actions().size() > 2);
    menu->close();
}

void tst_monitorFiles::wholeFileArrivesByteForByte() {
    OpenPanel panel;
    QVERIFY(panel.line.isValid());
    const QByteArray content = pseudoRandomBytes(1024 * 1024);
    const QString path = panel.writeFile(QStringLiteral("big.bin"), content);

    FileSendDialog* dialog = panel.openDialog();
    QVERIFY(dialog);
    QSignalSpy finished(panel.fixture.panelA.fileSender(), &FileSender::finished);
    dialog->pathEdit()->setText(path);
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    QVERIFY(dialog->cancelButton()->isEnabled());

    const QByteArray arrived = receiveAtFarEnd(panel.line, content.size(), ioTimeout);
    QCOMPARE(arrived.size(), content.size());
    QVERIFY(arrived == content);
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.constFirst().constFirst().toBool(), true);
    QCOMPARE(dialog->progressBar()->value(), dialog->progressBar()->maximum());
    QVERIFY(dialog->sendButton()->isEnabled());
    QVERIFY(panel.fixture.errors.messages().isEmpty());
}

void tst_monitorFiles::linesWithPauseArriveWhole() {
    OpenPanel panel;
    QVERIFY(panel.line.isValid());
    const QByteArray content("first\r\nsecond\nthird without end");
    const QString path = panel.writeFile(QStringLiteral("lines.txt"), content);
    QSignalSpy pieces(panel.fixture.panelA.fileSender(), &FileSender::pieceSent);

    FileSendDialog* dialog = panel.openDialog();
    dialog->pathEdit()->setText(path);
    dialog->piecesBox()->setCurrentIndex(1);
    dialog->pauseBox()->setValue(30);
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);

    QCOMPARE(receiveAtFarEnd(panel.line, content.size(), ioTimeout), content);
    QCOMPARE(pieces.size(), 3);
    QCOMPARE(pieces.at(1).constFirst().toByteArray(), QByteArray("second\n"));
}

void tst_monitorFiles::cancelStopsTheSend() {
    OpenPanel panel;
    QVERIFY(panel.line.isValid());
    const QByteArray content = pseudoRandomBytes(4096);
    const QString path = panel.writeFile(QStringLiteral("slow.bin"), content);
    QSignalSpy finished(panel.fixture.panelA.fileSender(), &FileSender::finished);

    FileSendDialog* dialog = panel.openDialog();
    dialog->pathEdit()->setText(path);
    dialog->piecesBox()->setCurrentIndex(2);
    dialog->pauseBox()->setValue(50);
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    QVERIFY(!receiveAtFarEnd(panel.line, 1, ioTimeout).isEmpty());
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);

    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.constFirst().constFirst().toBool(), false);
    QVERIFY(!panel.fixture.panelA.fileSender()->isSending());
    const qint64 sent = panel.fixture.panelA.fileSender()->sentBytes();
    QVERIFY(sent < content.size());
    QVERIFY(dialog->stateLabel()->text().contains(QString::number(sent)));
    // Nothing follows once the link has passed on what it had taken.
    receiveAtFarEnd(panel.line, content.size(), 300);
    QVERIFY(receiveAtFarEnd(panel.line, 1, 300).isEmpty());
    QVERIFY(panel.fixture.errors.messages().isEmpty());
}

void tst_monitorFiles::fileThatCannotBeReadIsAClearError_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "no such file.bin";
    QTest::newRow("a folder") << ".";
}

void tst_monitorFiles::fileThatCannotBeReadIsAClearError() {
    QFETCH(QString, name);
    OpenPanel panel;
    QVERIFY(panel.line.isValid());
    const QString path = panel.fixture.folder.filePath(name);

    FileSendDialog* dialog = panel.openDialog();
    dialog->pathEdit()->setText(path);
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);

    QCOMPARE(panel.fixture.errors.messages().size(), 1);
    const QString message = panel.fixture.errors.messages().constFirst();
    QVERIFY2(message.startsWith(QStringLiteral("Cannot read the file")), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    QVERIFY(!panel.fixture.panelA.fileSender()->isSending());
    QVERIFY(dialog->sendButton()->isEnabled());
    QVERIFY(receiveAtFarEnd(panel.line, 1, 200).isEmpty());
}

void tst_monitorFiles::closedLinkIsAClearError() {
    MonitorFixture fixture;
    fixture.init();
    fixture.folder.write(QStringLiteral("a.txt"), "A");
    QVERIFY_THROWS_EXCEPTION(PlatformError,
                             fixture.panelA.SendFile(fixture.folder.filePath(QStringLiteral("a.txt"))));
    QVERIFY(!fixture.panelA.fileSender()->isSending());
}

void tst_monitorFiles::aFifoIsRefusedWithoutFreezing() {
    OpenPanel panel;
    QVERIFY(panel.line.isValid());
    FifoWatch fifo;
    QVERIFY(fifo.isValid());
    FileSendDialog* dialog = panel.openDialog();
    dialog->pathEdit()->setText(fifo.path());
    QVERIFY2(fifo.returnsAtOnce([&] { QTest::mouseClick(dialog->sendButton(), Qt::LeftButton); }),
             "the window waited for a writer to the FIFO");
    QCOMPARE(
        panel.fixture.errors.messages(),
        QStringList{QStringLiteral("Cannot read the file %1: it is a FIFO (named pipe), not a regular file")
                        .arg(fifo.path())});
    QVERIFY(!panel.fixture.panelA.fileSender()->isSending());
    QVERIFY(dialog->sendButton()->isEnabled());
}

QTEST_MAIN(tst_monitorFiles)
#include "tst_monitorFiles.moc"
