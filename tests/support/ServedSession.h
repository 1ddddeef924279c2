#pragma once

#include "FakeToolContext.h"
#include "IoTimeout.h"
#include "TempProgramFolder.h"
#include "links/ComPortMap.h"
#include "links/TcpLink.h"
#include "session/PanelSession.h"

#include <QTcpSocket>
#include <QTest>

// A session whose TCP link, active, serves one raw client, and the tool context over it.
struct ServedSession {
    ServedSession()
        : session(LinkSetup{ComPortMap(folder.iniPath())})
        , context(session, folder.iniPath()) {
        TcpLink* tcp = session.link<TcpLink>();
        tcp->setTelnet(false);
        tcp->setWsMode(TcpLink::WsMode::wsServer);
        tcp->setWsPort(0);
        tcp->open();
        session.setActiveLink(tcp);
    }
    // Connects the client and waits until the link has taken it on.
    [[nodiscard]] bool attached() {
        peer.connectToHost(QHostAddress::LocalHost, session.link<TcpLink>()->listeningPort());
        return peer.waitForConnected(ioTimeout) &&
               QTest::qWaitFor([this] { return session.link<TcpLink>()->isConnected(); }, ioTimeout);
    }

    TempProgramFolder folder;
    PanelSession session;
    FakeToolContext context;
    QTcpSocket peer;
};
