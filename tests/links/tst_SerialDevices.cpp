#include "PtyPair.h"
#include "links/SerialDevices.h"

#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTest>

class tst_SerialDevices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deviceHeldByAPortIsBusy();
    void listHasEverySystemPort();
};

void tst_SerialDevices::deviceHeldByAPortIsBusy() {
    PtyPair line;
    QVERIFY(line.isValid());
    QVERIFY(!isDeviceBusy(line.slavePath()));
    QSerialPort holder(line.slavePath());
    QVERIFY2(holder.open(QIODevice::ReadWrite), qPrintable(holder.errorString()));
    QVERIFY(isDeviceBusy(line.slavePath()));
    holder.close();
    QVERIFY(!isDeviceBusy(line.slavePath()));
    QVERIFY(!isDeviceBusy(QStringLiteral("/no/such/device")));
}

void tst_SerialDevices::listHasEverySystemPort() {
    const QList<SerialDevice> devices = listSerialDevices();
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    QCOMPARE(devices.size(), ports.size());
    for (qsizetype i = 0; i < ports.size(); ++i) {
        QCOMPARE(devices[i].node, ports[i].systemLocation());
        QVERIFY(!devices[i].path.isEmpty());
    }
}

QTEST_GUILESS_MAIN(tst_SerialDevices)
#include "tst_SerialDevices.moc"
