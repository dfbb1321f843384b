#pragma once

#include "chart_facility.h"
#include "label_fit.h"

#include <QGraphicsItem>

class QChart;
class QLineSeries;

namespace classroom {

// Each point's score written above it (below it at the top of the plot),
// drawn here because the series' own point labels know only doubles: the
// score stays in the listing's decimal form. Written only while every shown
// score fits its slot; otherwise the hover read-out gives them.
class ValueLabels : public QGraphicsItem {
public:
    ValueLabels(const QList<ChartPoint>& points, QChart* chart, QLineSeries* series);

    void lay_out(const ShownRange& range);

    // 0 while the scores are not written.
    int pixel_size() const { return pixel_size_; }
    // The texts written, in table order, one per shown point.
    QStringList texts() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QChart* chart_;
    QLineSeries* series_;
    std::vector<double> values_;
    MeasuredTexts texts_;
    ShownRange range_;
    int pixel_size_ = 0;
};

} // namespace classroom
