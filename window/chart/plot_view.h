#pragma once

#include "plot_frame.h"

namespace classroom {

// The view transform of a plot: the whole range it opens on and the part
// shown now, changed by zooming and panning. Scores beyond what a double
// holds are drawn at ±1e300, so every range stays finite; a zoom that would
// leave a range too narrow or too wide for doubles is refused.
class PlotView {
public:
    enum class Axes { both, x };

    void set_home(const DataRange& home);
    const DataRange& home() const { return home_; }
    const DataRange& shown() const { return shown_; }

    void reset() { shown_ = home_; }
    // By `factor` (above 1 zooms in) around `anchor`, which stays in place.
    void zoom(double factor, const QPointF& anchor, Axes axes = Axes::both);
    // Shows `range`, given in any order of its corners.
    void zoom_to(const DataRange& range);
    // Moves what is shown by `delta` in data units.
    void pan(const QPointF& delta);

private:
    DataRange home_;
    DataRange shown_;
};

// `range` grown so that it is never empty: an empty one by a unit around
// its value (5% of it for a large value).
DataRange widened(DataRange range);

} // namespace classroom
