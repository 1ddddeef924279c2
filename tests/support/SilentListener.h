#pragma once

#include "IoTimeout.h"

#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A loopback listener whose queue is full, so that the next connection attempt gets no answer.
struct SilentListener {
    QTcpServer server;
    QTcpSocket filler;

    [[nodiscard]] bool start() {
        server.setListenBacklogSize(0);
        if (!server.listen(QHostAddress::LocalHost, 0))
            return false;
        server.pauseAccepting();
        filler.connectToHost(QHostAddress::LocalHost, server.serverPort());
        return filler.waitForConnected(ioTimeout);
    }
    [[nodiscard]] quint16 port() const { return server.serverPort(); }
    [[nodiscard]] QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
};
