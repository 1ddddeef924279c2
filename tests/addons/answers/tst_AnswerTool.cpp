#include <QTest>
class tst_AnswerTool : public QObject { Q_OBJECT };
QTEST_MAIN(tst_AnswerTool)
#include "tst_AnswerTool.moc"
