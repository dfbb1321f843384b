/*
 * Holds a plot's home and shown data ranges. zoom and pan build a candidate range and pass it to
 * zoom_to, which orders its corners and accepts it only when both axes are usable; otherwise the
 * shown range stays as it was.
 */
#include "plot_view.h"

#include <algorithm>
#include <cmath>

namespace classroom {

namespace {

// Beyond these a range would lose its points to rounding, or overflow.
constexpr double narrowest = 1e-9;
constexpr double widest = 1e305;

bool usable(double low, double high)
{
    // The lower bound scales with magnitude: with low at 1e6 the size must exceed 1e-3; NaN or
    // infinite ends fail.
    const double size = high - low;
    return std::isfinite(low) && std::isfinite(high) && size > narrowest * std::max(1.0, std::abs(low)) &&
           size < widest;
}

void widen(double& low, double& high)
{
    if (high > low)
        return;
    // Only empty or inverted ranges grow: 200..200 becomes 190..210, and 3..3 becomes 2..4.
    const double pad = std::max(1.0, std::abs(high) * 0.05);
    low -= pad;
    high += pad;
}

} // namespace

DataRange widened(DataRange range)
{
    widen(range.left, range.right);
    widen(range.low, range.high);
    return range;
}

void PlotView::set_home(const DataRange& home)
{
    home_ = widened(home);
    shown_ = home_;
}

void PlotView::zoom(double factor, const QPointF& anchor, Axes axes)
{
    if (!(factor > 0))
        return;
    DataRange next = shown_;
    // Each distance from the anchor shrinks by factor: 0..10 with anchor 5 and factor 2 gives
    // 2.5..7.5.
    next.left = anchor.x() - (anchor.x() - shown_.left) / factor;
    next.right = anchor.x() + (shown_.right - anchor.x()) / factor;
    if (axes == Axes::both) {
        next.low = anchor.y() - (anchor.y() - shown_.low) / factor;
        next.high = anchor.y() + (shown_.high - anchor.y()) / factor;
    }
    zoom_to(next);
}

void PlotView::zoom_to(const DataRange& range)
{
    const DataRange next{std::min(range.left, range.right), std::max(range.left, range.right),
                         std::min(range.low, range.high), std::max(range.low, range.high)};
    if (usable(next.left, next.right) && usable(next.low, next.high))
        shown_ = next;
}

void PlotView::pan(const QPointF& delta)
{
    zoom_to({shown_.left + delta.x(), shown_.right + delta.x(), shown_.low + delta.y(), shown_.high + delta.y()});
}

} // namespace classroom
