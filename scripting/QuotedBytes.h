#pragma once

#include <QByteArrayView>
#include <QString>

// Bytes in double quotes for a report: printable ASCII as it stands, \r \n \t \\ \" and \xHH for
// the rest. Past limit bytes only the last ones are shown (what came last tells most), after "…".
[[nodiscard]] QString quotedBytes(QByteArrayView bytes, qsizetype limit = 200);
