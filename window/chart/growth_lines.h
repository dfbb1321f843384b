#pragma once

#include "history_view.h"

#include <QDate>
#include <QList>
#include <QPointF>
#include <QString>

namespace classroom {

// The growth lines as the plot draws them: the days with lessons along x,
// day i at x = i, and each line's totals over the days it has.
struct GrowthPlot {
    QList<QDate> days;                  // oldest first
    QList<history::GrowthLine> lines;
    QList<QList<QPointF>> points;       // one list a line, x never decreasing
};
GrowthPlot growth_plot(QList<history::GrowthLine> lines);

// A decimal total as the plot places it: beyond what a double holds, at
// ±1e300, as the chart places its scores.
double plotted_total(const QString& decimal);

// "12月17日".
QString short_date(const QDate& day);

// Points as the views write them: "+5" for a gain, "-3", "0".
QString signed_points(const QString& points);

// What hovering a line's day reads: "张伟 12月17日：总分 35，当天 +5".
QString growth_read_out(const QString& name, const history::GrowthDay& day);

} // namespace classroom
