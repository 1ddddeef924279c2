#include "platform/CodePage949Pairs.h"

#include "platform/CodePage949.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <mutex>

namespace {

constexpr std::size_t LeadCount = CodePage949::LastLeadByte - CodePage949::FirstLeadByte + 1;

using Row = std::array<char16_t, 256>;

// One row per lead byte, shared by every user; filled once each.
struct PairTable {
    std::array<std::once_flag, LeadCount> filled;
    std::array<Row, LeadCount> rows{};
};
PairTable table;

// Each pair is converted on its own: after an invalid pair the conversion resynchronises in ways
// that a joined probe could not be split back from.
Row buildRow(unsigned char lead) {
    Row row{};
    for (int trail = 0; trail < 256; ++trail) {
        if (!CodePage949::isTrailByte(static_cast<unsigned char>(trail)))
            continue;
        const char pair[] = {char(lead), char(trail)};
        const QString text = CodePage949::toUnicode(QByteArray(pair, 2));
        if (text.size() == 1 && text.at(0) != QLatin1Char('?'))
            row[std::size_t(trail)] = text.at(0).unicode();
    }
    return row;
}

} // namespace

char16_t CodePage949::decodePair(unsigned char lead, unsigned char trail) {
    if (!isLeadByte(lead))
        return 0;
    const auto index = static_cast<std::size_t>(lead - FirstLeadByte);
    std::call_once(table.filled[index], [lead, index] { table.rows[index] = buildRow(lead); });
    return table.rows[index][trail];
}
