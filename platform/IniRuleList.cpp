#include "platform/IniRuleList.h"

#include "platform/IniFile.h"

#include <algorithm>

namespace IniRuleList {
namespace {

QByteArray countKey(const QByteArray& name) {
    return name + " count";
}

QByteArray ruleKey(const QByteArray& name, qsizetype number) {
    return name + QByteArray::number(number);
}

} // namespace

QList<QByteArray> readValues(const IniFile& ini, const QByteArray& section, const QByteArray& name,
                             int most) {
    QList<QByteArray> values;
    const int count = std::clamp(ini.readInteger(section, countKey(name), 0), 0, most);
    for (int number = 1; number <= count; ++number)
        values.append(ini.readString(section, ruleKey(name, number)));
    return values;
}

void writeValues(IniFile& ini, const QByteArray& section, const QByteArray& name,
                 const QList<QByteArray>& values) {
    for (qsizetype index = 0; index < values.size(); ++index)
        ini.writeString(section, ruleKey(name, index + 1), values[index]);
    ini.writeInteger(section, countKey(name), int(values.size()));
}

} // namespace IniRuleList
