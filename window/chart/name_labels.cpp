#include "name_labels.h"

#include "chart_colors.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace classroom {

NameLabels::NameLabels(const QStringList& names, QGraphicsItem* parent)
    : QGraphicsItem(parent), names_(names, QFont())
{
    // An upright name longer than the room below the axis runs off its end.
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
    const QString& widest = names_.widest(range);
    fit_ = fit_names(QFont(), widest, range.slot);
    font_ = sized(QFont(), fit_.pixel_size);
    const QFontMetricsF metrics(font_);
    const double along = fit_.angle == 0 ? metrics.height() : metrics.horizontalAdvance(widest);
    extent_ = std::min(along, most_extent);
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
// upwards and ends at the axis.
void NameLabels::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (range_.empty())
        return;
    painter->setFont(font_);
    painter->setPen(label_color);
    const double line = QFontMetricsF(font_).height();
    constexpr int flags = Qt::TextDontClip | Qt::TextSingleLine;
    for (qsizetype i = range_.first; i <= range_.last; ++i) {
        const double x = range_.x(i);
        if (fit_.angle == 0) {
            painter->drawText(QRectF(x - range_.slot / 2, top_, range_.slot, line), flags | Qt::AlignHCenter | Qt::AlignTop,
                              names_.text(i));
            continue;
        }
        painter->save();
        painter->translate(x, top_);
        painter->rotate(-90);
        painter->drawText(QRectF(-extent_, -line / 2, extent_, line), flags | Qt::AlignRight | Qt::AlignVCenter,
                          names_.text(i));
        painter->restore();
    }
}

} // namespace classroom
