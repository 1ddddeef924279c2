#include "scripting/QuotedBytes.h"

#include <QTest>

class tst_QuotedBytes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void quoted_data();
    void quoted();
};

void tst_QuotedBytes::quoted_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("limit");
    QTest::addColumn<QString>("text");
    QTest::newRow("printable") << QByteArray("OK 1") << qsizetype(200) << QStringLiteral("\"OK 1\"");
    QTest::newRow("line ends") << QByteArray("\r\n\t") << qsizetype(200) << QStringLiteral(R"("\r\n\t")");
    QTest::newRow("quote and backslash")
        << QByteArray("\"\\") << qsizetype(200) << QStringLiteral(R"("\"\\")");
    QTest::newRow("control and high")
        << QByteArray::fromHex("00017f80ff") << qsizetype(200) << QStringLiteral(R"("\x00\x01\x7f\x80\xff")");
    QTest::newRow("only the last bytes")
        << QByteArray("0123456789") << qsizetype(3) << QStringLiteral("…\"789\"");
    QTest::newRow("empty") << QByteArray() << qsizetype(200) << QStringLiteral("\"\"");
}

void tst_QuotedBytes::quoted() {
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, limit);
    QFETCH(QString, text);
    QCOMPARE(quotedBytes(bytes, limit), text);
}

QTEST_APPLESS_MAIN(tst_QuotedBytes)
#include "tst_QuotedBytes.moc"
