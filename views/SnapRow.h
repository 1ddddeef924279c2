#pragma once

#include <QByteArrayView>

// The grid's receive row takes a block's bytes one to a column, from `nextColumn` up to its last
// column (`columnCount` - 1): the bytes of the block that still find a column. The rest wait for the
// row to be reset.
[[nodiscard]] QByteArrayView snapRowBytes(QByteArrayView block, int nextColumn, int columnCount);
