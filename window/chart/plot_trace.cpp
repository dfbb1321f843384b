/*
 * Chooses which points of an x-sorted series a frame needs and turns them into a pixel polyline.
 * shown_span binary-searches the shown x range and keeps one point beyond each side; traced_line
 * maps that span through the frame, and once it holds more than two points per pixel of width,
 * keeps at most four points per pixel column.
 */
#include "plot_trace.h"

#include "plot_frame.h"

#include <algorithm>
#include <cmath>

namespace classroom {

namespace {

// Comparators for lower_bound and upper_bound on x; both searches are only right while the points
// are sorted by x.
bool left_of(const QPointF& p, double x) { return p.x() < x; }
bool right_of(double x, const QPointF& p) { return x < p.x(); }

// The points of one pixel column.
struct Column {
    QPointF first, lowest, highest, last;

    // Pixel y grows downward, so highest holds the smallest y and lowest the largest.
    void add(const QPointF& p)
    {
        if (p.y() < highest.y())
            highest = p;
        if (p.y() > lowest.y())
            lowest = p;
        last = p;
    }
    void append_to(QPolygonF& line) const
    {
        line << first;
        // The two extremes go out in x order so the path does not step back within the column.
        if (lowest.x() <= highest.x())
            line << lowest << highest;
        else
            line << highest << lowest;
        line << last;
    }
};

} // namespace

PointSpan shown_span(const QList<QPointF>& points, const PlotFrame& frame)
{
    const auto begin = std::lower_bound(points.begin(), points.end(), frame.shown().left, left_of);
    const auto end = std::upper_bound(begin, points.end(), frame.shown().right, right_of);
    // One index back from the first shown point, clamped at 0: with x at 0..9 and left 2.5, begin
    // is 3 and first is 2.
    const qsizetype first = std::max<qsizetype>(0, begin - points.begin() - 1);
    const qsizetype last = std::min<qsizetype>(points.size() - 1, end - points.begin());
    return {first, last};
}

QPolygonF traced_line(const QList<QPointF>& points, const PointSpan& span, const PlotFrame& frame)
{
    QPolygonF line;
    if (span.size() <= 0)
        return line;
    const bool dense = double(span.size()) > 2 * frame.area().width();
    line.reserve(dense ? qsizetype(4 * frame.area().width()) + 8 : span.size());
    if (!dense) {
        for (qsizetype i = span.first; i <= span.last; ++i)
            line << frame.at(points[i]);
        return line;
    }
    QPointF p = frame.at(points[span.first]);
    Column column{p, p, p, p};
    double at = std::floor(p.x());
    for (qsizetype i = span.first + 1; i <= span.last; ++i) {
        p = frame.at(points[i]);
        if (std::floor(p.x()) == at) {
            column.add(p);
            continue;
        }
        column.append_to(line);
        column = {p, p, p, p};
        at = std::floor(p.x());
    }
    column.append_to(line);
    return line;
}

} // namespace classroom
