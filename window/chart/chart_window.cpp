#include "chart_window.h"

#include "chart_colors.h"
#include "chart_font.h"
#include "chart_print.h"
#include "chart_view.h"
#include "class_place.h"
#include "export_words.h"
#include "label_fit.h"
#include "name_labels.h"
#include "notice.h"
#include "score_sheet.h"
#include "score_text.h"
#include "table_export.h"
#include "value_labels.h"
#include "value_ticks.h"

#include <QActionGroup>
#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineSeries>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QScreen>
#include <QSet>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace classroom {

namespace {

const QString xlsx_filter = QStringLiteral("Excel 表格 (*.xlsx)");
const QString csv_filter = QStringLiteral("CSV 文本 (*.csv)");

QString suffix_of(const QString& filter)
{
    return filter == csv_filter ? QStringLiteral("csv") : QStringLiteral("xlsx");
}

// A name typed without either suffix takes the chosen filter's.
QString with_sheet_suffix(const QString& path, const QString& filter)
{
    return format_of(path) ? path : path + QLatin1Char('.') + suffix_of(filter);
}

// Axis labels are HTML: escape the markup and keep every blank, since
// " 张三" is another name than "张三".
QString label_of(const QString& name)
{
    QString label = name.toHtmlEscaped();
    label.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    return label;
}

// The category axis drops a repeated label, and two names can differ and
// still be the same text (two surrogate code points and the character they
// pair into). A repeat gets an HTML comment, which shows nothing.
QStringList category_labels(const QList<ChartPoint>& points)
{
    QStringList labels;
    QSet<QString> seen;
    labels.reserve(points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        QString label = label_of(points[i].name);
        if (seen.contains(label))
            label += QStringLiteral("<!--%1-->").arg(i);
        seen.insert(label);
        labels.append(label);
    }
    return labels;
}

QStringList names_of(const QList<ChartPoint>& points)
{
    QStringList names;
    names.reserve(points.size());
    for (const ChartPoint& p : points)
        names.append(p.name);
    return names;
}

// Between the axis line and the names.
constexpr double axis_room = 8;
// At most this share of the chart's height goes to upright names.
constexpr double most_name_share = 0.35;
// The least height between two marks of the score axis.
constexpr double tick_room = 60;

} // namespace

ChartWindow::ChartWindow(const QList<ChartPoint>& points, const TableHeading& heading, QScreen* screen)
    : points_(points), heading_(heading)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("成长看得见"));
    place_on(screen ? screen : QGuiApplication::primaryScreen());
    build_chart();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view_ = new ChartView(chart_, this);
    view_->setFrameShape(QFrame::NoFrame);
    build_toolbar();
    layout->addWidget(view_);
    connect(view_, &ChartView::moved, this, &ChartWindow::lay_out_labels);
}

// Large also where no window manager maximises it: most of the screen the
// main window is on, centred.
void ChartWindow::place_on(QScreen* screen)
{
    const QRect room = screen->availableGeometry();
    setScreen(screen);
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, room.size() * 0.9, room));
}

