#include "FormAccess.h"
#include "app/GetIpAddress.h"
#include "ui_GetIpAddress.h"

#include <QTest>
#include <QTimer>

namespace {

// Shows the dialog modally, types into it, presses a key and gives the result and the text.
std::pair<int, QString> answer(const QString& typed, Qt::Key key) {
    TfrmGetIpAddress dialog;
    QTimer::singleShot(0, &dialog, [&dialog, typed, key] {
        QLineEdit* edit = FormAccess::form(dialog).edtIpAddress;
        if (!typed.isNull()) {
            edit->selectAll();
            QTest::keyClicks(edit, typed);
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : edit, key);
    });
    const int result = dialog.exec();
    return {result, dialog.address()};
}

} // namespace

class tst_GetIpAddress : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithTheLoopbackAddress();
    void enterAccepts();
    void escapeCancels();
    void nextDialogForgetsWhatWasTyped();
    void offersTheAddressItIsGiven();
    void telnetBoxChoosesRaw();
};

void tst_GetIpAddress::opensWithTheLoopbackAddress() {
    TfrmGetIpAddress dialog;
    const Ui::TfrmGetIpAddress& ui = FormAccess::form(dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Input IP address"));
    QCOMPARE(dialog.size(), QSize(339, 160));
    QCOMPARE(dialog.pos(), QPoint(459, 366));
    QCOMPARE(ui.edtIpAddress->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(ui.Label1->text(), QStringLiteral("Input IP Address :"));
    QVERIFY(ui.BitBtn1->isDefault());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), ui.edtIpAddress);
}

void tst_GetIpAddress::enterAccepts() {
    const auto [result, text] = answer(QStringLiteral("10.0.0.7"), Qt::Key_Return);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(text, QStringLiteral("10.0.0.7"));
}

void tst_GetIpAddress::escapeCancels() {
    QCOMPARE(answer(QString(), Qt::Key_Escape).first, int(QDialog::Rejected));
}

void tst_GetIpAddress::nextDialogForgetsWhatWasTyped() {
    (void)answer(QStringLiteral("192.168.1.1"), Qt::Key_Return);
    TfrmGetIpAddress next;
    QCOMPARE(next.address(), QStringLiteral("127.0.0.1"));
}

void tst_GetIpAddress::offersTheAddressItIsGiven() {
    TfrmGetIpAddress dialog(nullptr, QStringLiteral("[::1]:2323"));
    QCOMPARE(dialog.address(), QStringLiteral("[::1]:2323"));
}

void tst_GetIpAddress::telnetBoxChoosesRaw() {
    TfrmGetIpAddress dialog;
    QCheckBox* telnet = FormAccess::form(dialog).chkTelnet;
    QVERIFY(dialog.telnet());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(telnet, Qt::LeftButton, {}, QPoint(6, telnet->height() / 2));
    QVERIFY(!dialog.telnet());
    dialog.setTelnet(true);
    QVERIFY(telnet->isChecked());
    // Beside the buttons, not over them.
    QVERIFY(!telnet->geometry().intersects(FormAccess::form(dialog).BitBtn1->geometry()));
}

QTEST_MAIN(tst_GetIpAddress)
#include "tst_GetIpAddress.moc"
