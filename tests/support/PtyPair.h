#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal standing in for a serial line: the program opens slavePath() as its port,
// the test holds the master end and reads or writes the far side of the line.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    [[nodiscard]] bool isValid() const { return m_master >= 0; }
    [[nodiscard]] const QString& slavePath() const { return m_slavePath; }
    [[nodiscard]] int masterFd() const { return m_master; }

    void write(const QByteArray& bytes) const;
    // Reads what has arrived at the master, waiting at most timeoutMs for the first byte, until
    // at least minBytes are there or the wait runs out.
    [[nodiscard]] QByteArray read(int timeoutMs = 2000, qsizetype minBytes = 1) const;
    // Closes the master, as a far end that goes away.
    void closeMaster();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};
