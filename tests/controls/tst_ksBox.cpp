/*
 * Exercises a bare TksBox: its starting state, the thickness range it accepts, its hold on a
 * palette it does not own, its margins and its mouse signals. The tests build their own boxes and
 * share no state. No window is shown; enter and leave events are sent straight to the box, so the
 * real pointer plays no part.
 */
#include "controls/ksBox.h"

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

class tst_ksBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaults() {
        TksBox box;
        QCOMPARE(box.size(), QSize(100, 30));
        QCOMPARE(box.border(), TksBox::TBorders());
        QCOMPARE(box.borderThick(), 1);
        QCOMPARE(box.colorPalette(), nullptr);
        QVERIFY(box.testAttribute(Qt::WA_OpaquePaintEvent));
        QVERIFY(!box.autoFillBackground());
    }

    void borderThickAcceptsOneToSix_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("kept");
        QTest::newRow("0 ignored") << 0 << 3;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("6") << 6 << 6;
        QTest::newRow("7 ignored") << 7 << 3;
        QTest::newRow("negative ignored") << -1 << 3;
    }
    void borderThickAcceptsOneToSix() {
        QFETCH(int, value);
        QFETCH(int, kept);
        TksBox box;
        // Start from 3, which is neither the default 1 nor a limit, so an ignored value can be
        // told from a reset to 1 or a clamp to 6.
        box.setBorderThick(3);
        box.setBorderThick(value);
        QCOMPARE(box.borderThick(), kept);
    }

    void destroyedPaletteIsForgotten() {
        QWidget owner;
        auto* palette = new TksPalette(&owner);
        auto* box = new TksBox(&owner);
        box->setColorPalette(palette);
        QCOMPARE(box->colorPalette(), palette);
        // Deleting a child by hand takes it out of its parent's list, so owner does not delete it
        // again.
        delete palette;
        QCOMPARE(box->colorPalette(), nullptr);
    }

    void replacedPaletteNoLongerWatched() {
        TksPalette first;
        TksBox box;
        box.setColorPalette(&first);
        {
            TksPalette second;
            box.setColorPalette(&second);
            box.setColorPalette(&second); // the same palette again changes nothing
            QCOMPARE(box.colorPalette(), &second);
        }
        // second died at the end of the inner block while box lived on. The pointer must be null
        // by now, not dangling and not back at first.
        QCOMPARE(box.colorPalette(), nullptr);
    }

    void childrenLieInsideBorderAndBevel() {
        TksBox box;
        box.setBorderWidth(4);
        // 4 pixels of BorderWidth plus 1 for the bevel give 5 on each side.
        QCOMPARE(box.contentsMargins(), QMargins(5, 5, 5, 5));
    }

    void mouseNotifications() {
        TksBox box;
        QSignalSpy entered(&box, &TksBox::OnMouseEnter);
        QSignalSpy left(&box, &TksBox::OnMouseLeave);
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(&box, &enter);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&box, &leave);
        QCOMPARE(entered.count(), 1);
        QCOMPARE(entered.at(0).at(0).value<QObject*>(), &box);
        QCOMPARE(left.count(), 1);
        QCOMPARE(left.at(0).at(0).value<QObject*>(), &box);
    }
};

QTEST_MAIN(tst_ksBox)
#include "tst_ksBox.moc"
