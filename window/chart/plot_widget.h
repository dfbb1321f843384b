#pragma once

#include "plot_axis.h"
#include "plot_frame.h"
#include "plot_series.h"
#include "plot_view.h"

#include <QList>
#include <QWidget>

class QRubberBand;

namespace classroom {

class PlotLayer;

// A line chart painted with QPainter: lines through points, the vertical
// axis at the left, layers of labels, and a view that the mouse and the
// keys zoom and pan. The wheel zooms along x around the cursor; dragging
// pans, or in box mode zooms into the dragged box (the right button zooms
// out); + and - zoom, 0 shows the whole plot again, the arrow keys pan.
// The point under the mouse is told with hovered(), its line highlighted
// where there are several.
class PlotWidget : public QWidget {
    Q_OBJECT
    // Where the plot stands and what it shows, for those who check it.
    Q_PROPERTY(QRectF plot_area READ plot_area)
    Q_PROPERTY(QList<QPointF> points READ points)
    Q_PROPERTY(double shown_low READ shown_low)
    Q_PROPERTY(double shown_high READ shown_high)
    Q_PROPERTY(QStringList tick_texts READ tick_texts)
    Q_PROPERTY(QList<double> tick_values READ tick_values)
    Q_PROPERTY(int highlighted READ highlighted)

public:
    enum class Mode { pan, zoom_box };

    PlotWidget(TickMaker ticks, const QFont& tick_font, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(PlotWidget)

    void set_series(QList<PlotSeries> series);
    // The range the plot opens on and 复原 comes back to.
    void set_home(const DataRange& home);
    // Painted in the order added, over the lines; not owned.
    void add_layer(PlotLayer* layer);
    void set_mode(Mode mode);

    // The frame as now laid out (laid out first if anything changed).
    const PlotFrame& frame() const;
    QRectF plot_area() const { return frame().area(); }
    QList<QPointF> points() const;
    double shown_low() const { return view_.shown().low; }
    double shown_high() const { return view_.shown().high; }
    QStringList tick_texts() const;
    QList<double> tick_values() const;
    int highlighted() const { return hovered_series_; }

    // The plot as shown, onto `painter` in the widget's coordinates (a
    // printer's, scaled).
    void paint_on(QPainter& painter) const;

    Q_INVOKABLE QPointF pixel_at(const QPointF& point) const { return frame().at(point); }
    Q_INVOKABLE void zoom_in();
    Q_INVOKABLE void zoom_out();
    Q_INVOKABLE void reset();
    // Zooms into `box`, in pixels of the widget.
    Q_INVOKABLE void zoom_box(const QRectF& box);
    // Moves the view by `pixels`: right and down for positive ones.
    Q_INVOKABLE void pan_by(const QPointF& pixels);

signals:
    // Whenever what is shown changes.
    void view_changed();
    // The point under the mouse, or -1 and -1 once there is none.
    void hovered(int series, qsizetype index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void lay_out() const;
    void changed();
    void zoom_at_centre(double factor);
    void hover(const QPointF& at);
    void paint_series(QPainter& painter) const;

    QList<PlotSeries> series_;
    PlotView view_;
    QList<PlotLayer*> layers_;
    Mode mode_ = Mode::pan;
    QRubberBand* band_ = nullptr;
    QPoint band_origin_;
    bool dragging_ = false;
    QPointF last_;
    int hovered_series_ = -1;
    qsizetype hovered_index_ = -1;
    // Laid out lazily: the axis, the area and the layers, for the size and
    // the view of now.
    mutable PlotAxis axis_;
    mutable PlotFrame frame_;
    mutable bool laid_out_ = false;
};

} // namespace classroom
