#include "addons/capture/CaptureFile.h"

#include "platform/FileOpen.h"
#include "platform/FileWrite.h"
#include "platform/PlatformError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <array>

namespace {

// What each byte becomes in a text log, made once: the byte itself, or "<XX>".
struct ByteTexts {
    std::array<std::array<char, 4>, 256> text{};
    std::array<unsigned char, 256> size{};

    ByteTexts() {
        static constexpr char digits[] = "0123456789ABCDEF";
        for (int byte = 0; byte < 256; ++byte) {
            if (byte >= 0x20 && byte <= 0x7E && byte != '<') {
                text[byte][0] = static_cast<char>(byte);
                size[byte] = 1;
            } else {
                text[byte] = {'<', digits[byte >> 4], digits[byte & 15], '>'};
                size[byte] = 4;
            }
        }
    }
};

const ByteTexts byteTexts;

} // namespace

CaptureFile::CaptureFile(const QString& path, Format format)
    : m_file(path)
    , m_format(format) {
    // Unbuffered: our own buffer decides when the disk is written, and a failure shows at once.
    if (const auto refused =
            FileOpen::open(m_file, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw PlatformError(
            QCoreApplication::translate("CaptureFile", "Cannot create capture file \"%1\". %2")
                .arg(QDir::toNativeSeparators(path), *refused));
    m_buffer.reserve(FlushSize + 4 * 4096);
}

CaptureFile::~CaptureFile() {
    if (m_file.isOpen() && !m_buffer.isEmpty())
        m_file.write(m_buffer);
}

CaptureFile::Format CaptureFile::formatFor(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("bin"), Qt::CaseInsensitive) == 0 ? Format::Raw
                                                                                            : Format::TextLog;
}

void CaptureFile::record(Direction direction, QByteArrayView bytes, const QDateTime& when,
                         std::optional<double> responseMs, const QString& source) {
    if (m_format == Format::Raw) {
        if (direction == Direction::Received)
            m_buffer.append(bytes);
    } else {
        appendLine(direction, bytes, when, responseMs, source);
    }
    if (m_buffer.size() >= FlushSize)
        flush();
}

void CaptureFile::recordFrame(Direction direction, QByteArrayView bytes, const QDateTime& when,
                              const QString& note) {
    if (m_format == Format::Raw)
        return;
    appendLine(direction, bytes, when, std::nullopt, {}, "frame ");
    if (!note.isEmpty()) {
        m_buffer.insert(m_buffer.size() - 2, ' ');
        m_buffer.insert(m_buffer.size() - 2, note.toUtf8());
    }
    if (m_buffer.size() >= FlushSize)
        flush();
}

void CaptureFile::appendLine(Direction direction, QByteArrayView bytes, const QDateTime& when,
                             std::optional<double> responseMs, const QString& source, const char* kind) {
    m_buffer.append(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1());
    m_buffer.append(direction == Direction::Received ? " RX " : " TX ");
    m_buffer.append(kind);
    m_buffer.append(QByteArray::number(bytes.size()));
    m_buffer.append(' ');
    const qsizetype start = m_buffer.size();
    m_buffer.resize(start + 4 * bytes.size());
    char* out = m_buffer.data() + start;
    for (const char byte : bytes) {
        const auto index = static_cast<unsigned char>(byte);
        std::copy_n(byteTexts.text[index].data(), 4, out);
        out += byteTexts.size[index];
    }
    m_buffer.truncate(out - m_buffer.constData());
    if (responseMs)
        m_buffer.append(" +" + QByteArray::number(*responseMs, 'f', 3) + " ms");
    if (!source.isEmpty())
        m_buffer.append(" from " + source.toLatin1());
    m_buffer.append("\r\n");
}

void CaptureFile::flush() {
    if (!m_file.isOpen())
        fail(QStringLiteral("the file is closed"));
    // A file deleted while open takes every write and keeps none of it.
    if (!QFileInfo::exists(m_file.fileName()))
        fail(QStringLiteral("the file was removed"));
    if (m_buffer.isEmpty())
        return;
    if (const int error = FileWrite::writeAll(m_file.handle(), m_buffer))
        fail(FileWrite::reason(error));
    m_buffer.resize(0);
}

void CaptureFile::fail(const QString& reason) {
    m_buffer.clear();
    m_file.close();
    throw PlatformError(QCoreApplication::translate("CaptureFile", "Capture to \"%1\" stopped: %2")
                            .arg(QDir::toNativeSeparators(m_file.fileName()), reason));
}
