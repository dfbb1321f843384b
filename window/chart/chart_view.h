#pragma once

#include <QChartView>

namespace classroom {

// A chart view that zooms with the mouse wheel, and either pans by dragging
// or zooms into a dragged box (Qt Charts itself has only the box). It tells
// when the mouse has moved or zoomed the chart.
class ChartView : public QChartView {
    Q_OBJECT

public:
    enum class Mode { pan, zoom_box };

    explicit ChartView(QChart* chart, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ChartView)

    void set_mode(Mode mode);

signals:
    void moved();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Mode mode_ = Mode::pan;
    bool dragging_ = false;
    QPointF last_{};
};

} // namespace classroom
