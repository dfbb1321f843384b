/*
 * Shows the growth page as a stack: a note, or the plot beside the student chooser. show_history
 * rebuilds growth_ from the history, hands the days to the date layer and the names to the
 * chooser. A change in the chooser redraws the chosen lines through show_chosen, and hovering the
 * plot opens a read-out through show_day. shown_ links each drawn series back to its line in
 * growth_. It has to stay in the same order as the series given to the plot.
 */
#include "growth_view.h"

#include "calm_note.h"
#include "chart_font.h"
#include "label_fit.h"
#include "line_colors.h"
#include "plot_widget.h"
#include "student_chooser.h"
#include "value_ticks.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace classroom {

namespace {

constexpr int tick_size = 18;
// The chooser's share of the view's width.
constexpr int chooser_width = 220;

QStringList names_of(const QList<history::GrowthLine>& lines)
{
    QStringList names;
    for (const history::GrowthLine& line : lines)
        names << line.name;
    return names;
}

// The days from the first to the last, each in the middle of its slot; the
// totals of the lines drawn with room above and below, as the chart has.
DataRange home_of(const QList<PlotSeries>& series, qsizetype days)
{
    double low = 0, high = 0;
    bool any = false;
    for (const PlotSeries& s : series)
        for (const QPointF& p : s.points) {
            // The first point seeds low and high. With no points at all, both stay 0.
            low = any ? std::min(low, p.y()) : p.y();
            high = any ? std::max(high, p.y()) : p.y();
            any = true;
        }
    // The padding is 8% of the span. Totals from 10 to 60 give a pad of 4, so 6 to 64 goes to
    // rounded_out.
    const double pad = (high - low) * 0.08;
    const ScoreRange rounded = rounded_out(low - pad, high + pad);
    // Each day gets a slot one unit wide centred on its index. Five days span -0.5 to 4.5.
    return widened({-0.5, double(days) - 0.5, rounded.low, rounded.high});
}

} // namespace

GrowthView::GrowthView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("growth"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    layout->addWidget(pages_);
    note_ = calm_note(pages_);
    content_ = new QWidget(pages_);
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 0, 0, 0);
    plot_ = new PlotWidget(whole_ticks, sized(chart_font(QFont::Bold), tick_size), content_);
    plot_->setObjectName(QStringLiteral("growth_plot"));
    plot_->add_layer(&dates_);
    plot_->add_layer(&ends_);
    chooser_ = new StudentChooser(content_);
    chooser_->setFixedWidth(chooser_width);
    row->addWidget(plot_, 1);
    row->addWidget(chooser_);
    pages_->addWidget(note_);
    pages_->addWidget(content_);
    connect(chooser_, &StudentChooser::chosen_changed, this, &GrowthView::show_chosen);
    connect(plot_, &PlotWidget::hovered, this, &GrowthView::show_day);
}

GrowthView::~GrowthView() = default;

void GrowthView::show_history(const history::History& history, const QString& failure)
{
    // set_names runs last, once growth_ holds the new lines. Any redraw it sets off then indexes
    // the new lines.
    growth_ = growth_plot(history::growth_by_day(history));
    dates_.set_days(growth_.days);
    const bool empty = growth_.lines.isEmpty() || growth_.days.isEmpty();
    note_->setText(failure.isEmpty() ? no_records_words : failure);
    // A failure text takes the place of the no-records words. The note shows when there is a
    // failure, or when there are no lines or no days.
    pages_->setCurrentWidget(empty || !failure.isEmpty() ? static_cast<QWidget*>(note_) : content_);
    chooser_->set_names(names_of(growth_.lines));
}

QWidget* GrowthView::picture() const
{
    return pages_->currentWidget() == content_ ? static_cast<QWidget*>(plot_) : note_;
}

// The chosen lines, drawn anew, and the view fitted to them.
void GrowthView::show_chosen()
{
    const QList<bool> chosen = chooser_->chosen();
    shown_.clear();
    QList<PlotSeries> series;
    QList<EndLabels::Line> ends;
    // Both bounds are checked, so a chooser list longer than the lines cannot index past growth_.
    for (qsizetype i = 0; i < chosen.size() && i < growth_.lines.size(); ++i) {
        if (!chosen[i])
            continue;
        // The colour follows the line's index in growth_, not its place among the chosen lines. A
        // student keeps one colour when others are unchosen.
        const QColor color = line_color_of(i);
        // shown_, series and ends are appended together, so series k, end label k and shown_[k]
        // are the same line.
        shown_.append(i);
        series.append({growth_.points[i], color});
        ends.append({growth_.lines[i].name, color, growth_.points[i]});
    }
    ends_.set_lines(std::move(ends));
    plot_->set_home(home_of(series, growth_.days.size()));
    plot_->set_series(std::move(series));
}

void GrowthView::show_day(int series, qsizetype index)
{
    // An unknown series hides the read-out. A bad day index below returns and leaves it as it is.
    if (series < 0 || series >= shown_.size()) {
        QToolTip::hideText();
        return;
    }
    const history::GrowthLine& line = growth_.lines[shown_[series]];
    // points_of makes one point per day in order, so a hovered point index is also an index into
    // line.days.
    if (index < 0 || index >= line.days.size())
        return;
    const QString text = growth_read_out(line.name, line.days[index]);
    // The name is HTML-escaped. The pre style keeps the read-out on one line.
    QToolTip::showText(QCursor::pos(),
                       QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>"),
                       plot_);
}

QStringList GrowthView::line_names() const
{
    QStringList names;
    for (qsizetype i : shown_)
        names << growth_.lines[i].name;
    return names;
}

QStringList GrowthView::label_texts() const
{
    // frame() is called only for its effect. Its result is discarded before the layer is read.
    plot_->frame();
    return ends_.texts();
}

QList<QRectF> GrowthView::label_boxes() const
{
    plot_->frame();
    return ends_.boxes();
}

int GrowthView::label_pixel_size() const
{
    plot_->frame();
    return ends_.pixel_size();
}

QStringList GrowthView::date_texts() const
{
    plot_->frame();
    return dates_.texts();
}

QList<QRectF> GrowthView::date_boxes() const
{
    plot_->frame();
    return dates_.boxes();
}

QList<QPointF> GrowthView::line_points(int i) const
{
    // An index out of range gives an empty list.
    return i >= 0 && i < shown_.size() ? growth_.points[shown_[i]] : QList<QPointF>();
}

} // namespace classroom
