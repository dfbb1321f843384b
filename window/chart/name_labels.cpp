#include "name_labels.h"

#include "chart_colors.h"
#include "chart_font.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace classroom {

namespace {

// Between the axis line and the names.
constexpr double axis_room = 8;
// At most this share of the widget's height goes to upright names.
constexpr double most_name_share = 0.35;

} // namespace

NameLabels::NameLabels(const QStringList& names)
    : names_(names, chart_font(QFont::DemiBold), MeasuredTexts::Ink::measured)
{
}

// The slots, and so the fit, depend only on the x mapping.
void NameLabels::fit(const PlotFrame& frame)
{
    range_ = shown_range(frame, names_.size());
    if (range_.empty()) {
        extent_ = 0;
        return;
    }
    const QFont face = chart_font(QFont::DemiBold);
    fit_ = fit_names(face, names_, range_);
    font_ = sized(face, fit_.pixel_size);
    const QFontMetricsF metrics(font_);
    const double along = fit_.angle == 0 ? metrics.height() : metrics.horizontalAdvance(names_.widest(range_).text);
    extent_ = std::min(along, frame.area().bottom() * most_name_share);
}

double NameLabels::room_below(const PlotFrame& frame)
{
    fit(frame);
    return range_.empty() ? 0 : axis_room + extent_;
}

// Closer than a pixel, names would be written over each other many times
// in one pixel's width: one in each pixel's width is written.
void NameLabels::lay_out(const PlotFrame& frame)
{
    range_ = shown_range(frame, names_.size());
    top_ = frame.area().bottom() + axis_room;
    stride_ = range_.slot > 0 && range_.slot < 1 ? qsizetype(std::ceil(1 / range_.slot)) : 1;
}

QList<QRectF> NameLabels::boxes() const
{
    QList<QRectF> shown;
    const QFontMetricsF metrics(font_);
    for (qsizetype i = range_.first; !range_.empty() && i <= range_.last; i += stride_) {
        const double across = fit_.angle == 0 ? metrics.horizontalAdvance(names_.text(i)) : fit_.ink.height();
        shown.append(QRectF(range_.x(i) - across / 2, top_, across, extent_));
    }
    return shown;
}

QString NameLabels::shown_text(qsizetype i) const
{
    const QString& name = names_.text(i);
    if (fit_.angle == 0)
        return name;
    return QFontMetricsF(font_).elidedText(name, Qt::ElideRight, extent_);
}

QStringList NameLabels::texts() const
{
    QStringList shown;
    for (qsizetype i = range_.first; !range_.empty() && i <= range_.last; i += stride_)
        shown << shown_text(i);
    return shown;
}

// Side by side each name is centred under its point; upright it reads
// upwards, ends at the axis, and its ink is centred on the point.
void NameLabels::paint(QPainter& painter) const
{
    if (range_.empty())
        return;
    painter.save();
    painter.setFont(font_);
    painter.setPen(label_color);
    if (fit_.angle == 0)
        paint_side_by_side(painter);
    else
        paint_upright(painter);
    painter.restore();
}

void NameLabels::paint_side_by_side(QPainter& painter) const
{
    const double line = QFontMetricsF(font_).height();
    constexpr int flags = Qt::TextDontClip | Qt::TextSingleLine | Qt::AlignHCenter | Qt::AlignTop;
    for (qsizetype i = range_.first; i <= range_.last; i += stride_)
        painter.drawText(QRectF(range_.x(i) - range_.slot / 2, top_, range_.slot, line), flags, names_.text(i));
}

// Turned once for all the names: a name ending at the axis under point x
// starts at (-top - its advance, x + baseline) in the turned plane.
void NameLabels::paint_upright(QPainter& painter) const
{
    const QFontMetricsF metrics(font_);
    const double baseline = -(fit_.ink.top + fit_.ink.bottom) / 2;
    painter.rotate(-90);
    for (qsizetype i = range_.first; i <= range_.last; i += stride_) {
        const QString shown = shown_text(i);
        painter.drawText(QPointF(-top_ - metrics.horizontalAdvance(shown), range_.x(i) + baseline), shown);
    }
}

} // namespace classroom
