#include "controls/GradientStepper.h"

#include <QList>
#include <QTest>

class tst_GradientStepper : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void channelSequence_data() {
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("expected"); // the first values, line by line

        // -0.2308 per line: each step truncates a whole unit away and overshoots #F6.
        QList<int> darkening;
        for (int v = 255; v >= 219; --v)
            darkening << v;
        QTest::newRow("FF to F6 over 39") << 0xFF << 0xF6 << 39 << darkening;
        QList<int> fives;
        for (int v = 90; v >= 0; v -= 5)
            fives << v;
        fives << 0 << 0; // clamped at the bottom
        QTest::newRow("5A to 00 over 21") << 0x5A << 0x00 << 21 << fives;
        QTest::newRow("brightening below one unit stays") << 0xF0 << 0xFF << 39 << QList<int>(20, 0xF0);
        QTest::newRow("brightening by 2.5") << 0 << 100 << 40 << QList<int>{0, 2, 4, 6, 8};
        QTest::newRow("flat") << 0x80 << 0x80 << 10 << QList<int>(5, 0x80);
        QTest::newRow("no lines") << 0x80 << 0x00 << 0 << QList<int>(3, 0x80);
    }
    void channelSequence() {
        QFETCH(int, begin);
        QFETCH(int, end);
        QFETCH(int, lines);
        QFETCH(QList<int>, expected);
        // One channel at a time, the other two held flat, so channels are independent.
        for (int channel = 0; channel < 3; ++channel) {
            auto colour = [channel](int v) {
                return QColor(channel == 0 ? v : 7, channel == 1 ? v : 7, channel == 2 ? v : 7);
            };
            GradientStepper stepper(colour(begin), colour(end), lines);
            for (int i = 0; i < expected.size(); ++i, stepper.step())
                QCOMPARE(stepper.color(), colour(expected[i]));
        }
    }
};

QTEST_MAIN(tst_GradientStepper)
#include "tst_GradientStepper.moc"
