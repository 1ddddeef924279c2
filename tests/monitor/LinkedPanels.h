#pragma once

#include "MonitorFixture.h"
#include "PtyBridge.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QTest>
#include <QTimer>
#include <memory>

// Monitor A on COM3 and Monitor B on COM4, both open, joined by a cable as two devices would be.
struct LinkedPanels {
    PtyPair lineA;
    PtyPair lineB;
    MonitorFixture fixture;
    std::unique_ptr<PtyBridge> cable;
    // Shown side by side, as the main window holds them, so that clicks land.
    QWidget window;

    explicit LinkedPanels(const QByteArray& extraIni = {}) {
        fixture.writeIni("[comport0]\r\nPort num=3\r\n[comport1]\r\nPort num=4\r\n" + extraIni);
        fixture.mapPort(3, lineA);
        fixture.mapPort(4, lineB);
        fixture.init();
        cable = std::make_unique<PtyBridge>(lineA, lineB);
        auto* row = new QHBoxLayout(&window);
        row->addWidget(&fixture.panelA);
        row->addWidget(&fixture.panelB);
        window.show();
    }
    ~LinkedPanels() {
        // The fixture owns the panels.
        fixture.panelA.setParent(nullptr);
        fixture.panelB.setParent(nullptr);
    }
    LinkedPanels(const LinkedPanels&) = delete;
    LinkedPanels& operator=(const LinkedPanels&) = delete;

    [[nodiscard]] bool isValid() const {
        return lineA.isValid() && lineB.isValid() && fixture.panelA.ActivePortReady() &&
               fixture.panelB.ActivePortReady();
    }

    // Lets the event loop run for a while, as the user waits.
    static void wait(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Panel A sends the editor text, clicked by the user.
    void sendFromA(const QString& text) {
        fixture.a().memModify->setPlainText(text);
        wait(10);
        QTest::mouseClick(fixture.a().btnSend, Qt::LeftButton);
    }
};
