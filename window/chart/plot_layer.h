#pragma once

#include "plot_frame.h"

class QPainter;

namespace classroom {

// Labels a chart writes over or around its plot (names under their points,
// scores beside them, a name at a line's end): laid out afresh whenever the
// frame changes, then painted, so that they follow zooming and panning.
class PlotLayer {
public:
    PlotLayer() = default;
    virtual ~PlotLayer() = default;
    PlotLayer(const PlotLayer&) = delete;
    PlotLayer& operator=(const PlotLayer&) = delete;

    // The room the layer takes below the plot, asked with the frame's final
    // x mapping and an area that still reaches down to the widget's bottom.
    virtual double room_below(const PlotFrame&) { return 0; }
    // The room the layer takes right of the plot (names at the lines'
    // ends), asked once before the rest of the layout.
    virtual double room_right() { return 0; }
    virtual void lay_out(const PlotFrame& frame) = 0;
    virtual void paint(QPainter& painter) const = 0;
};

} // namespace classroom
