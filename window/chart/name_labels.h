#pragma once

#include "label_fit.h"
#include "plot_layer.h"

namespace classroom {

// The names along the horizontal axis, each under its point, written as
// plain text in a font fitted to the room they have: side by side where
// they fit, else upright.
class NameLabels : public PlotLayer {
public:
    explicit NameLabels(const QStringList& names);

    double room_below(const PlotFrame& frame) override;
    void lay_out(const PlotFrame& frame) override;
    void paint(QPainter& painter) const override;

    QFont font() const { return font_; }
    int angle() const { return fit_.angle; }
    // The room each name written takes, in table order: every shown name,
    // or where they stand closer than a pixel, one in each pixel's width.
    QList<QRectF> boxes() const;
    // The texts written, in the same order: an upright name longer than the
    // room below the axis keeps its start and ends in "…".
    QStringList texts() const;

private:
    void fit(const PlotFrame& frame);
    QString shown_text(qsizetype i) const;
    void paint_side_by_side(QPainter& painter) const;
    void paint_upright(QPainter& painter) const;

    MeasuredTexts names_;
    ShownRange range_;
    NameFit fit_;
    QFont font_;
    double top_ = 0;
    double extent_ = 0;
    qsizetype stride_ = 1;
};

} // namespace classroom
