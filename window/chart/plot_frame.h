#pragma once

#include <QPointF>
#include <QRectF>

namespace classroom {

// The data range a plot shows, x from left to right and y from low to high.
struct DataRange {
    double left = 0;
    double right = 1;
    double low = 0;
    double high = 1;

    double width() const { return right - left; }
    double height() const { return high - low; }
    bool operator==(const DataRange&) const = default;
};

// Where a plot stands on the widget and what it shows there: maps data to
// pixels and back, y growing upwards.
class PlotFrame {
public:
    PlotFrame() = default;
    PlotFrame(const QRectF& area, const DataRange& shown) : area_(area), shown_(shown) {}

    const QRectF& area() const { return area_; }
    const DataRange& shown() const { return shown_; }

    double x_at(double x) const { return area_.left() + (x - shown_.left) / shown_.width() * area_.width(); }
    double y_at(double y) const { return area_.bottom() - (y - shown_.low) / shown_.height() * area_.height(); }
    QPointF at(const QPointF& data) const { return {x_at(data.x()), y_at(data.y())}; }
    QPointF data_at(const QPointF& pixel) const;
    // Pixels per unit along x.
    double x_scale() const { return area_.width() / shown_.width(); }

private:
    QRectF area_{0, 0, 1, 1};
    DataRange shown_;
};

} // namespace classroom
