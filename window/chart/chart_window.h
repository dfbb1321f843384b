#pragma once

#include "chart_facility.h"

#include <QWidget>

class QBarCategoryAxis;
class QChart;
class QLineSeries;

namespace classroom {

class ChartView;

// The growth chart in a window of its own: one line over one category per
// name, a value axis fitted to the scores, a toolbar to reset the view, pan,
// zoom and save a picture, and the name and score of a point on hover.
class ChartWindow : public QWidget {
    Q_OBJECT

public:
    explicit ChartWindow(const QList<ChartPoint>& points);
    Q_DISABLE_COPY_MOVE(ChartWindow)

signals:
    // Emitted as the window closes, before it is deleted.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_chart();
    void build_toolbar();
    void fit_label_angle(double plot_width);
    void show_point(const QPointF& point, bool entered);
    void save_picture();

    const QList<ChartPoint> points_;
    QChart* chart_ = nullptr;
    QLineSeries* series_ = nullptr;
    QBarCategoryAxis* categories_ = nullptr;
    ChartView* view_ = nullptr;
};

} // namespace classroom
