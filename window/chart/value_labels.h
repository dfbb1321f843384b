#pragma once

#include "chart_facility.h"
#include "label_fit.h"
#include "plot_layer.h"

namespace classroom {

// Each point's score written next to it, drawn here because the series' own
// point labels know only doubles: the score stays in the listing's decimal
// form. A score is written where it has room inside the plot, above its
// point, below it or on a slant beside it, clear of the other scores and of
// the markers, and if it can be of the line through its point; one without
// room is left to the hover read-out.
class ValueLabels : public PlotLayer {
public:
    explicit ValueLabels(const QList<ChartPoint>& points);

    void lay_out(const PlotFrame& frame) override;
    void paint(QPainter& painter) const override;

    // 0 while no score is written.
    int pixel_size() const { return pixel_size_; }
    // One per shown point, in table order: the text written, empty for a
    // score left to the read-out, and where it stands.
    QStringList texts() const;
    QList<QRectF> boxes() const;

private:
    QList<QRectF> place(int pixel_size, const QList<QPointF>& at) const;

    std::vector<double> values_;
    MeasuredTexts texts_;
    ShownRange range_;
    QRectF area_;
    int pixel_size_ = 0;
    QList<QRectF> boxes_;
};

} // namespace classroom
