#include "value_labels.h"

#include "chart_colors.h"
#include "score_text.h"

#include <QChart>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QPainter>

namespace classroom {

namespace {

QStringList shown_scores(const QList<ChartPoint>& points)
{
    QStringList texts;
    texts.reserve(points.size());
    for (const ChartPoint& p : points)
        texts.append(shown_score(p.score));
    return texts;
}

// Room between a point's marker and its score.
constexpr double marker_room = 9;

} // namespace

ValueLabels::ValueLabels(const QList<ChartPoint>& points, QChart* chart, QLineSeries* series)
    : QGraphicsItem(chart), chart_(chart), series_(series), texts_(shown_scores(points), QFont())
{
    values_.reserve(std::size_t(points.size()));
    for (const ChartPoint& p : points)
        values_.push_back(p.value);
    setFlag(ItemClipsToShape);
}

void ValueLabels::lay_out(const ShownRange& range)
{
    prepareGeometryChange();
    range_ = range;
    pixel_size_ = range.empty() ? 0 : fit_values(QFont(), texts_.widest(range), range.slot);
}

QStringList ValueLabels::texts() const
{
    QStringList shown;
    for (qsizetype i = range_.first; pixel_size_ > 0 && i <= range_.last; ++i)
        shown.append(texts_.text(i));
    return shown;
}

QRectF ValueLabels::boundingRect() const
{
    return chart_->plotArea();
}

void ValueLabels::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (pixel_size_ == 0)
        return;
    const QFont font = sized(QFont(), pixel_size_);
    painter->setFont(font);
    painter->setPen(label_color);
    const double line = QFontMetricsF(font).height();
    const QRectF area = chart_->plotArea();
    for (qsizetype i = range_.first; i <= range_.last; ++i) {
        const QPointF at = chart_->mapToPosition(QPointF(double(i), values_[std::size_t(i)]), series_);
        if (!area.contains(at))
            continue;
        const double above = at.y() - marker_room - line;
        const double top = above >= area.top() ? above : at.y() + marker_room;
        painter->drawText(QRectF(at.x() - range_.slot / 2, top, range_.slot, line),
                          Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, texts_.text(i));
    }
}

} // namespace classroom
