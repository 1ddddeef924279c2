#include "app/WindowPlace.h"

#include <QTest>

namespace {

const QMargins frame(4, 34, 4, 4);
const QRect desk(0, 0, 1920, 1040);      // the primary screen, a task bar below
const QRect laptop(1920, 0, 1366, 730);  // to its right
const QRect above(0, -1080, 1920, 1080); // above the primary one
const QSize minimum(1016, 774);

} // namespace

class tst_WindowPlace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void place_data();
    void place();
    void scrollsOnlyOnASmallerScreen_data();
    void scrollsOnlyOnASmallerScreen();
};

void tst_WindowPlace::place_data() {
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<QRect>("placed");
    const QList<QRect> two{desk, laptop};
    QTest::newRow("fits where it was")
        << QRect(316, 92, 1233, 799) << two << minimum << QRect(316, 92, 1233, 799);
    QTest::newRow("on the second screen")
        << QRect(1950, 40, 1100, 600) << two << QSize(900, 500) << QRect(1950, 40, 1100, 600);
    QTest::newRow("moved back over the right edge") << QRect(800, 92, 1233, 799) << QList<QRect>{desk}
                                                    << minimum << QRect(1920 - 4 - 1233, 92, 1233, 799);
    QTest::newRow("title bar kept below the top")
        << QRect(316, 0, 1233, 799) << QList<QRect>{desk} << minimum << QRect(316, 34, 1233, 799);
    QTest::newRow("screen gone: on the primary one")
        << QRect(4000, 300, 1233, 799) << two << minimum << QRect(1920 - 4 - 1233, 1040 - 4 - 799, 1233, 799);
    QTest::newRow("far above every screen")
        << QRect(100, -5000, 1233, 799) << two << minimum << QRect(100, 34, 1233, 799);
    QTest::newRow("most of it on the laptop")
        << QRect(1800, 50, 1233, 799) << two << QSize(1016, 692) << QRect(1920 + 4, 34, 1233, 692);
    QTest::newRow("a screen above counts")
        << QRect(200, -900, 1233, 799) << QList<QRect>{desk, above} << minimum << QRect(200, -900, 1233, 799);
    QTest::newRow("laptop: shrunk to the screen")
        << QRect(0, 0, 1233, 799) << QList<QRect>{QRect(0, 0, 1366, 730)} << QSize(1016, 692)
        << QRect(4, 34, 1233, 692);
    QTest::newRow("never smaller than the least")
        << QRect(316, 92, 300, 200) << QList<QRect>{desk} << minimum << QRect(316, 92, 1016, 774);
    QTest::newRow("no screens: as asked")
        << QRect(316, 92, 1233, 799) << QList<QRect>{} << minimum << QRect(316, 92, 1233, 799);
}

void tst_WindowPlace::place() {
    QFETCH(QRect, wanted);
    QFETCH(QList<QRect>, screens);
    QFETCH(QSize, least);
    QFETCH(QRect, placed);
    const QRect result = WindowPlace::place(wanted, frame, screens, least);
    QCOMPARE(result, placed);
    if (!screens.isEmpty()) {
        const QRect outer = result.marginsAdded(frame);
        QVERIFY(std::any_of(screens.begin(), screens.end(),
                            [&outer](const QRect& s) { return s.contains(outer); }));
    }
}

void tst_WindowPlace::scrollsOnlyOnASmallerScreen_data() {
    QTest::addColumn<QSize>("available");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("full HD") << QSize(1920, 1040) << false;
    QTest::newRow("exactly the least") << QSize(1024, 812) << false;
    QTest::newRow("laptop 1366×768") << QSize(1366, 730) << true;
    QTest::newRow("too narrow") << QSize(1000, 1040) << true;
}

void tst_WindowPlace::scrollsOnlyOnASmallerScreen() {
    QFETCH(QSize, available);
    QFETCH(bool, scrolls);
    QCOMPARE(WindowPlace::needsScrolling(available, QSize(1024, 812)), scrolls);
}

QTEST_GUILESS_MAIN(tst_WindowPlace)
#include "tst_WindowPlace.moc"
