#include "plots/AxisTicks.h"

#include <cmath>

QList<double> axisTicks(double min, double max, int maxTicks) {
    QList<double> ticks;
    if (!(max > min) || maxTicks < 1 || !std::isfinite(max - min))
        return ticks;
    const double rough = (max - min) / maxTicks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power * 10;
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (power * factor >= rough) {
            step = power * factor;
            break;
        }
    }
    const double first = std::ceil(min / step);
    for (int i = 0; i <= maxTicks * 2; ++i) {
        const double tick = (first + i) * step;
        if (tick > max)
            break;
        ticks.append(tick);
    }
    return ticks;
}
