/*
 * Checks the light's fixed size, its starting state and default colours, and that either state
 * fills the widget with one colour, sampled from a grabbed picture.
 */
#include "controls/StatusLight.h"

#include <QTest>

class tst_StatusLight : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void isTenByElevenAndUnlitAtStart();
    void paintsItsStateInFull_data();
    void paintsItsStateInFull();
};

void tst_StatusLight::isTenByElevenAndUnlitAtStart() {
    StatusLight light;
    QCOMPARE(light.size(), QSize(10, 11));
    QCOMPARE(light.sizeHint(), QSize(10, 11));
    QVERIFY(!light.isLit());
    QCOMPARE(light.litColor(), QColor(0xFF, 0xFF, 0x00));
    QCOMPARE(light.unlitColor(), QColor(0x80, 0x80, 0x80));
}

void tst_StatusLight::paintsItsStateInFull_data() {
    QTest::addColumn<bool>("lit");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("unlit") << false << QColor(0x80, 0x80, 0x80);
    QTest::newRow("lit") << true << QColor(0xFF, 0xFF, 0x00);
}

void tst_StatusLight::paintsItsStateInFull() {
    QFETCH(bool, lit);
    QFETCH(QColor, colour);
    StatusLight light;
    // Setting the opposite state first makes the next call a real change, so the unlit case does
    // not merely test the starting state.
    light.setLit(!lit);
    light.setLit(lit);
    const QImage picture = light.grab().toImage();
    QCOMPARE(picture.size(), QSize(10, 11));
    // In a 10 by 11 picture the last column is 9 and the last row 10, so these are the four
    // corners and a middle point.
    for (const QPoint corner : {QPoint(0, 0), QPoint(9, 0), QPoint(0, 10), QPoint(9, 10), QPoint(5, 5)})
        QCOMPARE(picture.pixelColor(corner), colour);
}

QTEST_MAIN(tst_StatusLight)
#include "tst_StatusLight.moc"
