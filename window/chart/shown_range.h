#pragma once

#include <QtGlobal>

namespace classroom {

class PlotFrame;

// The categories whose points stand inside the plot, from first to last,
// one slot (the distance between two points) apart.
struct ShownRange {
    qsizetype first = 0;
    qsizetype last = -1;
    double first_x = 0;
    double slot = 0;

    bool empty() const { return last < first; }
    double x(qsizetype i) const { return first_x + double(i - first) * slot; }
};

// The categories 0 to `count` - 1, at x = their index, that `frame` shows.
ShownRange shown_range(const PlotFrame& frame, qsizetype count);

} // namespace classroom
