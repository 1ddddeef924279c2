#include "ErrorHandler.h"
#include "ErrorRecorder.h"
#include "PlatformError.h"

#include <QPushButton>
#include <QTest>

class tst_ErrorHandler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void errorInAnEventHandlerIsShownAndTheProgramGoesOn();
};

void tst_ErrorHandler::errorInAnEventHandlerIsShownAndTheProgramGoesOn() {
    ErrorRecorder recorder;
    QPushButton button;
    int clicksAfterError = 0;
    bool fail = true;
    connect(&button, &QPushButton::clicked, [&] {
        if (std::exchange(fail, false))
            throw PlatformError(QStringLiteral("Unable to write to x.ini"));
        throw std::runtime_error("plain");
    });
    connect(&button, &QPushButton::clicked, [&] { ++clicksAfterError; });

    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);

    QCOMPARE(recorder.messages(),
             (QStringList{QStringLiteral("Unable to write to x.ini"), QStringLiteral("plain")}));
    QCOMPARE(clicksAfterError, 0); // the handler that raised stopped where it raised
}

int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    tst_ErrorHandler test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ErrorHandler.moc"
