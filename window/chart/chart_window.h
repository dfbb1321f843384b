#pragma once

#include "chart_facility.h"
#include "plot_widget.h"

#include <QFont>
#include <QWidget>

#include <memory>

class QAction;
class QPrinter;
class QStackedWidget;
class QScreen;
class QToolBar;

namespace classroom {

class DetailsView;
class GrowthView;
class NameLabels;
class ValueLabels;

// The growth chart in a window of its own, sized for the class to read it:
// one line over one category per name, the names and scores written as
// large as they fit, a value axis fitted to the scores, a toolbar to reset
// the view, pan, zoom, save a picture, export the table, go full screen and
// print, each reached by Tab, and the name and score of a point on hover.
// Beside the chart ("得分") the toolbar shows the lesson history as it grew
// ("成长") and award by award ("明细"); the history is read when one of
// those is first chosen.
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
    // The view shown: "plot", "growth" or "details".
    Q_PROPERTY(QString shown_view READ shown_view)

public:
    ChartWindow(const QList<ChartPoint>& points, const TableHeading& heading, QScreen* screen,
                TableExport export_table, HistorySource history);
    ~ChartWindow() override;
    Q_DISABLE_COPY_MOVE(ChartWindow)

    QFont name_font() const;
    int name_angle() const;
    QList<QRectF> name_boxes() const;
    QStringList name_texts() const;
    int value_pixel_size() const;
    QStringList value_texts() const;
    QList<QRectF> value_boxes() const;
    QString shown_view() const;

    // The two steps around the print dialog: the printer's defaults, and
    // the chart printed on it as shown. False when the printer would not start.
    Q_INVOKABLE void prepare_printer(QPrinter* printer) const;
    Q_INVOKABLE bool print_to(QPrinter* printer);
    // The step after the save dialog: the view shown saved as a PNG picture
    // at `path`. False when it could not be written.
    Q_INVOKABLE bool save_picture_to(const QString& path);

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
    void build_views();
    void build_toolbar();
    void add_view_tools(QToolBar* bar);
    void add_zoom_tools(QToolBar* bar);
    enum class View { scores, growth, details };
    void choose_view(View view);
    void build_history_views();
    void read_history();
    PlotWidget* shown_plot() const;
    QWidget* shown_picture() const;
    void reach_by_tab(QToolBar* bar);
    void fit_toolbar();
    void set_full_screen(bool on);
    void show_point(int series, qsizetype index);
    const NameLabels& names() const;
    const ValueLabels& values() const;
    void save_picture();
    void export_dialog();
    void print();

    const QList<ChartPoint> points_;
    const TableHeading heading_;
    const TableExport export_table_;
    const HistorySource history_;
    PlotWidget::Mode plot_mode_ = PlotWidget::Mode::pan;  // the pan or box zoom of both plots
    std::unique_ptr<NameLabels> names_;
    std::unique_ptr<ValueLabels> values_;
    PlotWidget* plot_ = nullptr;
    GrowthView* growth_ = nullptr;
    DetailsView* details_ = nullptr;
    QStackedWidget* views_ = nullptr;
    // Of no use on the table of "明细", which has nothing to zoom.
    QList<QAction*> zoom_tools_;
    QAction* full_screen_ = nullptr;
    QWidget* export_button_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    // Full screen as the window has set it: without a window manager the
    // window's own state forgets it as soon as the window takes the screen.
    bool full_screen_on_ = false;
    QRect normal_geometry_;
    // Left full screen on Wayland: the compositor's size is still to come.
    bool own_size_pending_ = false;
};

} // namespace classroom
