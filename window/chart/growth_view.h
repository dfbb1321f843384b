#pragma once

#include "date_labels.h"
#include "end_labels.h"
#include "growth_lines.h"

#include <QWidget>

class QLabel;
class QStackedWidget;

namespace classroom {

class PlotWidget;
class StudentChooser;

// "成长": each chosen student's total at the end of each day with lessons,
// one line a student, the dates along the bottom and the names at the
// lines' ends; beside it the list of whom to compare; hovering a day reads
// name, date, total and that day's points.
class GrowthView : public QWidget {
    Q_OBJECT
    // What the view shows at the moment, for those who check it.
    Q_PROPERTY(QStringList line_names READ line_names)
    Q_PROPERTY(QStringList label_texts READ label_texts)
    Q_PROPERTY(QList<QRectF> label_boxes READ label_boxes)
    Q_PROPERTY(int label_pixel_size READ label_pixel_size)
    Q_PROPERTY(QStringList date_texts READ date_texts)
    Q_PROPERTY(QList<QRectF> date_boxes READ date_boxes)

public:
    explicit GrowthView(QWidget* parent = nullptr);
    ~GrowthView() override;
    Q_DISABLE_COPY_MOVE(GrowthView)

    // The lines of `history`, every student chosen; or the note that there
    // is nothing yet, or `failure` where the history could not be read.
    void show_history(const history::History& history, const QString& failure = {});
    PlotWidget* plot() const { return plot_; }
    // What 打印… and 保存图片… take: the plot, or the note in its place.
    QWidget* picture() const;

    QStringList line_names() const;
    QStringList label_texts() const;
    QList<QRectF> label_boxes() const;
    int label_pixel_size() const;
    QStringList date_texts() const;
    QList<QRectF> date_boxes() const;
    // The points of shown line `i`, as plotted.
    Q_INVOKABLE QList<QPointF> line_points(int i) const;

private:
    void show_chosen();
    void show_day(int series, qsizetype index);

    GrowthPlot growth_;
    QList<qsizetype> shown_;   // the lines drawn, by their index in growth_
    DateLabels dates_;
    EndLabels ends_;
    QStackedWidget* pages_ = nullptr;
    QLabel* note_ = nullptr;
    QWidget* content_ = nullptr;
    PlotWidget* plot_ = nullptr;
    StudentChooser* chooser_ = nullptr;
};

} // namespace classroom
