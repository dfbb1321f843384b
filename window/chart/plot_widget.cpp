/*
 * Draws the series, the axis and the layers, and turns mouse, wheel and key input into PlotView
 * changes. Every change goes through changed(), which marks the layout stale, schedules a repaint
 * and emits view_changed; frame() then lays out again on its next use, so the axis fit, the plot
 * area and the layers follow the current size and view. Pixels and data convert through the frame,
 * with pixel y downward and data y upward. Hovering tracks the nearest point and emits hovered
 * only when it changes.
 */
#include "plot_widget.h"

#include "plot_layer.h"
#include "plot_trace.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace classroom {

namespace {

// Room around the plot: above it, and right of it for the last point's marker.
constexpr double top_margin = 16;
constexpr double right_margin = 12;
constexpr double left_margin = 4;
constexpr double bottom_margin = 4;
constexpr double line_width = 3;
constexpr double marker_radius = 5;
// Markers only where the points stand at least this far apart: closer,
// they merge into the line.
constexpr double marker_spacing = 4;
// How near the mouse must come to a point to read it.
constexpr double hover_reach = 10;
constexpr double wheel_step = 1.25;
// The arrow keys move the view by this share of the plot.
constexpr double key_pan = 0.1;
// A dragged box smaller than this is a click.
constexpr int least_box = 4;
// The most of the widget's width the marks' texts take.
constexpr double most_mark_share = 1.0 / 3;

} // namespace

PlotWidget::PlotWidget(TickMaker ticks, const QFont& tick_font, QWidget* parent)
    : QWidget(parent), band_(new QRubberBand(QRubberBand::Rectangle, this)), axis_(std::move(ticks), tick_font)
{
    // Mouse moves arrive without a button held, so hovering works.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // paint_on fills the whole rect white first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    set_mode(Mode::pan);
}

void PlotWidget::set_series(QList<PlotSeries> series)
{
    series_ = std::move(series);
    changed();
}

void PlotWidget::set_home(const DataRange& home)
{
    view_.set_home(home);
    changed();
}

void PlotWidget::add_layer(PlotLayer* layer)
{
    layers_.append(layer);
    changed();
}

void PlotWidget::set_mode(Mode mode)
{
    mode_ = mode;
    setCursor(mode == Mode::pan ? Qt::OpenHandCursor : Qt::CrossCursor);
}

const PlotFrame& PlotWidget::frame() const
{
    if (!laid_out_)
        lay_out();
    return frame_;
}

QList<QPointF> PlotWidget::points() const
{
    // Only the first series' points are reported; the list is empty when there is no series.
    return series_.isEmpty() ? QList<QPointF>() : series_.constFirst().points;
}

QStringList PlotWidget::tick_texts() const
{
    // Called for its side effect: the axis ticks are fitted during layout.
    frame();
    QStringList texts;
    for (const Tick& t : axis_.ticks())
        texts << t.text;
    return texts;
}

QList<double> PlotWidget::tick_values() const
{
    frame();
    QList<double> values;
    for (const Tick& t : axis_.ticks())
        values << t.value;
    return values;
}

// The marks' width sets the plot's left edge and the layers' room below it
// its bottom; the marks depend on the height, so they are fitted again for
// the final one, and the rest follows once more where their width changed.
void PlotWidget::lay_out() const
{
    const DataRange& shown = view_.shown();
    double right = right_margin;
    // Each layer's right room is asked once, with no frame; the widest wins over right_margin.
    for (PlotLayer* layer : layers_)
        right = std::max(right, layer->room_right());
    const QRectF whole = QRectF(rect()).adjusted(left_margin, top_margin, -right, -bottom_margin);
    double below = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const double was = axis_.width();
        // Pass 0 fits the marks for the full height; pass 1 refits them for the height left after
        // the layers' room below, and stops if the marks' width held.
        axis_.fit(shown.low, shown.high, std::max(1.0, whole.height() - below), QWidget::width() * most_mark_share);
        if (pass == 1 && axis_.width() == was)
            break;
        QRectF area = whole.adjusted(axis_.width(), 0, 0, 0);
        // Kept at least one pixel wide, so the layers never get a zero-width frame.
        area.setWidth(std::max(1.0, area.width()));
        below = 0;
        for (PlotLayer* layer : layers_)
            below = std::max(below, layer->room_below(PlotFrame(area, shown)));
    }
    QRectF area = whole.adjusted(axis_.width(), 0, 0, -below);
    area.setSize(area.size().expandedTo(QSizeF(1, 1)));
    // Refitted for the final height, since the loop's last fit may have used a different one.
    axis_.fit(shown.low, shown.high, area.height(), QWidget::width() * most_mark_share);
    frame_ = PlotFrame(area, shown);
    for (PlotLayer* layer : layers_)
        layer->lay_out(frame_);
    laid_out_ = true;
}

