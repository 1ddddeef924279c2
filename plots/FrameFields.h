#pragma once

#include "plots/PlotValues.h"

#include <QByteArray>
#include <QList>
#include <optional>

// A number at a fixed place in a received frame: value = raw × scale + valueOffset.
struct FrameField {
    enum class Type { U8, I8, U16, I16, U32, I32, F32, F64 };
    enum class Endian { Little, Big };

    QByteArray name;
    qsizetype byteOffset = 0;
    Type type = Type::U8;
    Endian endian = Endian::Little;
    double scale = 1;
    double valueOffset = 0;

    [[nodiscard]] qsizetype size() const;
    // The field's value in this frame, or nothing when the frame is too short for it or the
    // float it holds is not finite.
    [[nodiscard]] std::optional<double> read(QByteArrayView frame) const;

    friend bool operator==(const FrameField&, const FrameField&) = default;
};

// The fields of a frame as a source of samples. A frame none of whose fields it holds is garbage.
class FrameFieldReader {
public:
    explicit FrameFieldReader(QList<FrameField> fields);
    [[nodiscard]] bool read(QByteArrayView frame, PlotValues& values) const;
    [[nodiscard]] const QList<FrameField>& fields() const { return m_fields; }

private:
    QList<FrameField> m_fields; // at most MaxPlotSeries
};

// Fields as the settings keep them, parted by ';': "name@offset:type[le|be][*scale][+offset]",
// e.g. "temp@2:i16be*0.1+-40;count@4:u32". The name may be left out ("@0:u8"), then the field is
// named by its position; the endian is little unless "be". Nothing when any part is wrong.
[[nodiscard]] std::optional<QList<FrameField>> parseFrameFields(QByteArrayView text);
[[nodiscard]] QByteArray frameFieldsText(const QList<FrameField>& fields);
