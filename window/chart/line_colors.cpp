#include "line_colors.h"

#include <cmath>

namespace classroom {

QColor line_color_of(qsizetype i)
{
    constexpr double golden_angle = 137.508;
    const double hue = std::fmod(200.0 + double(i) * golden_angle, 360.0);
    // Three depths in turn keep the hues that come round again apart.
    const double values[] = {0.80, 0.64, 0.72};
    // Yellows and greens look lighter than blues and reds of one value.
    const double lighter = hue > 40 && hue < 170 ? 0.16 : 0;
    return QColor::fromHsvF(float(hue / 360.0), 0.85f, float(values[i % 3] - lighter));
}

} // namespace classroom
