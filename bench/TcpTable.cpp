#include "TcpTable.h"

#include <QFile>
#include <QList>

namespace {

constexpr int established = 0x01;
constexpr int listening = 0x0A;

struct Entry {
    quint16 localPort = 0;
    int state = 0;
    qint64 unread = 0;
};

// Lines such as "0: 0100007F:1F90 00000000:0000 0A 00000000:00000000 …": local address:port,
// remote address:port, state, send queue:receive queue, all in hexadecimal.
QList<Entry> entries() {
    QList<Entry> result;
    for (const char* path : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].simplified().split(' ');
            if (fields.size() < 5)
                continue;
            Entry entry;
            entry.localPort =
                static_cast<quint16>(fields[1].mid(fields[1].indexOf(':') + 1).toUInt(nullptr, 16));
            entry.state = fields[3].toInt(nullptr, 16);
            entry.unread = fields[4].mid(fields[4].indexOf(':') + 1).toLongLong(nullptr, 16);
            result.append(entry);
        }
    }
    return result;
}

} // namespace

bool TcpTable::isListening(quint16 port) {
    for (const Entry& entry : entries()) {
        if (entry.localPort == port && entry.state == listening)
            return true;
    }
    return false;
}

qint64 TcpTable::unreadOnAccepted(quint16 port) {
    qint64 unread = 0;
    for (const Entry& entry : entries()) {
        if (entry.localPort == port && entry.state == established)
            unread += entry.unread;
    }
    return unread;
}
