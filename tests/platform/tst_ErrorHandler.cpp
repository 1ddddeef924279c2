/*
 * Checks where exceptions thrown in Qt handlers end up. A handler joined through
 * ErrorHandler::connect has its error shown while the signal's other handlers still run. An
 * exception that leaves an event handler is caught one level further out, by GuardedApplication,
 * so the program has its own main() to create one.
 */
#include "ErrorRecorder.h"
#include "platform/ErrorHandler.h"
#include "platform/PlatformError.h"

#include <QCheckBox>
#include <QTest>

class tst_ErrorHandler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guardedHandlerShowsItsErrorAndTheOthersGoOn();
    void guardedMemberHandlerTakesTheSignalArgumentsItWants();
    void lastNetCatchesAnEventHandlerError();
};

void tst_ErrorHandler::guardedHandlerShowsItsErrorAndTheOthersGoOn() {
    ErrorRecorder recorder;
    QCheckBox box(QStringLiteral("Server"));
    box.adjustSize();
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    int handledAfterError = 0;
    bool fail = true;
    ErrorHandler::connect(&box, &QCheckBox::toggled, &box, [&](bool) {
        // The flag is true only once: the first click throws a PlatformError, the second a
        // standard exception, and both texts must be shown.
        if (std::exchange(fail, false))
            throw PlatformError(QStringLiteral("Unable to write to x.ini"));
        throw std::runtime_error("plain");
    });
    // Qt calls handlers in the order they were connected, so this one runs after the one that
    // throws.
    connect(&box, &QCheckBox::toggled, [&] { ++handledAfterError; });

    QTest::mouseClick(&box, Qt::LeftButton);
    QTest::mouseClick(&box, Qt::LeftButton);

    QCOMPARE(recorder.messages(),
             (QStringList{QStringLiteral("Unable to write to x.ini"), QStringLiteral("plain")}));
    // The error stopped at its own handler: Qt's delivery went on and the box is drawn as clicked.
    QCOMPARE(handledAfterError, 2);
    // Two clicks toggle the box on and off again.
    QVERIFY(!box.isChecked());
    QVERIFY(!box.isDown());
}

namespace {

// count() leaves out the signal's bool and take() uses it, so both shapes of member handler are
// tried.
class Counter : public QObject {
public:
    void count() { ++calls; }
    void take(bool value) {
        if (value)
            throw PlatformError(QStringLiteral("refused"));
        ++calls;
    }
    int calls = 0;
};

} // namespace

void tst_ErrorHandler::guardedMemberHandlerTakesTheSignalArgumentsItWants() {
    ErrorRecorder recorder;
    QCheckBox box;
    Counter counter;
    ErrorHandler::connect(&box, &QCheckBox::toggled, &counter, &Counter::count);
    ErrorHandler::connect(&box, &QCheckBox::toggled, &counter, &Counter::take);

    box.setChecked(true);
    box.setChecked(false);

    // Checking the box counts once, as take() throws before counting; unchecking it counts twice.
    // That makes 1 + 2 = 3.
    QCOMPARE(counter.calls, 3);
    QCOMPARE(recorder.messages(), QStringList{QStringLiteral("refused")});
}

namespace {

class FailingReceiver : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            throw PlatformError(QStringLiteral("missed by its edge"));
        return QObject::event(event);
    }
};

} // namespace

void tst_ErrorHandler::lastNetCatchesAnEventHandlerError() {
    ErrorRecorder recorder;
    FailingReceiver receiver;
    QEvent event(QEvent::User);
    // sendEvent() reaches the receiver through the application's notify(), which the exception
    // passes on its way out.
    QCoreApplication::sendEvent(&receiver, &event);
    QCOMPARE(recorder.messages(), QStringList{QStringLiteral("missed by its edge")});
}

int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    tst_ErrorHandler test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ErrorHandler.moc"
