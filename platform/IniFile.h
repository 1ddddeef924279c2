#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// An INI file kept the way Windows' private-profile functions keep it: sections and keys matched
// without regard to case, keys written as given (blanks included), every other line left alone,
// CR LF for the lines we add. Every call reads the file anew; every write that changes it replaces
// it whole, via a sibling file, so nothing half-written is ever left behind.
class IniFile {
public:
    explicit IniFile(QString path);

    [[nodiscard]] const QString& path() const { return m_path; }

    [[nodiscard]] QByteArray readString(const QByteArray& section, const QByteArray& key,
                                        const QByteArray& defaultValue = {}) const;
    [[nodiscard]] int readInteger(const QByteArray& section, const QByteArray& key, int defaultValue) const;

    // Both raise PlatformError "Unable to write to <path>" when the file cannot be written; after
    // that, writes to the same file are skipped for the rest of the session.
    void writeString(const QByteArray& section, const QByteArray& key, const QByteArray& value);
    void writeInteger(const QByteArray& section, const QByteArray& key, int value);

    // A whole number as the INI layer reads one: decimal, or hexadecimal with a 0x or $ prefix.
    [[nodiscard]] static std::optional<int> parseInteger(const QByteArray& text);

private:
    QString m_path;
};
