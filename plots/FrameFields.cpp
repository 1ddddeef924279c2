#include "plots/FrameFields.h"

#include "plots/LineParser.h"
#include "plots/PlotNumber.h"

#include <QtEndian>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

struct TypeName {
    FrameField::Type type;
    const char* name;
};

constexpr std::array<TypeName, 8> typeNames{{{FrameField::Type::U8, "u8"},
                                             {FrameField::Type::I8, "i8"},
                                             {FrameField::Type::U16, "u16"},
                                             {FrameField::Type::I16, "i16"},
                                             {FrameField::Type::U32, "u32"},
                                             {FrameField::Type::I32, "i32"},
                                             {FrameField::Type::F32, "f32"},
                                             {FrameField::Type::F64, "f64"}}};

template <typename Unsigned> Unsigned loadUnsigned(const char* at, FrameField::Endian endian) {
    return endian == FrameField::Endian::Big ? qFromBigEndian<Unsigned>(at) : qFromLittleEndian<Unsigned>(at);
}

double rawValue(const char* at, FrameField::Type type, FrameField::Endian endian) {
    switch (type) {
    case FrameField::Type::U8:
        return static_cast<quint8>(*at);
    case FrameField::Type::I8:
        return static_cast<qint8>(*at);
    case FrameField::Type::U16:
        return loadUnsigned<quint16>(at, endian);
    case FrameField::Type::I16:
        return static_cast<qint16>(loadUnsigned<quint16>(at, endian));
    case FrameField::Type::U32:
        return loadUnsigned<quint32>(at, endian);
    case FrameField::Type::I32:
        return static_cast<qint32>(loadUnsigned<quint32>(at, endian));
    case FrameField::Type::F32:
        return std::bit_cast<float>(loadUnsigned<quint32>(at, endian));
    case FrameField::Type::F64:
        return std::bit_cast<double>(loadUnsigned<quint64>(at, endian));
    }
    return 0;
}

std::optional<qsizetype> parseOffset(QByteArrayView text) {
    bool ok = false;
    const qlonglong offset = text.toLongLong(&ok);
    if (!ok || offset < 0 || offset > (1 << 20))
        return std::nullopt;
    return static_cast<qsizetype>(offset);
}

std::optional<FrameField> parseField(QByteArrayView text) {
    const qsizetype at = text.indexOf('@');
    const qsizetype colon = text.indexOf(':');
    if (at < 0 || colon < at)
        return std::nullopt;
    FrameField field;
    field.name = trimmedBlanks(text.first(at)).toByteArray();
    const std::optional<qsizetype> offset = parseOffset(trimmedBlanks(text.sliced(at + 1, colon - at - 1)));
    if (!offset)
        return std::nullopt;
    field.byteOffset = *offset;
    QByteArrayView rest = trimmedBlanks(text.sliced(colon + 1));
    qsizetype typeEnd = 0;
    while (typeEnd < rest.size() && rest[typeEnd] != '*' && rest[typeEnd] != '+')
        ++typeEnd;
    QByteArrayView type = trimmedBlanks(rest.first(typeEnd));
    rest = rest.sliced(typeEnd);
    if (rest.startsWith('*')) {
        // The scale ends at a '+' that is not its exponent's sign.
        qsizetype scaleEnd = 1;
        while (scaleEnd < rest.size() &&
               !(rest[scaleEnd] == '+' && rest[scaleEnd - 1] != 'e' && rest[scaleEnd - 1] != 'E'))
            ++scaleEnd;
        const std::optional<double> scale = parsePlotNumber(rest.sliced(1, scaleEnd - 1));
        if (!scale)
            return std::nullopt;
        field.scale = *scale;
        rest = rest.sliced(scaleEnd);
    }
    if (rest.startsWith('+')) {
        const std::optional<double> valueOffset = parsePlotNumber(rest.sliced(1));
        if (!valueOffset)
            return std::nullopt;
        field.valueOffset = *valueOffset;
    } else if (!rest.isEmpty()) {
        return std::nullopt;
    }
    if (type.endsWith("be") || type.endsWith("le")) {
        field.endian = type.endsWith("be") ? FrameField::Endian::Big : FrameField::Endian::Little;
        type.chop(2);
    }
    for (const TypeName& known : typeNames) {
        if (type == known.name) {
            field.type = known.type;
            return field;
        }
    }
    return std::nullopt;
}

} // namespace

qsizetype FrameField::size() const {
    switch (type) {
    case Type::U8:
    case Type::I8:
        return 1;
    case Type::U16:
    case Type::I16:
        return 2;
    case Type::U32:
    case Type::I32:
    case Type::F32:
        return 4;
    case Type::F64:
        return 8;
    }
    return 1;
}

std::optional<double> FrameField::read(QByteArrayView frame) const {
    if (byteOffset > frame.size() - size())
        return std::nullopt;
    const double value = rawValue(frame.data() + byteOffset, type, endian) * scale + valueOffset;
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

FrameFieldReader::FrameFieldReader(QList<FrameField> fields)
    : m_fields(std::move(fields)) {
    if (m_fields.size() > MaxPlotSeries)
        m_fields.resize(MaxPlotSeries);
}

bool FrameFieldReader::read(QByteArrayView frame, PlotValues& values) const {
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const FrameField& field = m_fields[i];
        if (const std::optional<double> value = field.read(frame)) {
            const QByteArrayView name = field.name.isEmpty() ? positionName(static_cast<int>(i)) : field.name;
            values.append({name, *value});
        }
    }
    return !values.isEmpty();
}

std::optional<QList<FrameField>> parseFrameFields(QByteArrayView text) {
    QList<FrameField> fields;
    if (trimmedBlanks(text).isEmpty())
        return fields;
    for (const QByteArray& part : text.toByteArray().split(';')) {
        const std::optional<FrameField> field = parseField(trimmedBlanks(part));
        if (!field)
            return std::nullopt;
        fields.append(*field);
    }
    return fields;
}

QByteArray frameFieldsText(const QList<FrameField>& fields) {
    QByteArrayList parts;
    for (const FrameField& field : fields) {
        QByteArray part = field.name + '@' + QByteArray::number(field.byteOffset) + ':';
        for (const TypeName& type : typeNames) {
            if (type.type == field.type)
                part += type.name;
        }
        if (field.size() > 1)
            part += field.endian == FrameField::Endian::Big ? "be" : "le";
        if (field.scale != 1)
            part += '*' + plotNumberText(field.scale);
        if (field.valueOffset != 0)
            part += '+' + plotNumberText(field.valueOffset);
        parts.append(part);
    }
    return parts.join(';');
}
