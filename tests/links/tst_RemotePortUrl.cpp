#include "links/RemotePortUrl.h"

#include <QTest>

class tst_RemotePortUrl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_data();
    void read();
};

void tst_RemotePortUrl::read_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QString>("host"); // empty: not valid
    QTest::addColumn<int>("port");
    QTest::newRow("host and port") << "rfc2217://lab-rack:3001" << true << "lab-rack" << 3001;
    QTest::newRow("blanks, upper case") << "  RFC2217://10.0.0.7:7000 " << true << "10.0.0.7" << 7000;
    QTest::newRow("IPv6") << "rfc2217://[::1]:2000" << true << "::1" << 2000;
    QTest::newRow("no port") << "rfc2217://lab-rack" << true << "" << 0;
    QTest::newRow("IPv6 without brackets") << "rfc2217://::1:2000" << true << "" << 0;
    QTest::newRow("port 0") << "rfc2217://lab:0" << true << "" << 0;
    QTest::newRow("port too large") << "rfc2217://lab:65536" << true << "" << 0;
    QTest::newRow("a path after it") << "rfc2217://lab:3001/x" << true << "" << 0;
    QTest::newRow("no host") << "rfc2217://:3001" << true << "" << 0;
    QTest::newRow("a device") << "/dev/ttyUSB0" << false << "" << 0;
    QTest::newRow("telnet host:port") << "lab:23" << false << "" << 0;
}

void tst_RemotePortUrl::read() {
    QFETCH(QString, text);
    QFETCH(bool, remote);
    QFETCH(QString, host);
    QFETCH(int, port);
    QCOMPARE(RemotePortUrl::isRemote(text), remote);
    const std::optional<SocketAddress> address = RemotePortUrl::address(text);
    QCOMPARE(address.has_value(), !host.isEmpty());
    QCOMPARE(RemotePortUrl::problem(text).isEmpty(), !host.isEmpty());
    if (!address)
        return;
    QCOMPARE(address->host, host);
    QCOMPARE(address->port, port);
    QCOMPARE(RemotePortUrl::address(RemotePortUrl::name(*address)), address);
}

QTEST_GUILESS_MAIN(tst_RemotePortUrl)
#include "tst_RemotePortUrl.moc"
