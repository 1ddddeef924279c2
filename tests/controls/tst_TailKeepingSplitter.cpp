#include "controls/TailKeepingSplitter.h"

#include <QTest>

namespace {

// Upper part and bottom area, one above the other, as in the panel.
struct Split {
    TailKeepingSplitter splitter;
    QWidget* upper = new QWidget(&splitter);
    QWidget* bottom = new QWidget(&splitter);

    Split() {
        splitter.setOrientation(Qt::Vertical);
        splitter.setHandleWidth(3);
        splitter.setChildrenCollapsible(false);
        splitter.setTailSize(173);
        splitter.resize(300, 765);
        splitter.show();
    }

    void resizeTo(int height) {
        splitter.resize(300, height);
        QCoreApplication::processEvents();
    }

    // The user drags the handle by dy pixels.
    void drag(int dy) {
        QWidget* handle = splitter.handle(1);
        const QPoint grip(handle->width() / 2, 1);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(0, dy)),
                         handle->mapToGlobal(QPointF(grip + QPoint(0, dy))), Qt::LeftButton, Qt::LeftButton,
                         {});
        QCoreApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, dy));
    }
};

} // namespace

class tst_TailKeepingSplitter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bottomKeepsItsHeightWhenTheSplitterGrows();
    void draggingSetsTheHeightThatIsKept();
};

void tst_TailKeepingSplitter::bottomKeepsItsHeightWhenTheSplitterGrows() {
    Split s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.splitter));
    QCOMPARE(s.bottom->height(), 173);
    QCOMPARE(s.upper->height(), 765 - 3 - 173);
    s.resizeTo(776);
    QCOMPARE(s.upper->height(), 600);
    QCOMPARE(s.bottom->height(), 173);
    s.resizeTo(700);
    QCOMPARE(s.bottom->height(), 173);
    QCOMPARE(s.bottom->y(), 700 - 173);
}

void tst_TailKeepingSplitter::draggingSetsTheHeightThatIsKept() {
    Split s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.splitter));
    s.drag(-50);
    // The handle's grip point may shift the result by a pixel.
    const int dragged = s.bottom->height();
    QVERIFY2(qAbs(dragged - 223) <= 1, qPrintable(QString::number(dragged)));
    QCOMPARE(s.splitter.tailSize(), dragged);
    s.resizeTo(865);
    QCOMPARE(s.bottom->height(), dragged);
    QCOMPARE(s.upper->height(), 865 - 3 - dragged);
}

QTEST_MAIN(tst_TailKeepingSplitter)
#include "tst_TailKeepingSplitter.moc"
