#include "chart_view.h"

#include <QMouseEvent>
#include <QtMath>
#include <QWheelEvent>

namespace classroom {

ChartView::ChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent)
{
    setRenderHint(QPainter::Antialiasing);
    set_mode(Mode::pan);
}

void ChartView::set_mode(Mode mode)
{
    mode_ = mode;
    setRubberBand(mode == Mode::zoom_box ? QChartView::RectangleRubberBand : QChartView::NoRubberBand);
    setCursor(mode == Mode::pan ? Qt::OpenHandCursor : Qt::CrossCursor);
}

void ChartView::wheelEvent(QWheelEvent* event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        chart()->zoom(std::pow(1.25, steps));
    event->accept();
}

void ChartView::mousePressEvent(QMouseEvent* event)
{
    if (mode_ == Mode::pan && event->button() == Qt::LeftButton) {
        dragging_ = true;
        last_ = event->position();
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void ChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_) {
        const QPointF delta = event->position() - last_;
        last_ = event->position();
        chart()->scroll(-delta.x(), delta.y());
        event->accept();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

void ChartView::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragging_ && event->button() == Qt::LeftButton) {
        dragging_ = false;
        setCursor(Qt::OpenHandCursor);
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

} // namespace classroom
