#pragma once

#include "plot_layer.h"
#include "shown_range.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QStringList>

namespace classroom {

// The days along the horizontal axis, "12月17日" under each day's point:
// where they would crowd, every second, fifth or tenth day (and so on) is
// written, so that each date stays whole and apart from the next.
class DateLabels : public PlotLayer {
public:
    DateLabels();
    void set_days(const QList<QDate>& days);

    double room_below(const PlotFrame& frame) override;
    void lay_out(const PlotFrame& frame) override;
    void paint(QPainter& painter) const override;

    // The dates written, left to right, and where each stands.
    QStringList texts() const;
    QList<QRectF> boxes() const;

private:
    QStringList dates_;
    QFont font_;
    double widest_ = 0;
    ShownRange range_;
    qsizetype stride_ = 1;
    double top_ = 0;
};

} // namespace classroom
