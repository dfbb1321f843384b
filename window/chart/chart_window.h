#pragma once

#include "chart_facility.h"
#include "value_ticks.h"

#include <QFont>
#include <QWidget>

class QAction;
class QBarCategoryAxis;
class QCategoryAxis;
class QChart;
class QLineSeries;
class QPrinter;
class QScreen;

namespace classroom {

class ChartView;
class NameLabels;
class ValueLabels;
struct ShownRange;

// The growth chart in a window of its own, sized for the class to read it:
// one line over one category per name, the names and scores written as
// large as they fit, a value axis fitted to the scores, a toolbar to reset
// the view, pan, zoom, save a picture, export the table, go full screen and
// print, and the
// name and score of a point on hover.
class ChartWindow : public QWidget {
    Q_OBJECT
    // What the window writes at the moment, for those who check it.
    Q_PROPERTY(QFont name_font READ name_font)
    Q_PROPERTY(int name_angle READ name_angle)
    Q_PROPERTY(QList<QRectF> name_boxes READ name_boxes)
    Q_PROPERTY(QStringList name_texts READ name_texts)
    Q_PROPERTY(int value_pixel_size READ value_pixel_size)
    Q_PROPERTY(QStringList value_texts READ value_texts)
    Q_PROPERTY(QList<QRectF> value_boxes READ value_boxes)

public:
    ChartWindow(const QList<ChartPoint>& points, const TableHeading& heading, QScreen* screen);
    Q_DISABLE_COPY_MOVE(ChartWindow)

    QFont name_font() const;
    int name_angle() const;
    QList<QRectF> name_boxes() const;
    QStringList name_texts() const;
    int value_pixel_size() const;
    QStringList value_texts() const;
    QList<QRectF> value_boxes() const;

    // The two steps around the print dialog: the printer's defaults, and
    // the chart printed on it as shown. False when the printer would not start.
    Q_INVOKABLE void prepare_printer(QPrinter* printer) const;
    Q_INVOKABLE bool print_to(QPrinter* printer);

    // Where "导出表格…" offers to write: today's name in the documents folder.
    Q_INVOKABLE QString default_export_path() const;
    // The step after the export dialog: the chart's table written at `path`,
    // and a notice beside the button that says where, or why not.
    Q_INVOKABLE bool export_to(const QString& path);

signals:
    // Emitted as the window closes, before it is deleted.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place_on(QScreen* screen);
    void build_chart();
    void build_toolbar();
    void set_full_screen(bool on);
    ShownRange shown_range() const;
    void lay_out_labels();
    void fit_score_axis();
    void show_point(const QPointF& point, bool entered);
    void save_picture();
    void export_dialog();
    void print();

    const QList<ChartPoint> points_;
    const TableHeading heading_;
    QChart* chart_ = nullptr;
    QLineSeries* series_ = nullptr;
    QBarCategoryAxis* categories_ = nullptr;
    QCategoryAxis* score_axis_ = nullptr;
    QList<Tick> ticks_;
    NameLabels* names_ = nullptr;
    ValueLabels* values_ = nullptr;
    ChartView* view_ = nullptr;
    QAction* full_screen_ = nullptr;
    QWidget* export_button_ = nullptr;
    // Full screen as the window has set it: without a window manager the
    // window's own state forgets it as soon as the window takes the screen.
    bool full_screen_on_ = false;
    QRect normal_geometry_;
    // Left full screen on Wayland: the compositor's size is still to come.
    bool own_size_pending_ = false;
    int bottom_margin_ = 0;
};

} // namespace classroom
