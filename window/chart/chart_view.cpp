/*
 * Extends QChartView with wheel zoom along the horizontal axis, drag panning and a rubber band for
 * box zoom, switched by set_mode. A press in pan mode sets dragging_ and last_, each move scrolls
 * by the difference from last_, and the release ends the drag. Other presses and releases go to
 * QChartView. moved is emitted after each wheel zoom, pan step and non-drag release.
 */
#include "chart_view.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>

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

// The wheel zooms along the names, around the one under the cursor.
void ChartView::wheelEvent(QWheelEvent* event)
{
    // angleDelta is in eighths of a degree and a usual notch is 120, so one notch forward gives
    // one step; backward steps are negative and zoom out.
    const double steps = event->angleDelta().y() / 120.0;
    event->accept();
    if (steps == 0)
        return;
    // One notch gives 1.25: a plot area 500 wide is shown as 400, with its left edge at x - (x -
    // left) / 1.25, so the point under the cursor keeps its place.
    const double factor = std::pow(1.25, steps);
    const QRectF area = chart()->plotArea();
    // A cursor outside the plot zooms around the nearest edge of the plot area.
    const double x = std::clamp(mapToScene(event->position().toPoint()).x(), area.left(), area.right());
    chart()->zoomIn(QRectF(x - (x - area.left()) / factor, area.top(), area.width() / factor, area.height()));
    emit moved();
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
    // Presses in zoom_box mode, and buttons other than the left, go to QChartView, which runs the
    // rubber band.
    QChartView::mousePressEvent(event);
}

void ChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_) {
        const QPointF delta = event->position() - last_;
        last_ = event->position();
        // The horizontal step is negated so the contents follow the mouse; the vertical one is
        // not, since scene y grows downward while values grow upward.
        chart()->scroll(-delta.x(), delta.y());
        event->accept();
        emit moved();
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
    // The box zooms in, the right button out.
    QChartView::mouseReleaseEvent(event);
    // Emitted after every release that did not end a drag, whether or not the base class zoomed.
    emit moved();
}

} // namespace classroom
