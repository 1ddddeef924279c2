#include "CrtGestures.h"
#include "controls/ConsoleFind.h"
#include "controls/FindBar.h"
#include "links/Link.h"
#include "platform/ErrorHandler.h"
#include "platform/PlatformError.h"
#include "session/Transmitter.h"
#include "terminal/TerminalView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTestEventList>
#include <memory>
#include <utility>

namespace {

// An in-memory link: what is put is kept for the test to read, what the test receives is announced as
// a real port announces it. Closed, it refuses to write as a real port does.
class MemoryPort : public Link {
public:
    using Link::Link;

    void open() override { m_open = true; }
    [[nodiscard]] bool isOpen() const override { return m_open; }
    void close() override { m_open = false; }
    [[nodiscard]] qint64 writeRoom() const override { return m_open ? writeCapacity() : 0; }
    [[nodiscard]] qint64 writeCapacity() const override { return 4096; }
    void write(const QByteArray& bytes) override {
        if (!m_open)
            throw PlatformError(QStringLiteral("Port not open"));
        written += bytes;
    }

    void receive(const QByteArray& chunk) { deliver(chunk, ReadTime::now()); }

    QByteArray written;

private:
    bool m_open = true;
};

// Binds the view to the port and hands it the port's blocks, as the panel's receive bus does.
void bind(TerminalView& view, MemoryPort& port) {
    view.setPort(&port);
    QObject::connect(&port, &Link::received, &view, &TerminalView::received);
}

class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

    int paints = 0;
};

// As the panel does: what is typed goes into the bound port's transmit queue.
void sendTyped(TerminalView& view) {
    QObject::connect(&view, &TerminalView::typed, &view, [&view](const QByteArray& bytes) {
        Link* port = view.port();
        auto* queue = port->findChild<Transmitter*>();
        if (!queue)
            queue = new Transmitter(port, port);
        ErrorHandler::guard([&] { queue->send(bytes, Transmitter::Origin::Key); });
    });
}

QString rowText(const TerminalView& view, int row) {
    QString text = view.screen().rowText(row);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// A terminal keeping 100 rows, shown, bound to a port that received `lines` lines "line 0" ….
struct KeptLines {
    explicit KeptLines(int lines) {
        view.setScrollback(100);
        bind(view, port);
        sendTyped(view);
        view.resize(view.sizeHint());
        view.show();
        QByteArray text;
        for (int line = 0; line < lines; ++line)
            text += "line " + QByteArray::number(line) + "\r\n";
        port.receive(text + "last");
        view.setFocus();
    }
    MemoryPort port;
    TerminalView view;
};

} // namespace

class tst_TerminalView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedKeysGoToPortAndScreen_data();
    void typedKeysGoToPortAndScreen();
    void hangulFromInputMethod();
    void receivedBytesAppear();
    void typingWithoutOpenPortShowsLocally();
    void eraseAllBlanksAndHomes();
    void bindingAnotherPortErasesAndFollowsIt();
    void destroyedPortIsForgotten();
    void repaintsOncePerEventLoopPass();
    void paintsColours_data();
    void paintsColours();
    void cellLooksAsItsTextDrawnThere_data();
    void cellLooksAsItsTextDrawnThere();
    void usesPanelFont();
    void lowViewFollowsTheCursor();
    void rowsThatScrollOffAreKept();
    void heldViewStaysPutWhileAFloodArrives();
    void ctrlShiftCCopiesAndCtrlCStillSends();
    void pasteSendsTheText_data();
    void pasteSendsTheText();
    void findsInWhatIsKept();
};

