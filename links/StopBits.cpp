#include "links/StopBits.h"

namespace {

constexpr int DataBitsOfOneAndAHalf = 5;

} // namespace

bool setsTwoStopBits(StopBitCode code, int dataBits) {
    return code != StopBitCode::One || dataBits == DataBitsOfOneAndAHalf;
}

QString stopBitsRun(StopBitCode code, int dataBits) {
    if (!setsTwoStopBits(code, dataBits))
        return QStringLiteral("1");
    return dataBits == DataBitsOfOneAndAHalf ? QStringLiteral("1.5") : QStringLiteral("2");
}

QString stopBitCaption(StopBitCode code) {
    return code == StopBitCode::OneAndHalf ? QStringLiteral("1.5") : QString::number(qint32(code));
}
