#include "views/SnapRow.h"

#include <algorithm>

QByteArrayView snapRowBytes(QByteArrayView block, int nextColumn, int columnCount) {
    return block.first(std::clamp<qsizetype>(qsizetype(columnCount) - nextColumn, 0, block.size()));
}
