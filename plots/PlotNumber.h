#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// A number as devices print one: optional blanks and sign, digits with a point, an exponent
// ("1.5e-3"). Anything else in the text, or a result that is not finite, is no number.
[[nodiscard]] std::optional<double> parsePlotNumber(QByteArrayView text);

// The text without the blanks (space, tab, CR) at either end.
[[nodiscard]] QByteArrayView trimmedBlanks(QByteArrayView text);

// The shortest text that reads back as the same number ("0.1", "2.5e-07").
[[nodiscard]] QByteArray plotNumberText(double value);
