#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <optional>

// A session written to a file: either the received bytes exactly as they came (raw), or a text log
// with one line per received or sent block:
//   2026-12-15 13:45:01.234 RX 17 OK<0D><0A> +12.345 ms
// The count is the block's bytes; printable bytes stand as themselves except '<', every other byte
// (and '<') as <XX>; a received block that answers a sent one ends with the response time. While
// the panel frames what it receives and sends, each frame is a row of its own after the blocks:
//   2026-12-15 13:45:01.236 RX frame 11 <11><03><06>... ok | Read Holding Registers ...
// Lines end in CR LF. Writes are buffered; the owner flushes at least once a second.
class CaptureFile {
public:
    enum class Format { Raw, TextLog };
    enum class Direction { Received, Sent };

    // Past this much buffered, a record writes at once, so a flood never piles up in memory.
    static constexpr qsizetype FlushSize = 256 * 1024;

    // Creates the file, or empties one that is there; raises PlatformError when it cannot.
    CaptureFile(const QString& path, Format format);
    // Writes what is left; a failure here has nobody to tell and loses at most the buffer.
    ~CaptureFile();
    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;

    // ".bin" is raw, anything else a text log.
    [[nodiscard]] static Format formatFor(const QString& path);

    [[nodiscard]] QString path() const { return m_file.fileName(); }

    // A raw capture keeps received bytes only. Raises PlatformError when a write it makes fails.
    // source: where a received block came from, on a link whose blocks have senders (UDP).
    void record(Direction direction, QByteArrayView bytes, const QDateTime& when,
                std::optional<double> responseMs = std::nullopt, const QString& source = {});
    // A frame's row (text log only): its check ("ok", "bad, expected …") and its decoder line.
    void recordFrame(Direction direction, QByteArrayView bytes, const QDateTime& when, const QString& note);
    // Writes the buffer to the file. Raises PlatformError when the write fails or the file is gone;
    // what was written before stays.
    void flush();

private:
    void appendLine(Direction direction, QByteArrayView bytes, const QDateTime& when,
                    std::optional<double> responseMs, const QString& source, const char* kind = "");
    [[noreturn]] void fail(const QString& reason);

    QFile m_file;
    Format m_format;
    QByteArray m_buffer;
};