void PlotWidget::changed()
{
    laid_out_ = false;
    update();
    emit view_changed();
}

void PlotWidget::zoom_in() { zoom_at_centre(2); }
void PlotWidget::zoom_out() { zoom_at_centre(0.5); }

void PlotWidget::reset()
{
    view_.reset();
    changed();
}

void PlotWidget::zoom_at_centre(double factor)
{
    // The anchor is the data point at the area's centre, so zooming keeps that point in place.
    view_.zoom(factor, frame().data_at(frame().area().center()));
    changed();
}

void PlotWidget::zoom_box(const QRectF& box)
{
    const QRectF inside = box.intersected(frame().area());
    if (inside.isEmpty())
        return;
    // Pixel y grows downward, so bottom-left gives the low data corner and top-right the high one.
    const QPointF a = frame().data_at(inside.bottomLeft()), b = frame().data_at(inside.topRight());
    view_.zoom_to({a.x(), b.x(), a.y(), b.y()});
    changed();
}

void PlotWidget::pan_by(const QPointF& pixels)
{
    const QRectF area = frame().area();
    const DataRange& shown = view_.shown();
    // Pixels become data units by the shown-per-pixel ratio, and y is negated because data y grows
    // upward: 100 px in a 500 px area showing 10 units moves 2 units.
    view_.pan(QPointF(pixels.x() / area.width() * shown.width(), -pixels.y() / area.height() * shown.height()));
    changed();
}

void PlotWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    changed();
}

void PlotWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint_on(painter);
}

void PlotWidget::paint_on(QPainter& painter) const
{
    painter.fillRect(rect(), Qt::white);
    const PlotFrame& f = frame();
    axis_.paint_grid(painter, f);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    // Lines are clipped to the area, so each span's extra edge points do not run over the marks.
    painter.setClipRect(f.area());
    paint_series(painter);
    painter.restore();
    axis_.paint_marks(painter, f);
    // Layers come last, over the lines and the marks, in the order added.
    for (const PlotLayer* layer : layers_)
        layer->paint(painter);
}

