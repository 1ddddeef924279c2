/*
 * Tests that a language code is recognised on an exact match and that a translation object changes
 * looked-up captions for just its own lifetime. The caption helper does a new lookup at each call,
 * so its result follows whatever translation is in force at that moment.
 */
#include "translations/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QTest>

class tst_InterfaceLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void named_data();
    void named();
    void englishTranslatesWhileItLives();
    void koreanKeepsTheSourceTexts();
};

namespace {

QString autoSendCaption() {
    return QCoreApplication::translate("TfrmMonitor", "자동 전송");
}

} // namespace

void tst_InterfaceLanguage::named_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<std::optional<InterfaceLanguage>>("language");
    QTest::newRow("ko") << "ko" << std::optional(InterfaceLanguage::Korean);
    QTest::newRow("en") << "en" << std::optional(InterfaceLanguage::English);
    // An empty optional stands for a code that names no language; neither case nor a region suffix
    // is forgiven.
    QTest::newRow("upper case") << "EN" << std::optional<InterfaceLanguage>();
    QTest::newRow("region") << "en_US" << std::optional<InterfaceLanguage>();
    QTest::newRow("empty") << "" << std::optional<InterfaceLanguage>();
}

void tst_InterfaceLanguage::named() {
    QFETCH(QString, code);
    QFETCH(std::optional<InterfaceLanguage>, language);
    QCOMPARE(interfaceLanguageNamed(code), language);
}

void tst_InterfaceLanguage::englishTranslatesWhileItLives() {
    {
        // The object needs a name: an unnamed temporary would be destroyed before the comparison
        // below.
        const InterfaceTranslation english(InterfaceLanguage::English);
        QCOMPARE(autoSendCaption(), QStringLiteral("Auto send"));
    }
    QCOMPARE(autoSendCaption(), QStringLiteral("자동 전송"));
}

void tst_InterfaceLanguage::koreanKeepsTheSourceTexts() {
    const InterfaceTranslation korean(InterfaceLanguage::Korean);
    QCOMPARE(autoSendCaption(), QStringLiteral("자동 전송"));
}

QTEST_GUILESS_MAIN(tst_InterfaceLanguage)
#include "tst_InterfaceLanguage.moc"
