#pragma once

#include <QByteArrayView>
#include <QString>

// The texts of the timeline's cells, apart from the model that shows them.
namespace TimelineCells {

// Local time of day to the microsecond: "13:05:59.012345".
[[nodiscard]] QString timeOfDay(qint64 wallUs);
// Seconds to the microsecond: "0.010000", "-0.000200".
[[nodiscard]] QString seconds(qint64 us);
// "01 03 0A", with " …" after the first maxBytes when there are more.
[[nodiscard]] QString hex(QByteArrayView bytes, qsizetype maxBytes);
// Printable ASCII as it is, any other byte as ".", with "…" after the first maxBytes.
[[nodiscard]] QString printable(QByteArrayView bytes, qsizetype maxBytes);

} // namespace TimelineCells
