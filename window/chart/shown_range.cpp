/*
 * Turns the frame's shown x range into the categories at integer x that it covers; the result is
 * empty when there are no categories or the x scale is not positive.
 */
#include "shown_range.h"

#include "plot_frame.h"

#include <algorithm>
#include <cmath>

namespace classroom {

ShownRange shown_range(const PlotFrame& frame, qsizetype count)
{
    const double slot = frame.x_scale();
    if (count == 0 || !(slot > 0))
        return {};
    const auto first = std::clamp<qsizetype>(qsizetype(std::ceil(frame.shown().left - 1e-6)), 0, count);
    const auto last = std::clamp<qsizetype>(qsizetype(std::floor(frame.shown().right + 1e-6)), -1, count - 1);
    return {first, last, frame.x_at(double(first)), slot};
}

} // namespace classroom