void PlotWidget::paint_series(QPainter& painter) const
{
    const PlotFrame& f = frame();
    for (qsizetype s = 0; s < series_.size(); ++s) {
        const PlotSeries& series = series_[s];
        const PointSpan span = shown_span(series.points, f);
        if (span.size() <= 0)
            continue;
        // A highlight matters only when there are several lines.
        const bool lit = series_.size() > 1 && s == hovered_series_;
        painter.setPen(QPen(series.color, lit ? 2 * line_width : line_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        // Segment by segment: one stroked polyline of thousands of crossing
        // segments costs Qt's stroker far more than the segments alone, and
        // round caps join them as round joins would.
        const QPolygonF traced = traced_line(series.points, span, f);
        // Points closer than the pen is wide make a solid band, where
        // smoothing adds nothing but time.
        const bool dense = f.area().width() / double(span.size()) < marker_spacing;
        // Example: 800 px over 300 points gives 2.7 px per point, which is dense, so there is no
        // smoothing and there are no markers.
        painter.setRenderHint(QPainter::Antialiasing, !dense);
        QList<QLineF> segments;
        segments.reserve(traced.size());
        for (qsizetype i = 1; i < traced.size(); ++i)
            segments.append(QLineF(traced[i - 1], traced[i]));
        painter.drawLines(segments);
        if (dense)
            continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(series.color);
        // Markers go on every point of the span, including the one beyond each edge, which the
        // clip hides.
        for (qsizetype i = span.first; i <= span.last; ++i)
            painter.drawEllipse(f.at(series.points[i]), marker_radius, marker_radius);
    }
}

// Along x only, around the point under the cursor.
void PlotWidget::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // Wheels report 120 units per notch: two notches give a factor of 1.25^2 = 1.5625, and
    // negative steps zoom out.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    const QRectF area = frame().area();
    // The cursor's x is clamped into the area, so the anchor stays within the shown range.
    const double x = std::clamp(event->position().x(), area.left(), area.right());
    view_.zoom(std::pow(wheel_step, steps), frame().data_at(QPointF(x, area.center().y())), PlotView::Axes::x);
    changed();
}

void PlotWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // In box mode the right button zooms out from the centre, with no band.
    if (mode_ == Mode::zoom_box && event->button() == Qt::RightButton) {
        zoom_out();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (mode_ == Mode::pan) {
        dragging_ = true;
        last_ = event->position();
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    // In box mode the band starts as an empty rect at the press point.
    band_origin_ = event->position().toPoint();
    band_->setGeometry(QRect(band_origin_, QSize()));
    band_->show();
}

void PlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (dragging_) {
        const QPointF delta = event->position() - last_;
        last_ = event->position();
        // Negated so the data follows the cursor: dragging right shows what lies to the left.
        pan_by(-delta);
        return;
    }
    // While the band shows, a move only resizes it and reports no hover.
    if (band_->isVisible()) {
        band_->setGeometry(QRect(band_origin_, event->position().toPoint()).normalized());
        return;
    }
    hover(event->position());
}

void PlotWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (dragging_) {
        dragging_ = false;
        setCursor(Qt::OpenHandCursor);
        return;
    }
    if (!band_->isVisible())
        return;
    band_->hide();
    const QRect box = QRect(band_origin_, event->position().toPoint()).normalized();
    // A box under least_box on either side counts as a click and leaves the view alone.
    if (box.width() >= least_box && box.height() >= least_box)
        zoom_box(box);
}

void PlotWidget::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys move by a tenth of the area in pixels, which pan_by turns into data units.
    const QSizeF step = frame().area().size() * key_pan;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoom_in();
        break;
    case Qt::Key_Minus:
        zoom_out();
        break;
    case Qt::Key_0:
        reset();
        break;
    case Qt::Key_Left:
        pan_by(QPointF(-step.width(), 0));
        break;
    case Qt::Key_Right:
        pan_by(QPointF(step.width(), 0));
        break;
    case Qt::Key_Up:
        pan_by(QPointF(0, -step.height()));
        break;
    case Qt::Key_Down:
        pan_by(QPointF(0, step.height()));
        break;
    default:
        // Other keys go to QWidget and return unaccepted, so a parent may handle them.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PlotWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // A point far outside any area clears the hover, emitting -1 and -1 if something was hovered.
    hover(QPointF(-1e9, -1e9));
}

// The nearest point within reach of the mouse, of any line.
void PlotWidget::hover(const QPointF& at)
{
    const PlotFrame& f = frame();
    int series = -1;
    qsizetype index = -1;
    double nearest = hover_reach * hover_reach;
    // A frame spanning only ±hover_reach pixels of x around the cursor, so shown_span yields only
    // the nearby points plus one on each side.
    const PlotFrame reach(f.area(), {f.data_at(at - QPointF(hover_reach, 0)).x(),
                                     f.data_at(at + QPointF(hover_reach, 0)).x(), f.shown().low, f.shown().high});
    // Outside the area the loop never runs and the hover clears.
    for (qsizetype s = 0; f.area().contains(at) && s < series_.size(); ++s) {
        const QList<QPointF>& points = series_[s].points;
        const PointSpan span = shown_span(points, reach);
        for (qsizetype i = span.first; i <= span.last; ++i) {
            const QPointF d = f.at(points[i]) - at;
            // Using <= lets a later series or index win a tie at equal distance.
            if (const double dd = QPointF::dotProduct(d, d); dd <= nearest) {
                nearest = dd;
                series = int(s);
                index = i;
            }
        }
    }
    if (series == hovered_series_ && index == hovered_index_)
        return;
    // A repaint is needed only when the highlighted line changes, and only when there is more than
    // one line.
    const bool relight = series_.size() > 1 && series != hovered_series_;
    hovered_series_ = series;
    hovered_index_ = index;
    if (relight)
        update();
    emit hovered(series, index);
}

} // namespace classroom
