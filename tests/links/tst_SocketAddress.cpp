#include "links/SocketAddress.h"

#include <QTest>

class tst_SocketAddress : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parses_data();
    void parses();
    void noPortAtAllGivesNothing();
};

void tst_SocketAddress::parses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("bare IPv4") << "192.168.0.7" << true << "192.168.0.7" << 23;
    QTest::newRow("blanks around") << "  example.org \t" << true << "example.org" << 23;
    QTest::newRow("host and port") << "localhost:2323" << true << "localhost" << 2323;
    QTest::newRow("highest port") << "10.0.0.1:65535" << true << "10.0.0.1" << 65535;
    QTest::newRow("bare IPv6") << "fe80::1" << true << "fe80::1" << 23;
    QTest::newRow("bracketed IPv6") << "[::1]" << true << "::1" << 23;
    QTest::newRow("bracketed IPv6 and port") << "[::1]:8023" << true << "::1" << 8023;
    QTest::newRow("empty") << "" << false << "" << 0;
    QTest::newRow("blanks only") << "   " << false << "" << 0;
    QTest::newRow("port without host") << ":23" << false << "" << 0;
    QTest::newRow("colon without port") << "host:" << false << "" << 0;
    QTest::newRow("port 0") << "host:0" << false << "" << 0;
    QTest::newRow("port too high") << "host:65536" << false << "" << 0;
    QTest::newRow("port not a number") << "host:telnet" << false << "" << 0;
    QTest::newRow("signed port") << "host:+23" << false << "" << 0;
    QTest::newRow("NUL after the port") << QStringLiteral("host:9") + QChar(0) << false << "" << 0;
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("host:\u0662\u0663") << false << "" << 0;
    QTest::newRow("unclosed bracket") << "[::1:23" << false << "" << 0;
    QTest::newRow("text after bracket") << "[::1]23" << false << "" << 0;
    QTest::newRow("empty brackets") << "[]:23" << false << "" << 0;
}

void tst_SocketAddress::parses() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, host);
    QFETCH(int, port);

    const std::optional<SocketAddress> address = parseSocketAddress(text, 23);

    QCOMPARE(address.has_value(), valid);
    if (valid) {
        QCOMPARE(*address, (SocketAddress{host, static_cast<quint16>(port)}));
        // Written out, it reads back the same, its port given.
        const QString written = socketAddressText(*address);
        QCOMPARE(parseSocketAddress(written, 0), address);
        QVERIFY2(written.endsWith(u':' + QString::number(port)), qPrintable(written));
    }
}

// A default port of 0 is no port either, so a bare host does not slip through with it.
void tst_SocketAddress::noPortAtAllGivesNothing() {
    QVERIFY(!parseSocketAddress(QStringLiteral("localhost"), 0));
    QVERIFY(!parseSocketAddress(QStringLiteral("[::1]"), 0));
    QCOMPARE(parseSocketAddress(QStringLiteral("localhost:23"), 0),
             (SocketAddress{QStringLiteral("localhost"), 23}));
}

QTEST_GUILESS_MAIN(tst_SocketAddress)
#include "tst_SocketAddress.moc"
