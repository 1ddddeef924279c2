#include "ModelRowsFixture.h"
#include "controls/HighlightRules.h"

#include <QTest>

Q_DECLARE_METATYPE(FindQuery::Kind)

class tst_HighlightRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void marksMatchesInARow_data();
    void marksMatchesInARow();
};

void tst_HighlightRules::marksMatchesInARow_data() {
    QTest::addColumn<FindQuery::Kind>("kind");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("marks"); // from-to of each mark
    // The row: "ERR ok ERR" then 0d as digits, in 16 columns.
    QTest::newRow("text twice") << FindQuery::Kind::Text << QStringLiteral("ERR")
                                << QStringLiteral("0-3 7-10");
    QTest::newRow("hex of a marked byte")
        << FindQuery::Kind::Bytes << QStringLiteral("0d") << QStringLiteral("10-12");
    QTest::newRow("expression") << FindQuery::Kind::Expression << QStringLiteral("o.")
                                << QStringLiteral("4-6");
    QTest::newRow("no match") << FindQuery::Kind::Text << QStringLiteral("fail") << QString();
    QTest::newRow("bad expression matches nothing")
        << FindQuery::Kind::Expression << QStringLiteral("(") << QString();
}

void tst_HighlightRules::marksMatchesInARow() {
    QFETCH(FindQuery::Kind, kind);
    QFETCH(QString, pattern);
    QFETCH(QString, marks);
    ModelRowsFixture fixture(16);
    fixture.text("ERR ok ERR").digits("0d");
    HighlightMatcher matcher;
    matcher.setRules({{kind, pattern, QColor(Qt::red)}});
    std::vector<CrtPainter::Mark> found;
    matcher.mark(fixture.model.cells(0), found);
    QStringList spans;
    for (const CrtPainter::Mark& mark : found) {
        QCOMPARE(mark.kind, CrtPainter::Mark::Kind::TextColour);
        QCOMPARE(mark.text, QColor(Qt::red).rgb());
        spans += QStringLiteral("%1-%2").arg(mark.from).arg(mark.to);
    }
    QCOMPARE(spans.join(QLatin1Char(' ')), marks);
}

QTEST_GUILESS_MAIN(tst_HighlightRules)
#include "tst_HighlightRules.moc"
