#pragma once

#include <QTcpServer>

// A TCP port nothing listens on: taken from the system, then given back; 0 when none was had.
inline quint16 freeTcpPort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::Any, 0) ? probe.serverPort() : 0;
}
