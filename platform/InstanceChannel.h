#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <cstdint>

// How a second start reaches the running instance: the first listens on a local socket whose
// name is derived from a 32-bit key it publishes; the second sends it one zero byte.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    InstanceChannel(QString name, std::uint32_t key, QObject* parent = nullptr);

    // Starts listening; returns false when the socket cannot be made.
    bool listen();

    // Sends the one-byte notification to the instance that published key; gives up after timeoutMs.
    static bool notify(const QString& name, std::uint32_t key, int timeoutMs);

Q_SIGNALS:
    void notified();

private:
    static QString socketName(const QString& name, std::uint32_t key);

    QString m_name;
    std::uint32_t m_key;
    QLocalServer m_server;
};