void tst_TerminalView::typedKeysGoToPortAndScreen_data() {
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("column");

    QTestEventList letters;
    letters.addKeyClicks(QStringLiteral("ab"));
    QTest::newRow("letters") << letters << QByteArray("ab") << "ab" << 2;

    QTestEventList enter = letters;
    enter.addKeyClick(Qt::Key_Return);
    QTest::newRow("enter is cr") << enter << QByteArray("ab\r") << "ab" << 0;

    QTestEventList keypadEnter;
    keypadEnter.addKeyClick(Qt::Key_Enter);
    QTest::newRow("keypad enter is cr") << keypadEnter << QByteArray("\r") << "" << 0;

    QTestEventList backspace = letters;
    backspace.addKeyClick(Qt::Key_Backspace);
    backspace.addKeyClick(Qt::Key_C);
    QTest::newRow("backspace is bs") << backspace << QByteArray("ab\bc") << "ac" << 2;

    QTestEventList tab;
    tab.addKeyClick(Qt::Key_A);
    tab.addKeyClick(Qt::Key_Tab);
    tab.addKeyClick(Qt::Key_B);
    QTest::newRow("tab stays in the terminal") << tab << QByteArray("a\tb") << "a       b" << 9;

    QTestEventList noText;
    noText.addKeyClick(Qt::Key_F5);
    noText.addKeyClick(Qt::Key_Left);
    QTest::newRow("keys without text send nothing") << noText << QByteArray() << "" << 0;
}

void tst_TerminalView::typedKeysGoToPortAndScreen() {
    QFETCH(QTestEventList, keys);
    QFETCH(QByteArray, sent);
    QFETCH(QString, shown);
    QFETCH(int, column);

    MemoryPort port;
    TerminalView view;
    sendTyped(view);
    bind(view, port);
    keys.simulate(&view);

    QCOMPARE(port.written, sent);
    QCOMPARE(rowText(view, 0), shown);
    QCOMPARE(view.screen().cursorColumn(), column);
}

void tst_TerminalView::hangulFromInputMethod() {
    MemoryPort port;
    TerminalView view;
    sendTyped(view);
    bind(view, port);
    QInputMethodEvent preedit(QStringLiteral("ㅎ"), {});
    QApplication::sendEvent(&view, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("한글"));
    QApplication::sendEvent(&view, &commit);

    QCOMPARE(port.written, QByteArray("\xC7\xD1\xB1\xDB"));
    QCOMPARE(rowText(view, 0), QStringLiteral("한글"));
    QCOMPARE(view.screen().cursorColumn(), 4);
}

void tst_TerminalView::receivedBytesAppear() {
    MemoryPort port;
    TerminalView view;
    sendTyped(view);
    bind(view, port);
    // A double-byte character split between two chunks still arrives whole.
    port.receive("\x1b[31mhi\xC7");
    port.receive("\xD1\r\nok");

    QCOMPARE(rowText(view, 0), QStringLiteral("hi한"));
    QCOMPARE(rowText(view, 1), QStringLiteral("ok"));
    QCOMPARE(view.screen().cell(0, 0).attributes.foreground, TerminalScreen::Colour::Red);
    QVERIFY(port.written.isEmpty());
}

void tst_TerminalView::typingWithoutOpenPortShowsLocally() {
    TerminalView unbound;
    QTest::keyClicks(&unbound, QStringLiteral("ab"));
    QCOMPARE(rowText(unbound, 0), QStringLiteral("ab"));

    // A closed port would raise an error for every key: it is not asked at all.
    MemoryPort port;
    port.close();
    TerminalView view;
    sendTyped(view);
    bind(view, port);
    QTest::keyClicks(&view, QStringLiteral("ab"));
    QCOMPARE(rowText(view, 0), QStringLiteral("ab"));
    QVERIFY(port.written.isEmpty());
}

void tst_TerminalView::eraseAllBlanksAndHomes() {
    MemoryPort port;
    TerminalView view;
    sendTyped(view);
    bind(view, port);
    port.receive("\x1b[44mone\r\ntwo");
    view.eraseAll();

    for (int row = 0; row < TerminalScreen::Rows; ++row)
        QCOMPARE(rowText(view, row), QString());
    QCOMPARE(view.screen().cursorRow(), 0);
    QCOMPARE(view.screen().cursorColumn(), 0);
    QCOMPARE(view.screen().cell(0, 0).attributes, TerminalScreen::Attributes{});
}

