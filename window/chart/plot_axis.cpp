/*
 * Draws the plot's vertical axis. fit must run before painting: it asks the tick maker for marks
 * and measures their texts to set the width left of the plot. paint_grid draws a grid line at each
 * mark, then the left and bottom axis lines. paint_marks writes each mark's text right-aligned
 * beside the plot, centred on the mark's height.
 */
#include "plot_axis.h"

#include "chart_colors.h"
#include "plot_frame.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace classroom {

namespace {

// The least height between two marks.
constexpr double tick_room = 60;
// Between a mark's text and the plot.
constexpr double text_gap = 8;

} // namespace

PlotAxis::PlotAxis(TickMaker make, const QFont& font) : make_(std::move(make)), font_(font) {}

void PlotAxis::fit(double low, double high, double height, double most_width)
{
    // One mark is asked for every 60 px of height, and at least one. For example, 300 px asks for
    // at most 5 marks.
    ticks_ = make_(low, high, std::max(1, int(height / tick_room)));
    const QFontMetricsF metrics(font_);
    double widest = 0;
    for (const Tick& t : ticks_)
        widest = std::max(widest, metrics.horizontalAdvance(t.text));
    // The width is capped at most_width. Longer texts are cut in the middle when painted.
    text_width_ = std::min(widest, most_width);
    width_ = text_width_ + text_gap;
}

void PlotAxis::paint_grid(QPainter& painter, const PlotFrame& frame) const
{
    const QRectF area = frame.area();
    painter.setPen(QPen(grid_color, 1));
    for (const Tick& t : ticks_) {
        const double y = frame.y_at(t.value);
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    // The axis lines come after the grid, so they are drawn over it.
    painter.setPen(QPen(axis_color, 1));
    painter.drawLine(area.bottomLeft(), area.topLeft());
    painter.drawLine(area.bottomLeft(), area.bottomRight());
}

void PlotAxis::paint_marks(QPainter& painter, const PlotFrame& frame) const
{
    painter.setFont(font_);
    painter.setPen(label_color);
    const QFontMetricsF metrics(font_);
    // The texts end 8 px left of the plot. Each sits in a box one line tall, centred on its mark.
    const double right = frame.area().left() - text_gap;
    for (const Tick& t : ticks_) {
        const double y = frame.y_at(t.value);
        const QString text = metrics.elidedText(t.text, Qt::ElideMiddle, text_width_);
        painter.drawText(QRectF(right - text_width_, y - metrics.height() / 2, text_width_, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
    }
}

} // namespace classroom
