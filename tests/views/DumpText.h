#pragma once

#include "views/HexDumpStream.h"

#include <QBuffer>

// The stored dump's completed lines as the file gets them.
inline QByteArray dumpText(const HexDumpStream& dump) {
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    dump.writeTo(buffer);
    return text;
}