void tst_TerminalView::bindingAnotherPortErasesAndFollowsIt() {
    MemoryPort serial;
    MemoryPort socket;
    TerminalView view;
    sendTyped(view);
    // Blocks of both links reach the terminal, as the receive bus hands them on.
    for (const MemoryPort* port : {&serial, &socket})
        connect(port, &Link::received, &view, &TerminalView::received);
    view.setPort(&serial);
    serial.receive("serial");

    view.setPort(&socket);
    QCOMPARE(view.port(), &socket);
    QCOMPARE(rowText(view, 0), QString());
    serial.receive("old");
    socket.receive("new");
    QTest::keyClick(&view, Qt::Key_X);
    QCOMPARE(rowText(view, 0), QStringLiteral("newx"));
    QCOMPARE(socket.written, QByteArray("x"));
    QVERIFY(serial.written.isEmpty());

    // Binding the same port again is no change and keeps the screen.
    view.setPort(&socket);
    QCOMPARE(rowText(view, 0), QStringLiteral("newx"));
}

void tst_TerminalView::destroyedPortIsForgotten() {
    auto port = std::make_unique<MemoryPort>();
    TerminalView view;
    sendTyped(view);
    view.setPort(port.get());
    port.reset();

    QCOMPARE(view.port(), nullptr);
    QTest::keyClicks(&view, QStringLiteral("ab"));
    QCOMPARE(rowText(view, 0), QStringLiteral("ab"));
}

void tst_TerminalView::repaintsOncePerEventLoopPass() {
    MemoryPort port;
    TerminalView view;
    sendTyped(view);
    bind(view, port);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();

    PaintCounter counter;
    view.installEventFilter(&counter);
    for (int i = 0; i < 50; ++i)
        port.receive("flood\r\n");
    QCOMPARE(counter.paints, 0);
    QTRY_COMPARE(counter.paints, 1);
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 1);
}

void tst_TerminalView::paintsColours_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("black background") << QByteArray(" ") << QColor(Qt::black);
    QTest::newRow("inverse is silver") << QByteArray("\x1b[7m ") << QColor(0xC0, 0xC0, 0xC0);
    QTest::newRow("blue background") << QByteArray("\x1b[44m ") << QColor(0x00, 0x00, 0xAA);
    QTest::newRow("bold red inverse") << QByteArray("\x1b[1;31;7m ") << QColor(0xFF, 0x55, 0x55);
    // The middle of a filled square (code page 949 A1E1) is the text colour.
    QTest::newRow("silver text") << QByteArray("\xA1\xE1") << QColor(0xC0, 0xC0, 0xC0);
}

void tst_TerminalView::paintsColours() {
    QFETCH(QByteArray, input);
    QFETCH(QColor, colour);

    MemoryPort port;
    TerminalView view;
    sendTyped(view);
    bind(view, port);
    view.resize(view.sizeHint());
    port.receive(input);

    const int cellWidth = view.sizeHint().width() / TerminalScreen::Columns;
    const int cellHeight = view.sizeHint().height() / TerminalScreen::Rows;
    const int span = view.screen().cell(0, 0).width == TerminalScreen::Width::WideLeft ? 2 : 1;
    const QImage image = view.grab().toImage();
    QCOMPARE(image.pixelColor(span * cellWidth / 2, cellHeight / 2), colour);
}

void tst_TerminalView::cellLooksAsItsTextDrawnThere_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");

    const QColor silver(0xC0, 0xC0, 0xC0);
    QTest::newRow("letter") << QByteArray("W") << QStringLiteral("W") << silver << QColor(Qt::black);
    QTest::newRow("bold") << QByteArray("\x1b[1mg") << QStringLiteral("g") << QColor(Qt::white)
                          << QColor(Qt::black);
    QTest::newRow("red on blue") << QByteArray("\x1b[31;44m@") << QStringLiteral("@")
                                 << QColor(0xAA, 0x00, 0x00) << QColor(0x00, 0x00, 0xAA);
    QTest::newRow("inverse") << QByteArray("\x1b[7m#") << QStringLiteral("#") << QColor(Qt::black) << silver;
    QTest::newRow("tilde") << QByteArray("~") << QStringLiteral("~") << silver << QColor(Qt::black);
    QTest::newRow("hangul") << QByteArray("\xB0\xA1") << QStringLiteral("\uAC00") << silver
                            << QColor(Qt::black);
    QTest::newRow("undefined pair") << QByteArray("\xC9\xA1") << QStringLiteral("?") << silver
                                    << QColor(Qt::black);
}