void ChartWindow::build_chart()
{
    chart_ = new QChart;
    chart_->legend()->hide();
    // Every pixel of width goes to the names.
    chart_->setMargins(QMargins(2, 8, 4, 4));
    chart_->setBackgroundRoundness(0);

    // Filled in one go each: the axis and the series signal every change.
    QList<QPointF> line;
    line.reserve(points_.size());
    double low = 0, high = 0;
    for (qsizetype i = 0; i < points_.size(); ++i) {
        const double v = points_[i].value;
        line.append(QPointF(double(i), v));
        low = i == 0 ? v : std::min(low, v);
        high = i == 0 ? v : std::max(high, v);
    }
    series_ = new QLineSeries;
    series_->replace(line);
    categories_ = new QBarCategoryAxis;
    categories_->append(category_labels(points_));
    categories_->setLabelsVisible(false);
    // A flat line (all scores equal) still gets a range to show it in.
    const double pad = high > low ? (high - low) * 0.08 : std::max(1.0, std::abs(high) * 0.05);
    // Its marks are labels of this program's own (see fit_score_axis):
    // the axis's own are doubles in a printf format.
    auto* values = new QCategoryAxis;
    values->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    values->setRange(low - pad, high + pad);
    values->applyNiceNumbers();
    values->setLabelsFont(sized(chart_font(QFont::Bold), 18));
    values->setLabelsColor(label_color);
    score_axis_ = values;

    chart_->addSeries(series_);
    chart_->addAxis(categories_, Qt::AlignBottom);
    chart_->addAxis(values, Qt::AlignLeft);
    series_->attachAxis(categories_);
    series_->attachAxis(values);
    // After addSeries, which gives the series the theme's pen.
    QPen pen = series_->pen();
    pen.setWidthF(3);
    series_->setPen(pen);
    series_->setPointsVisible(true);
    series_->setMarkerSize(6);

    names_ = new NameLabels(names_of(points_), chart_);
    values_ = new ValueLabels(points_, chart_, series_);
    names_->setZValue(10);
    values_->setZValue(10);
    bottom_margin_ = chart_->margins().bottom();

    connect(series_, &QLineSeries::hovered, this, &ChartWindow::show_point);
    connect(chart_, &QChart::plotAreaChanged, this, &ChartWindow::lay_out_labels);
    connect(categories_, &QBarCategoryAxis::rangeChanged, this, &ChartWindow::lay_out_labels);
    connect(values, &QValueAxis::rangeChanged, this, &ChartWindow::lay_out_labels);
    fit_score_axis();
}

void ChartWindow::build_toolbar()
{
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setFont(sized(QFont(), 16));
    layout()->addWidget(bar);

    bar->addAction(QStringLiteral("复原"), this, [this] { chart_->zoomReset(); lay_out_labels(); });
    auto* modes = new QActionGroup(this);
    QAction* pan = bar->addAction(QStringLiteral("平移"), this, [this] { view_->set_mode(ChartView::Mode::pan); });
    QAction* box = bar->addAction(QStringLiteral("框选缩放"), this,
                                  [this] { view_->set_mode(ChartView::Mode::zoom_box); });
    for (QAction* mode : {pan, box}) {
        mode->setCheckable(true);
        modes->addAction(mode);
    }
    pan->setChecked(true);
    bar->addAction(QStringLiteral("放大"), this, [this] { chart_->zoomIn(); lay_out_labels(); });
    bar->addAction(QStringLiteral("缩小"), this, [this] { chart_->zoomOut(); lay_out_labels(); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("保存图片…"), this, &ChartWindow::save_picture);
    QAction* export_table = bar->addAction(QStringLiteral("导出表格…"), this, &ChartWindow::export_dialog);
    export_button_ = bar->widgetForAction(export_table);
    full_screen_ = bar->addAction(QStringLiteral("全屏"));
    full_screen_->setCheckable(true);
    full_screen_->setShortcut(Qt::Key_F11);
    connect(full_screen_, &QAction::toggled, this, &ChartWindow::set_full_screen);
    auto* leave = new QShortcut(Qt::Key_Escape, this);
    connect(leave, &QShortcut::activated, full_screen_, [this] { full_screen_->setChecked(false); });
    bar->addAction(QStringLiteral("打印…"), this, &ChartWindow::print);
}

// Without a window manager on X11 full screen is only a state: the window
// takes the screen's size itself, and its own size back after. A Wayland
// compositor does both; a size set while it answers would be kept as the
// window's own (leaving it as large as the screen, over its edges).
void ChartWindow::set_full_screen(bool on)
{
    if (on == full_screen_on_)
        return;
    full_screen_on_ = on;
    const bool compositor_sizes = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    own_size_pending_ = compositor_sizes && !on;
    if (on) {
        normal_geometry_ = geometry();
        showFullScreen();
        if (!compositor_sizes)
            setGeometry(screen()->geometry());
    } else {
        showNormal();
        if (!compositor_sizes)
            setGeometry(normal_geometry_);
    }
}

// Back from full screen on Wayland, Qt 6.4 now and then takes the window's
// own size for its size with title bar and frame, and the window comes
// back smaller by those: once the compositor's size has come, the window
// takes its own size again.
void ChartWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!own_size_pending_ || isFullScreen() || size() == screen()->size())
        return;
    own_size_pending_ = false;
    if (size() != normal_geometry_.size())
        resize(normal_geometry_.size());
}

