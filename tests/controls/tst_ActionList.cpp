#include "ErrorRecorder.h"
#include "controls/ActionList.h"
#include "platform/PlatformError.h"

#include <QAction>
#include <QTest>

class tst_ActionList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failingActionShowsItsErrorAndReturns();
};

void tst_ActionList::failingActionShowsItsErrorAndReturns() {
    ErrorRecorder errors;
    ActionList actions(nullptr);
    QAction action;
    int runs = 0;
    actions.add(&action, [&] {
        ++runs;
        throw PlatformError(QStringLiteral("Port is not open"));
    });

    action.trigger();
    action.trigger();
    QCOMPARE(runs, 2);
    QCOMPARE(errors.messages(), QStringList(2, QStringLiteral("Port is not open")));
}

QTEST_MAIN(tst_ActionList)
#include "tst_ActionList.moc"
