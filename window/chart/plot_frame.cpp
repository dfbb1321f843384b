/*
 * Undoes x_at and y_at, measuring y upwards from the plot area's bottom edge.
 */
#include "plot_frame.h"

namespace classroom {

QPointF PlotFrame::data_at(const QPointF& pixel) const
{
    return {shown_.left + (pixel.x() - area_.left()) / area_.width() * shown_.width(),
            shown_.low + (area_.bottom() - pixel.y()) / area_.height() * shown_.height()};
}

} // namespace classroom
