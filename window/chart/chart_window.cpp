#include "chart_window.h"

#include "chart_view.h"

#include <QActionGroup>
#include <QBarCategoryAxis>
#include <QChart>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineSeries>
#include <QMessageBox>
#include <QToolBar>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace classroom {

namespace {

// Axis labels are rendered as HTML: escape the markup and keep every blank,
// since " 张三" is another name than "张三".
QString label_of(const QString& name)
{
    QString label = name.toHtmlEscaped();
    label.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    return label;
}

// A long score is shown by its first digits and its length.
QString shown_score(const QString& score)
{
    constexpr qsizetype most = 40;
    const qsizetype digits = score.size() - (score.startsWith(QLatin1Char('-')) ? 1 : 0);
    if (score.size() <= most)
        return score;
    return score.left(most) + QStringLiteral("…（共 %1 位）").arg(digits);
}

} // namespace

ChartWindow::ChartWindow(const QList<ChartPoint>& points) : points_(points)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("成长看得见"));
    resize(1000, 600);
    build_chart();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view_ = new ChartView(chart_, this);
    build_toolbar();
    layout->addWidget(view_);
    // A first guess of the plot's width, so that the first layout is
    // usually the last.
    fit_label_angle(width() * 0.9);
}

void ChartWindow::build_chart()
{
    chart_ = new QChart;
    chart_->legend()->hide();

    // Filled in one go each: the axis and the series signal every change.
    QList<QPointF> line;
    QStringList labels;
    line.reserve(points_.size());
    labels.reserve(points_.size());
    double low = 0, high = 0;
    for (qsizetype i = 0; i < points_.size(); ++i) {
        const ChartPoint& p = points_[i];
        line.append(QPointF(double(i), p.value));
        labels.append(label_of(p.name));
        low = i == 0 ? p.value : std::min(low, p.value);
        high = i == 0 ? p.value : std::max(high, p.value);
    }
    series_ = new QLineSeries;
    series_->setPointsVisible(true);
    series_->replace(line);
    categories_ = new QBarCategoryAxis;
    categories_->setTruncateLabels(false);
    categories_->append(labels);
    // A flat line (all scores equal) still gets a range to show it in.
    const double pad = high > low ? (high - low) * 0.05 : std::max(1.0, std::abs(high) * 0.05);
    auto* values = new QValueAxis;
    values->setRange(low - pad, high + pad);
    values->applyNiceNumbers();
    values->setLabelFormat(QStringLiteral("%.6g"));

    chart_->addSeries(series_);
    chart_->addAxis(categories_, Qt::AlignBottom);
    chart_->addAxis(values, Qt::AlignLeft);
    series_->attachAxis(categories_);
    series_->attachAxis(values);

    connect(series_, &QLineSeries::hovered, this, &ChartWindow::show_point);
    connect(chart_, &QChart::plotAreaChanged, this, [this](const QRectF& area) { fit_label_angle(area.width()); });
    connect(categories_, &QBarCategoryAxis::rangeChanged, this,
            [this] { fit_label_angle(chart_->plotArea().width()); });
}

void ChartWindow::build_toolbar()
{
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout()->addWidget(bar);

    bar->addAction(QStringLiteral("复原"), this, [this] { chart_->zoomReset(); });
    auto* modes = new QActionGroup(this);
    QAction* pan = bar->addAction(QStringLiteral("平移"), this, [this] { view_->set_mode(ChartView::Mode::pan); });
    QAction* box = bar->addAction(QStringLiteral("框选缩放"), this,
                                  [this] { view_->set_mode(ChartView::Mode::zoom_box); });
    for (QAction* mode : {pan, box}) {
        mode->setCheckable(true);
        modes->addAction(mode);
    }
    pan->setChecked(true);
    bar->addAction(QStringLiteral("放大"), this, [this] { chart_->zoomIn(); });
    bar->addAction(QStringLiteral("缩小"), this, [this] { chart_->zoomOut(); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("保存图片…"), this, &ChartWindow::save_picture);
}

// Labels that would overlap side by side are turned upright instead of
// being cut short; zooming in gives the shown ones more room.
void ChartWindow::fit_label_angle(double plot_width)
{
    const QStringList all = categories_->categories();
    const qsizetype first = all.indexOf(categories_->min());
    const qsizetype last = all.indexOf(categories_->max());
    const qsizetype shown = first >= 0 && last >= first ? last - first + 1 : all.size();
    const QFontMetrics metrics(categories_->labelsFont());
    const double slot = shown == 0 ? 0 : plot_width / double(shown);
    const bool crowded = std::any_of(points_.begin() + std::max<qsizetype>(first, 0),
                                     points_.begin() + std::max<qsizetype>(first, 0) + shown,
                                     [&](const ChartPoint& p) { return metrics.horizontalAdvance(p.name) + 4 > slot; });
    const int angle = crowded ? -90 : 0;
    if (categories_->labelsAngle() != angle)
        categories_->setLabelsAngle(angle);
}

void ChartWindow::show_point(const QPointF& point, bool entered)
{
    const qsizetype i = qRound(point.x());
    if (!entered || i < 0 || i >= points_.size()) {
        QToolTip::hideText();
        return;
    }
    const QString text = points_[i].name + QStringLiteral("：") + shown_score(points_[i].score);
    QToolTip::showText(QCursor::pos(), QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
                                           QStringLiteral("</p>"),
                       view_);
}

void ChartWindow::save_picture()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存图片"), QStringLiteral("成长记录.png"),
                                                      QStringLiteral("PNG 图片 (*.png)"));
    if (path.isEmpty())
        return;
    if (!view_->grab().save(path, "PNG"))
        QMessageBox::warning(this, QStringLiteral("保存图片"), QStringLiteral("无法保存图片：") + path);
}

void ChartWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

} // namespace classroom
