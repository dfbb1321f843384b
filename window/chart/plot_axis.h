#pragma once

#include "value_ticks.h"

#include <QFont>

#include <functional>

class QPainter;

namespace classroom {

class PlotFrame;

// Marks from `low` to `high`, about `most` of them at most.
using TickMaker = std::function<QList<Tick>(double low, double high, int most)>;

// The vertical axis at the plot's left: its marks fitted to the range shown
// and the height it has, written to the left of the plot, with grid lines
// across it.
class PlotAxis {
public:
    PlotAxis(TickMaker make, const QFont& font);

    // Marks for `low` to `high` in `height` pixels, their texts taking at
    // most `most_width` (a longer one loses its middle when painted).
    void fit(double low, double high, double height, double most_width);
    const QList<Tick>& ticks() const { return ticks_; }
    // The room the marks' texts take to the left of the plot.
    double width() const { return width_; }
    void paint_grid(QPainter& painter, const PlotFrame& frame) const;
    void paint_marks(QPainter& painter, const PlotFrame& frame) const;

private:
    TickMaker make_;
    QFont font_;
    QList<Tick> ticks_;
    double text_width_ = 0;
    double width_ = 0;
};

} // namespace classroom
