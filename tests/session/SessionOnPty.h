#pragma once

#include "IoTimeout.h"
#include "PtyPair.h"
#include "TempProgramFolder.h"
#include "links/ComPortMap.h"
#include "links/SerialLink.h"
#include "platform/IniFile.h"
#include "session/PanelSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <memory>

// A session in a fresh program folder whose serial link is a pseudo-terminal, mapped to COM3;
// the test reads what was sent at the line's far end.
struct SessionOnPty {
    TempProgramFolder folder;
    PtyPair line;
    std::unique_ptr<PanelSession> session;

    SessionOnPty() {
        IniFile(folder.iniPath()).writeString("Ports", "COM3", line.slavePath().toLocal8Bit());
        session = std::make_unique<PanelSession>(LinkSetup{ComPortMap(folder.iniPath())});
    }

    [[nodiscard]] SerialLink& serial() const { return *session->link<SerialLink>(); }

    void open(SerialLink::HwFlowOptions flow = {}) const {
        serial().setComNumber(3);
        serial().setHWFlowOptions(flow);
        serial().setOpen(true);
    }

    // What the far end has read, once count bytes are there or the wait ran out; the event loop
    // runs meanwhile, as the link writes from it.
    [[nodiscard]] QByteArray farEnd(qsizetype count, int timeoutMs = ioTimeout) const {
        QByteArray got;
        const QDeadlineTimer deadline(timeoutMs);
        while (got.size() < count && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            got += line.read(10);
        }
        return got;
    }
};