// The cell in the top left corner is what drawing its text there in its colours gives.
void tst_TerminalView::cellLooksAsItsTextDrawnThere() {
    QFETCH(QByteArray, input);
    QFETCH(QString, text);
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);

    MemoryPort port;
    TerminalView view;
    sendTyped(view);
    bind(view, port);
    view.resize(view.sizeHint());
    port.receive(input);
    QCOMPARE(QString(QChar(view.screen().characterAt(0, 0))), text);

    const QFontMetrics metrics(view.font());
    const int span = view.screen().cell(0, 0).width == TerminalScreen::Width::WideLeft ? 2 : 1;
    const QSize cell(span * view.sizeHint().width() / TerminalScreen::Columns, metrics.height());
    QImage expected(cell, QImage::Format_RGB32);
    expected.fill(background);
    {
        QPainter painter(&expected);
        painter.setFont(view.font());
        painter.setPen(foreground);
        painter.drawText(0, metrics.ascent(), text);
    }
    const QImage shown =
        view.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(QRect(QPoint(), cell));
    QCOMPARE(shown, expected);
}

void tst_TerminalView::usesPanelFont() {
    TerminalView view;
    const QFontInfo font(view.font());
    QCOMPARE(font.family(), QStringLiteral("NanumGothicCoding"));
    QCOMPARE(font.pixelSize(), 12);
    QVERIFY(view.sizeHint().width() >= TerminalScreen::Columns * 6);
}

