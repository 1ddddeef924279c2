#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QSaveFile>
#include <QString>
#include <optional>

// A file replaced whole or not at all: what is written goes to a sibling file, which takes the
// file's place only when every byte of it reached the disk; until then, and after any failed
// write, the file stays as it was. QSaveFile alone is not enough: its commit() puts a file whose
// buffered write failed at flush (a full disk) in place of the original, empty.
class FileReplacement final : public QIODevice {
public:
    explicit FileReplacement(const QString& path);
    // Without a commit the sibling file goes, and the file stays as it was.
    ~FileReplacement() override;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Makes the sibling file the new content goes to; false when it cannot (failure() says why).
    [[nodiscard]] bool start();
    // Puts the new content in the file's place; false, the file as it was, when a write failed or
    // the disk did not keep it (failure() says why).
    [[nodiscard]] bool commit();
    [[nodiscard]] const QString& failure() const { return m_failure; }

    // The whole new content at once; returns why the file stays as it was, or nothing.
    [[nodiscard]] static std::optional<QString> replace(const QString& path, QByteArrayView content);

    [[nodiscard]] bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    QSaveFile m_file;
    QString m_failure;
};
