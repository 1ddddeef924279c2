#pragma once

#include <QColor>
#include <array>

// The running colour of a gradient face. The increment per line is (end - begin) / lines in single
// precision and the running colour is whole bytes truncated after every step, so a fractional
// darkening falls a whole unit per line and can overshoot the end colour, while a brightening below
// one unit per line never moves. The faces are drawn with exactly this arithmetic.
class GradientStepper {
public:
    GradientStepper(const QColor& begin, const QColor& end, int lines);

    [[nodiscard]] QColor color() const;
    void step();

private:
    std::array<int, 3> m_channels;
    std::array<float, 3> m_increments;
};
