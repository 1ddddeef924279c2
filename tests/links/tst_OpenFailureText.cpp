#include "TempProgramFolder.h"
#include "links/OpenFailureText.h"

#include <QTest>

class tst_OpenFailureText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void serial_data();
    void serial();
    void permissionDenied_data();
    void permissionDenied();
    void listen_data();
    void listen();
};

void tst_OpenFailureText::serial_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSerialPort::SerialPortError>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing") << QStringLiteral("ttyGone") << QSerialPort::DeviceNotFoundError
                             << QStringLiteral("%1 does not exist. Plug the device in, or map the port to "
                                               "another device in the [Ports] section of Kestrum.ini.");
    // A refusal although the device's permissions allow the user: a lock or an exclusive open.
    QTest::newRow("held") << QStringLiteral("ttyHeld") << QSerialPort::PermissionError
                          << QStringLiteral(
                                 "%1 is busy: another program holds it (a lock file or an exclusive "
                                 "open). Close that program or choose another port.");
    QTest::newRow("other") << QStringLiteral("ttyOdd") << QSerialPort::OpenError
                           << QStringLiteral("%1: system text");
}

void tst_OpenFailureText::serial() {
    QFETCH(QString, name);
    QFETCH(QSerialPort::SerialPortError, error);
    QFETCH(QString, text);
    TempProgramFolder folder;
    if (name != QStringLiteral("ttyGone"))
        folder.write(name, "device");
    const QString device = folder.filePath(name);
    QCOMPARE(OpenFailureText::serial(device, error, QStringLiteral("system text")), text.arg(device));
}

void tst_OpenFailureText::permissionDenied_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("advice");
    QTest::newRow("group may use it")
        << QStringLiteral("dialout")
        << QStringLiteral("Add your user to the device's group \"dialout\" (sudo "
                          "adduser $USER dialout), then log out and in again.");
    QTest::newRow("no group may") << QString()
                                  << QStringLiteral("and no group of users may open it. Serial ports usually "
                                                    "belong to the group \"dialout\"");
}

void tst_OpenFailureText::permissionDenied() {
    QFETCH(QString, group);
    QFETCH(QString, advice);
    const QString text = OpenFailureText::permissionDenied(QStringLiteral("/dev/ttyUSB0"), group);
    QVERIFY2(text.startsWith(QStringLiteral("permission denied on /dev/ttyUSB0")), qPrintable(text));
    QVERIFY2(text.contains(advice), qPrintable(text));
}

void tst_OpenFailureText::listen_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QAbstractSocket::SocketError>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("protected") << 23 << QAbstractSocket::SocketAccessError
                               << QStringLiteral(
                                      "Cannot listen on TCP port 23: ports below 1024 need administrator "
                                      "rights. Set \"TCP port\" in the panel's section of Kestrum.ini "
                                      "([comport0] for Monitor A, [comport1] for Monitor B) to a port "
                                      "from 1024 up, for example TCP port=2323.");
    QTest::newRow("refused above 1023") << 2323 << QAbstractSocket::SocketAccessError
                                        << QStringLiteral("Cannot listen on TCP port 2323: system text");
    QTest::newRow("in use") << 23 << QAbstractSocket::AddressInUseError
                            << QStringLiteral("Cannot listen on TCP port 23: system text");
}

void tst_OpenFailureText::listen() {
    QFETCH(int, port);
    QFETCH(QAbstractSocket::SocketError, error);
    QFETCH(QString, text);
    QCOMPARE(OpenFailureText::listen(static_cast<quint16>(port), error, QStringLiteral("system text")), text);
}

QTEST_GUILESS_MAIN(tst_OpenFailureText)
#include "tst_OpenFailureText.moc"
