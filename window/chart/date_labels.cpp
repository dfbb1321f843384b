/*
 * Lays out and paints the date row under the plot. set_days turns the days into short dates and
 * measures the widest. lay_out picks a stride from the slot width and moves the first written
 * index up to a multiple of it. texts, boxes and paint then walk the shown range by that stride.
 */
#include "date_labels.h"

#include "chart_colors.h"
#include "chart_font.h"
#include "growth_lines.h"
#include "label_fit.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace classroom {

namespace {

// The size of the score axis's marks, and the room around the dates.
constexpr int date_size = 18;
constexpr double axis_room = 8;
constexpr double date_gap = 16;

// 1, 2, 5, 10, 20, 50, …: the least of them that leaves `needed` pixels
// between two written dates.
qsizetype stride_for(double slot, double needed)
{
    // A slot that is zero, negative or NaN fails this test, so the stride is 1.
    if (!(slot > 0))
        return 1;
    // For example, slot 30 and needed 100 try 1 (30), 2 (60) and then 5 (150 ≥ 100), so the stride
    // is 5. The cap past 2^40 ends the loop for very small slots.
    for (qsizetype step = 1;; step *= 10)
        for (qsizetype m : {1, 2, 5})
            if (double(step * m) * slot >= needed || step > (qsizetype(1) << 40))
                return step * m;
}

} // namespace

DateLabels::DateLabels() : font_(sized(chart_font(QFont::DemiBold), date_size)) {}

void DateLabels::set_days(const QList<QDate>& days)
{
    dates_.clear();
    widest_ = 0;
    const QFontMetricsF metrics(font_);
    for (const QDate& d : days) {
        dates_.append(short_date(d));
        widest_ = std::max(widest_, metrics.horizontalAdvance(dates_.constLast()));
    }
}

// The frame is not used here: the room is a fixed gap plus one line of the date font, or nothing
// when there are no dates.
double DateLabels::room_below(const PlotFrame&)
{
    return dates_.isEmpty() ? 0 : axis_room + QFontMetricsF(font_).height();
}

// Steps counted from day 0, so that panning keeps the same dates written.
void DateLabels::lay_out(const PlotFrame& frame)
{
    range_ = shown_range(frame, dates_.size());
    stride_ = stride_for(range_.slot, widest_ + date_gap);
    if (!range_.empty()) {
        // Rounds up to a multiple of the stride, so first 7 with stride 5 becomes (7+4)/5*5 = 10,
        // and first_x moves right by the three slots skipped.
        const qsizetype first = (range_.first + stride_ - 1) / stride_ * stride_;
        range_.first_x += double(first - range_.first) * range_.slot;
        range_.first = first;
    }
    top_ = frame.area().bottom() + axis_room;
}

QStringList DateLabels::texts() const
{
    QStringList shown;
    for (qsizetype i = range_.first; !range_.empty() && i <= range_.last; i += stride_)
        shown << dates_[i];
    return shown;
}

QList<QRectF> DateLabels::boxes() const
{
    const QFontMetricsF metrics(font_);
    QList<QRectF> shown;
    for (qsizetype i = range_.first; !range_.empty() && i <= range_.last; i += stride_) {
        const double width = metrics.horizontalAdvance(dates_[i]);
        shown.append(QRectF(range_.x(i) - width / 2, top_, width, metrics.height()));
    }
    return shown;
}

void DateLabels::paint(QPainter& painter) const
{
    painter.save();
    painter.setFont(font_);
    painter.setPen(label_color);
    const QList<QRectF> at = boxes();
    // i steps from the same start by the same stride as boxes, so each box is paired with its own
    // date.
    qsizetype i = range_.first;
    for (const QRectF& box : at) {
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, dates_[i]);
        i += stride_;
    }
    painter.restore();
}

} // namespace classroom
