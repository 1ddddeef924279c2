/*
 * Checks the About dialog: the version string passed to the constructor must show up in its label,
 * the other texts and sizes are fixed, and a click on the O.K. button must end the modal loop with
 * Accepted.
 */
#include "FormAccess.h"
#include "app/AboutMe.h"
#include "ui_AboutMe.h"

#include <QTest>
#include <QTimer>

class tst_AboutMe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsNameAndVersion();
    void okClosesWithResultOk();
};

void tst_AboutMe::showsNameAndVersion() {
    TfrmAboutMe about(QStringLiteral("1.0 release 6"));
    const Ui::TfrmAboutMe& ui = FormAccess::form(about);
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(about.size(), QSize(292, 182));
    QCOMPARE(ui.labCaption->text(), QStringLiteral("Kestrum"));
    QVERIFY(ui.labCaption->font().bold());
    QCOMPARE(ui.labVersion->text(), QStringLiteral("1.0 release 6"));
    QCOMPARE(ui.Label2->text(), QStringLiteral("버전:"));
    QCOMPARE(ui.Label3->text(), QStringLiteral("시리얼 통신 테스트 프로그램"));
    QCOMPARE(ui.Label4->text(), QStringLiteral("Freeware"));
    QCOMPARE(ui.btnOK->text(), QStringLiteral("O.K."));
    QCOMPARE(ui.btnOK->geometry(), QRect(105, 114, 75, 25));
    QVERIFY(ui.btnOK->colors());
    QVERIFY(!ui.Image1->pixmap().isNull());
}

void tst_AboutMe::okClosesWithResultOk() {
    TfrmAboutMe about(QStringLiteral("1.0 release 6"));
    // exec() blocks until the dialog closes, so the click is queued beforehand and fires once the
    // dialog's own event loop runs. With the dialog as context object, a pending click dies with
    // it.
    QTimer::singleShot(0, &about,
                       [&about] { QTest::mouseClick(FormAccess::form(about).btnOK, Qt::LeftButton); });
    QCOMPARE(about.exec(), int(QDialog::Accepted));
}

QTEST_MAIN(tst_AboutMe)
#include "tst_AboutMe.moc"
