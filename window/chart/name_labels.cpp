#include "name_labels.h"

#include "chart_colors.h"
#include "chart_font.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace classroom {

NameLabels::NameLabels(const QStringList& names, QGraphicsItem* parent)
    : QGraphicsItem(parent), names_(names, chart_font(QFont::DemiBold), MeasuredTexts::Ink::measured)
{
    setFlag(ItemClipsToShape);
}

void NameLabels::lay_out(const ShownRange& range, double top, double most_extent)
{
    prepareGeometryChange();
    range_ = range;
    top_ = top;
    if (range.empty()) {
        extent_ = 0;
        return;
    }
    const QFont face = chart_font(QFont::DemiBold);
    fit_ = fit_names(face, names_, range);
    font_ = sized(face, fit_.pixel_size);
    const QFontMetricsF metrics(font_);
    const double along = fit_.angle == 0 ? metrics.height() : metrics.horizontalAdvance(names_.widest(range).text);
    extent_ = std::min(along, most_extent);
}

QList<QRectF> NameLabels::boxes() const
{
    QList<QRectF> shown;
    const QFontMetricsF metrics(font_);
    for (qsizetype i = range_.first; !range_.empty() && i <= range_.last; ++i) {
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
    for (qsizetype i = range_.first; !range_.empty() && i <= range_.last; ++i)
        shown << shown_text(i);
    return shown;
}

QRectF NameLabels::boundingRect() const
{
    if (range_.empty())
        return {};
    const double reach = std::max(range_.slot, extent_);
    return QRectF(range_.x(range_.first) - reach, top_, range_.x(range_.last) - range_.x(range_.first) + 2 * reach,
                  extent_);
}

// Side by side each name is centred under its point; upright it reads
// upwards, ends at the axis, and its ink is centred on the point.
void NameLabels::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (range_.empty())
        return;
    painter->setFont(font_);
    painter->setPen(label_color);
    const QFontMetricsF metrics(font_);
    const double line = metrics.height();
    const double baseline = -(fit_.ink.top + fit_.ink.bottom) / 2;
    constexpr int flags = Qt::TextDontClip | Qt::TextSingleLine;
    for (qsizetype i = range_.first; i <= range_.last; ++i) {
        const double x = range_.x(i);
        if (fit_.angle == 0) {
            painter->drawText(QRectF(x - range_.slot / 2, top_, range_.slot, line), flags | Qt::AlignHCenter | Qt::AlignTop,
                              names_.text(i));
            continue;
        }
        const QString shown = shown_text(i);
        painter->save();
        painter->translate(x, top_);
        painter->rotate(-90);
        painter->drawText(QPointF(-metrics.horizontalAdvance(shown), baseline), shown);
        painter->restore();
    }
}

} // namespace classroom
