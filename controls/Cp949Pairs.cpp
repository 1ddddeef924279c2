#include "controls/Cp949Pairs.h"

#include "platform/CodePage949.h"

#include <QByteArray>
#include <QString>

namespace {

// Trail bytes code page 949 can use; no other byte can complete a pair.
[[nodiscard]] constexpr bool mayTrail(int byte) {
    return (byte >= 0x41 && byte <= 0x5A) || (byte >= 0x61 && byte <= 0x7A) || (byte >= 0x81 && byte <= 0xFE);
}

} // namespace

char16_t Cp949Pairs::decode(unsigned char lead, unsigned char trail) {
    if (lead < FirstLead || lead > LastLead)
        return 0;
    std::optional<Row>& row = m_rows[lead - FirstLead];
    if (!row)
        row = buildRow(lead);
    return (*row)[trail];
}

// Each pair is converted on its own: after an invalid pair the conversion resynchronises in ways
// that a joined probe could not be split back from.
Cp949Pairs::Row Cp949Pairs::buildRow(unsigned char lead) {
    Row row{};
    for (int trail = 0; trail < 256; ++trail) {
        if (!mayTrail(trail))
            continue;
        const char pair[] = {char(lead), char(trail)};
        const QString text = CodePage949::toUnicode(QByteArray(pair, 2));
        if (text.size() == 1 && text.at(0) != QLatin1Char('?'))
            row[std::size_t(trail)] = text.at(0).unicode();
    }
    return row;
}