void tst_TerminalView::lowViewFollowsTheCursor() {
    MemoryPort port;
    TerminalView view;
    sendTyped(view);
    bind(view, port);
    view.resize(view.sizeHint().width(), 216);
    const int cellHeight = view.sizeHint().height() / TerminalScreen::Rows;
    const auto cursor = [&] { return view.inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
    const auto inkInRowOf = [&](const QRect& cursorCell) {
        const QImage image = view.grab().toImage();
        for (int y = cursorCell.top(); y <= cursorCell.bottom() - 2; ++y) { // above the cursor bar
            for (int x = 0; x < cursorCell.left(); ++x) {
                if (image.pixelColor(x, y) != QColor(Qt::black))
                    return true;
            }
        }
        return false;
    };

    QByteArray lines;
    for (int line = 0; line < 25; ++line)
        lines += "line " + QByteArray::number(line) + "\r\n";
    port.receive(lines + "last");
    QCOMPARE(view.screen().cursorRow(), TerminalScreen::Rows - 1);
    QVERIFY(view.rect().contains(cursor()));
    QCOMPARE(cursor().bottom(), 216 / cellHeight * cellHeight - 1);
    QVERIFY(inkInRowOf(cursor()));

    port.receive("\x1b[Htop");
    QCOMPARE(cursor().top(), 0);
    QVERIFY(inkInRowOf(cursor()));
}

void tst_TerminalView::rowsThatScrollOffAreKept() {
    KeptLines kept(40);
    QCOMPARE(kept.view.screen().keptRows(), 21);
    const QImage following = kept.view.grab().toImage();
    turnWheel(kept.view, 2);
    QVERIFY(kept.view.isScrolledBack());
    QCOMPARE(kept.view.topRow(), kept.view.screen().scrolledRows() - 6);
    QVERIFY(kept.view.grab().toImage() != following);
    QTest::keyClick(&kept.view, Qt::Key_PageUp, Qt::ShiftModifier);
    QTest::keyClick(&kept.view, Qt::Key_PageUp, Qt::ShiftModifier);
    QCOMPARE(kept.view.topRow(), kept.view.screen().scrolledRows() - kept.view.screen().keptRows());
    QTest::keyClick(&kept.view, Qt::Key_End);
    QVERIFY(!kept.view.isScrolledBack());
    QCOMPARE(kept.view.grab().toImage(), following);
    QVERIFY(kept.port.written.isEmpty());
}

void tst_TerminalView::heldViewStaysPutWhileAFloodArrives() {
    KeptLines kept(40);
    turnWheel(kept.view, 1);
    const qint64 top = kept.view.topRow();
    CrtRow before;
    kept.view.history().row(top, before);
    for (int block = 0; block < 20; ++block)
        kept.port.receive("more\r\n");
    QCOMPARE(kept.view.topRow(), top);
    QVERIFY(kept.view.hasNewBelow());
    CrtRow after;
    kept.view.history().row(top, after);
    QCOMPARE(after.cells.size(), before.cells.size());
    QCOMPARE(after.cells[5].ch, before.cells[5].ch);
    // A key that goes out on the line brings the view back to the cursor.
    QTest::keyClick(&kept.view, Qt::Key_X);
    QVERIFY(!kept.view.isScrolledBack());
    QCOMPARE(kept.port.written, QByteArray("x"));
}

void tst_TerminalView::ctrlShiftCCopiesAndCtrlCStillSends() {
    KeptLines kept(3);
    QApplication::clipboard()->clear();
    QTest::mousePress(&kept.view, Qt::LeftButton, {}, kept.view.cellCentre(0, 1));
    QTest::mouseMove(&kept.view, kept.view.cellCentre(5, 2));
    QTest::mouseRelease(&kept.view, Qt::LeftButton, {}, kept.view.cellCentre(5, 2));
    QCOMPARE(kept.view.selectedText(), QStringLiteral("line 1\nline 2"));
    QTest::keyClick(&kept.view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("line 1\nline 2"));
    QVERIFY(kept.port.written.isEmpty());
    QTest::keyClick(&kept.view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(kept.port.written, QByteArray("\x03"));
    QTest::mouseDClick(&kept.view, Qt::LeftButton, {}, kept.view.cellCentre(1, 0));
    QCOMPARE(kept.view.selectedText(), QStringLiteral("line"));
}

void tst_TerminalView::pasteSendsTheText_data() {
    QTest::addColumn<bool>("middleButton");
    QTest::newRow("Ctrl+Shift+V") << false;
    QTest::newRow("middle button") << true;
}

void tst_TerminalView::pasteSendsTheText() {
    QFETCH(bool, middleButton);
    KeptLines kept(1);
    QApplication::clipboard()->setText(QStringLiteral("AT\n가"));
    if (middleButton)
        QTest::mouseClick(&kept.view, Qt::MiddleButton, {}, kept.view.cellCentre(2, 2));
    else
        QTest::keyClick(&kept.view, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(kept.port.written, QByteArray("AT\r\xB0\xA1"));
}

void tst_TerminalView::findsInWhatIsKept() {
    KeptLines kept(60);
    QTest::keyClick(&kept.view, Qt::Key_F, Qt::ControlModifier);
    auto* bar = kept.view.findChild<FindBar*>();
    QVERIFY(bar && bar->isVisible());
    QVERIFY(kept.port.written.isEmpty());
    QTest::keyClicks(bar->findChild<QLineEdit*>(QStringLiteral("findPattern")), QStringLiteral("line 5"));
    // line 5 and line 50 to 59, the oldest kept among them first.
    QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("findCount"))->text(), QStringLiteral("11/11"));
    QTest::keyClick(bar->findChild<QLineEdit*>(QStringLiteral("findPattern")), Qt::Key_F3);
    QCOMPARE(kept.view.find()->current(), 0);
    QVERIFY(kept.view.isScrolledBack());
}

QTEST_MAIN(tst_TerminalView)
#include "tst_TerminalView.moc"