// The points whose centres stand inside the plot, whatever the zoom.
ShownRange ChartWindow::shown_range() const
{
    const QRectF area = chart_->plotArea();
    const qsizetype n = points_.size();
    if (n == 0 || area.width() <= 0)
        return {};
    const double x0 = chart_->mapToPosition(QPointF(0, 0), series_).x();
    const double slot = chart_->mapToPosition(QPointF(1, 0), series_).x() - x0;
    if (!(slot > 0))
        return {};
    const auto first = std::clamp<qsizetype>(qsizetype(std::ceil((area.left() - x0) / slot - 1e-6)), 0, n);
    const auto last = std::clamp<qsizetype>(qsizetype(std::floor((area.right() - x0) / slot + 1e-6)), -1, n - 1);
    return {first, last, x0 + double(first) * slot, slot};
}

// The names take the room they need below the plot; the plot's width, and
// so the names' slots, do not depend on it, so this settles at once.
void ChartWindow::lay_out_labels()
{
    fit_score_axis();
    const ShownRange range = shown_range();
    const QRectF area = chart_->plotArea();
    names_->lay_out(range, area.bottom() + axis_room, chart_->size().height() * most_name_share);
    values_->lay_out(range);
    QMargins margins = chart_->margins();
    margins.setBottom(bottom_margin_ + int(std::ceil(names_->extent())));
    if (margins != chart_->margins())
        chart_->setMargins(margins);
}

// Marks at whole scores for the range shown, as many as the height holds.
// Set anew only when they change, since new labels change the plot's width.
void ChartWindow::fit_score_axis()
{
    const int most = std::max(1, int(chart_->plotArea().height() / tick_room));
    const QList<Tick> ticks = whole_ticks(score_axis_->min(), score_axis_->max(), most);
    if (ticks == ticks_)
        return;
    ticks_ = ticks;
    for (const QString& label : score_axis_->categoriesLabels())
        score_axis_->remove(label);
    score_axis_->setStartValue(score_axis_->min());
    for (const Tick& tick : ticks)
        score_axis_->append(tick.text, tick.value);
}

QFont ChartWindow::name_font() const { return names_->font(); }
int ChartWindow::name_angle() const { return names_->angle(); }
QList<QRectF> ChartWindow::name_boxes() const { return names_->boxes(); }
QStringList ChartWindow::name_texts() const { return names_->texts(); }
int ChartWindow::value_pixel_size() const { return values_->pixel_size(); }
QStringList ChartWindow::value_texts() const { return values_->texts(); }
QList<QRectF> ChartWindow::value_boxes() const { return values_->boxes(); }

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

// The documents folder by the rule the scores folders follow; the home
// folder while the one named is not there.
QString ChartWindow::default_export_path() const
{
    QString folder = classes::documents_folder();
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(export_file_name(heading_, QDate::currentDate()));
}

void ChartWindow::export_dialog()
{
    QFileDialog dialog(this, QStringLiteral("导出表格"), default_export_path(),
                       xlsx_filter + QStringLiteral(";;") + csv_filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix_of(xlsx_filter));
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog](const QString& filter) { dialog.setDefaultSuffix(suffix_of(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    export_to(with_sheet_suffix(dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()));
}

bool ChartWindow::export_to(const QString& path)
{
    try {
        write_sheet_file(points_, heading_, QDate::currentDate(), path);
    } catch (const std::exception& e) {
        qWarning().noquote() << "cannot export the table to" << path << ":" << e.what();
        show_notice(export_button_, export_failure_words(e, path));
        return false;
    }
    show_notice(export_button_, exported_words(path), NoticeTone::calm);
    return true;
}

void ChartWindow::prepare_printer(QPrinter* printer) const
{
    set_print_defaults(*printer);
}

bool ChartWindow::print_to(QPrinter* printer)
{
    return print_chart(*view_, *printer);
}

// The printer, and with it the print system, exists only from the press on.
void ChartWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    prepare_printer(&printer);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!print_to(&printer))
        QMessageBox::warning(this, QStringLiteral("打印"), QStringLiteral("无法打印：打印机没有开始打印。"));
}

void ChartWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

// Keeps "全屏" pressed exactly while the window is full screen, also when
// the window manager enters or leaves it.
void ChartWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !full_screen_)
        return;
    const bool was = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowFullScreen;
    if (was != isFullScreen())
        full_screen_->setChecked(isFullScreen());
}

} // namespace classroom
