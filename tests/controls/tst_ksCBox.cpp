/*
 * Paints a TksCBox over a red parent and compares the ink found there with the caption drawn
 * alone. The picture is of the parent, so positions count from its corner.
 */
#include "PaintProbe.h"
#include "controls/ksCBox.h"
#include "platform/Fonts.h"

#include <QTest>

class tst_ksCBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paintsOnlyItsCaption() {
        QWidget parent;
        parent.resize(140, 40);
        parent.setAutoFillBackground(true);
        QPalette red = parent.palette();
        red.setColor(QPalette::Window, Qt::red);
        parent.setPalette(red);
        auto* box = new TksCBox(&parent);
        box->setGeometry(10, 5, 120, 30);
        box->setFont(Fonts::arialFont(11));
        box->setCaption(QStringLiteral("Box"));
        box->setCapX(4);
        box->setCapY(2);
        const QImage image = PaintProbe::shot(parent);
        // The parent shows through everywhere but under the caption, which starts at (CapX + 1, CapY + 1).
        QCOMPARE(PaintProbe::at(image, 12, 30), QColor(Qt::red));
        const QRect ink = PaintProbe::inkBox(image, Qt::red);
        // The box sits at (10, 5) with CapX 4 and CapY 2: 10 + 4 + 1 = 15 across, 5 + 2 + 1 = 8
        // down.
        QCOMPARE(ink, PaintProbe::textInkBox(box->font(), QPoint(10 + 5, 5 + 3), QStringLiteral("Box")));
    }
};

QTEST_MAIN(tst_ksCBox)
#include "tst_ksCBox.moc"
