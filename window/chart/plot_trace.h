#pragma once

#include <QList>
#include <QPointF>
#include <QPolygonF>

namespace classroom {

class PlotFrame;

// The indices of the points a frame shows, with one more on either side so
// that the line runs on to the plot's edges.
struct PointSpan {
    qsizetype first = 0;
    qsizetype last = -1;

    qsizetype size() const { return last - first + 1; }
};
PointSpan shown_span(const QList<QPointF>& points, const PlotFrame& frame);

// The line through the points of `span` in pixels. Where several points
// fall into one pixel column only its first, lowest, highest and last are
// kept: the same picture at a pen's width, for thousands of points.
QPolygonF traced_line(const QList<QPointF>& points, const PointSpan& span, const PlotFrame& frame);

} // namespace classroom
