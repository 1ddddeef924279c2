/*
 * Carries a wordless signal from one process to another over a local socket. listen() and notify()
 * meet through socketName(), so both sides need the same name, key and user; a zero byte that
 * arrives makes the listener emit notified().
 */
#include "platform/InstanceChannel.h"

#include <QLocalSocket>
#include <unistd.h>

InstanceChannel::InstanceChannel(QString name, std::uint32_t key, QObject* parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_key(key) {
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server.nextPendingConnection()) {
            peer->setParent(this);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().contains('\0'))
                    Q_EMIT notified();
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
}

QString InstanceChannel::socketName(const QString& name, std::uint32_t key) {
    return QStringLiteral("%1.%2.%3").arg(name).arg(::getuid()).arg(key);
}

bool InstanceChannel::listen() {
    const QString socket = socketName(m_name, m_key);
    // A socket file left by a crashed instance would make listen() fail. This removes a live one
    // too, so only the first instance may call it.
    QLocalServer::removeServer(socket);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    return m_server.listen(socket);
}

bool InstanceChannel::notify(const QString& name, std::uint32_t key, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketName(name, key), QIODevice::WriteOnly);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(QByteArray(1, '\0'));
    // True means the byte was written, not that the other side acted on it.
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}
