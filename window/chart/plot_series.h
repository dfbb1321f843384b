#pragma once

#include <QColor>
#include <QList>
#include <QPointF>

namespace classroom {

// One line of a plot: its points from left to right (x never decreasing)
// and its colour.
struct PlotSeries {
    QList<QPointF> points;
    QColor color;
};

} // namespace classroom
