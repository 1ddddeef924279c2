#include "app/ToolkitOptions.h"

#include <QTest>

class tst_ToolkitOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void takesOutQtsOwn_data();
    void takesOutQtsOwn();
};

void tst_ToolkitOptions::takesOutQtsOwn_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("ours") << QStringList{"--config-dir", "/a", "--lang=en"}
                          << QStringList{"--config-dir", "/a", "--lang=en"};
    QTest::newRow("platform and its value")
        << QStringList{"-platform", "offscreen", "--version"} << QStringList{"--version"};
    QTest::newRow("two dashes, joined value")
        << QStringList{"--style=fusion", "--platform", "xcb", "-h"} << QStringList{"-h"};
    QTest::newRow("flags") << QStringList{"-reverse", "--bogus", "-nograb"} << QStringList{"--bogus"};
    QTest::newRow("a value that looks like ours") << QStringList{"-display", "--help"} << QStringList{};
    QTest::newRow("after the end of options")
        << QStringList{"--", "-reverse"} << QStringList{"--", "-reverse"};
    QTest::newRow("unknown stays") << QStringList{"-platformx", "settings"}
                                   << QStringList{"-platformx", "settings"};
}

void tst_ToolkitOptions::takesOutQtsOwn() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, kept);
    arguments.prepend(QStringLiteral("kestrum"));
    kept.prepend(QStringLiteral("kestrum"));
    QCOMPARE(withoutToolkitOptions(arguments), kept);
}

QTEST_GUILESS_MAIN(tst_ToolkitOptions)
#include "tst_ToolkitOptions.moc"
