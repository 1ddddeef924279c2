#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A file system of its own for one test, small enough to fill: a tmpfs mounted on a temporary
// folder, unmounted when it goes. Mounting needs root (as in CI); where it cannot be had,
// skipReason() says why, for QSKIP.
class SmallDisk {
public:
    SmallDisk();
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    [[nodiscard]] bool isMounted() const { return m_mounted; }
    [[nodiscard]] const QString& skipReason() const { return m_skipReason; }

    [[nodiscard]] QString filePath(const QString& name) const;
    void write(const QString& name, const QByteArray& content) const;
    [[nodiscard]] QByteArray read(const QString& name) const;
    // The names in the folder, sorted, the filler left out: what a failed replacement may have left.
    [[nodiscard]] QStringList names() const;
    // Fills the disk until only freeBytes (whole pages) are left.
    void fill(qint64 freeBytes = 0) const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_skipReason;
};

// Skips the test, with the reason, where the disk could not be mounted.
#define REQUIRE_SMALL_DISK(disk)                                                                             \
    do {                                                                                                     \
        if (!(disk).isMounted())                                                                             \
            QSKIP(qPrintable((disk).skipReason()));                                                          \
    } while (false)
