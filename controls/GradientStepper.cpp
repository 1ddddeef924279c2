/*
 * Walks a colour from its begin value towards its end value, one step() per line; color() before
 * the first step gives the begin colour itself.
 */
#include "controls/GradientStepper.h"

#include <algorithm>
#include <cmath>

GradientStepper::GradientStepper(const QColor& begin, const QColor& end, int lines)
    : m_channels{begin.red(), begin.green(), begin.blue()} {
    const std::array<int, 3> target{end.red(), end.green(), end.blue()};
    // Without a positive line count the increments are zero, which avoids dividing by zero.
    for (std::size_t i = 0; i < m_increments.size(); ++i)
        m_increments[i] = lines > 0 ? float(target[i] - m_channels[i]) / float(lines) : 0.0f;
}

QColor GradientStepper::color() const {
    return QColor(m_channels[0], m_channels[1], m_channels[2]);
}

void GradientStepper::step() {
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        const float sum = float(m_channels[i]) + m_increments[i];
        // From 200 with increment -0.5, 199.5 becomes 199 and then 198.5 becomes 198; the clamp
        // keeps an overshoot within QColor's range.
        m_channels[i] = int(std::clamp(std::trunc(sum), 0.0f, 255.0f));
    }
}
