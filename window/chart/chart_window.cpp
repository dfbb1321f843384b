#include "chart_window.h"

#include "chart_colors.h"
#include "chart_font.h"
#include "chart_print.h"
#include "class_place.h"
#include "details_view.h"
#include "export_words.h"
#include "growth_view.h"
#include "label_fit.h"
#include "name_labels.h"
#include "notice.h"
#include "plot_widget.h"
#include "score_sheet.h"
#include "score_text.h"
#include "value_labels.h"
#include "value_ticks.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QResizeEvent>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace classroom {

namespace {

// The toolbar's words: their size, and the smallest they shrink to where
// the window is too narrow for every button.
constexpr int toolbar_pixels = 16;
constexpr int smallest_toolbar_pixels = 11;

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

QStringList names_of(const QList<ChartPoint>& points)
{
    QStringList names;
    names.reserve(points.size());
    for (const ChartPoint& p : points)
        names.append(p.name);
    return names;
}

// One category per name at x = its index, each in the middle of its slot;
// the scores with room above the highest and below the lowest.
DataRange home_of(const QList<ChartPoint>& points)
{
    double low = 0, high = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        low = i == 0 ? points[i].value : std::min(low, points[i].value);
        high = i == 0 ? points[i].value : std::max(high, points[i].value);
    }
    const double pad = (high - low) * 0.08;
    const ScoreRange rounded = rounded_out(low - pad, high + pad);
    return widened({-0.5, double(points.size()) - 0.5, rounded.low, rounded.high});
}

} // namespace

ChartWindow::ChartWindow(const QList<ChartPoint>& points, const TableHeading& heading, QScreen* screen,
                         TableExport export_table, HistorySource history)
    : points_(points), heading_(heading), export_table_(std::move(export_table)), history_(std::move(history))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("成长看得见"));
    place_on(screen ? screen : QGuiApplication::primaryScreen());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    build_chart();
    build_views();
    build_toolbar();
    layout->addWidget(views_);
}

ChartWindow::~ChartWindow() = default;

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
    plot_ = new PlotWidget(whole_ticks, sized(chart_font(QFont::Bold), 18), this);
    plot_->setObjectName(QStringLiteral("plot"));
    QList<QPointF> line;
    line.reserve(points_.size());
    for (qsizetype i = 0; i < points_.size(); ++i)
        line.append(QPointF(double(i), points_[i].value));
    plot_->set_series({{line, line_color}});
    plot_->set_home(home_of(points_));
    names_ = std::make_unique<NameLabels>(names_of(points_));
    values_ = std::make_unique<ValueLabels>(points_);
    plot_->add_layer(names_.get());
    plot_->add_layer(values_.get());
    connect(plot_, &PlotWidget::hovered, this, &ChartWindow::show_point);
}

// "成长" and "明细" are built, and get the history, only when first
// chosen: the press of "成长看得见" pays for the chart alone.
void ChartWindow::build_views()
{
    views_ = new QStackedWidget(this);
    views_->addWidget(plot_);
}

void ChartWindow::build_history_views()
{
    growth_ = new GrowthView(views_);
    details_ = new DetailsView(views_);
    growth_->plot()->set_mode(plot_mode_);
    views_->addWidget(growth_);
    views_->addWidget(details_);
    read_history();
}

void ChartWindow::build_toolbar()
{
    auto* bar = new QToolBar(this);
    toolbar_ = bar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setFont(sized(QFont(), toolbar_pixels));
    layout()->addWidget(bar);

    add_view_tools(bar);
    bar->addSeparator();
    add_zoom_tools(bar);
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
    reach_by_tab(bar);
}

void ChartWindow::add_view_tools(QToolBar* bar)
{
    auto* views = new QActionGroup(this);
    const std::pair<const char*, View> choices[] = {{"得分", View::scores}, {"成长", View::growth}, {"明细", View::details}};
    for (const auto& [words, view] : choices) {
        QAction* choice = bar->addAction(QString::fromUtf8(words), this, [this, page = view] { choose_view(page); });
        choice->setCheckable(true);
        choice->setChecked(view == View::scores);
        views->addAction(choice);
    }
}

// On the plot of the view shown; pan or box zoom for both plots at once.
void ChartWindow::add_zoom_tools(QToolBar* bar)
{
    const auto on_shown = [this](void (PlotWidget::*act)()) {
        return [this, act] {
            if (PlotWidget* plot = shown_plot())
                (plot->*act)();
        };
    };
    const auto in_mode = [this](PlotWidget::Mode mode) {
        return [this, mode] {
            plot_mode_ = mode;
            plot_->set_mode(mode);
            if (growth_)
                growth_->plot()->set_mode(mode);
        };
    };
    zoom_tools_ << bar->addAction(QStringLiteral("复原"), this, on_shown(&PlotWidget::reset));
    auto* modes = new QActionGroup(this);
    QAction* pan = bar->addAction(QStringLiteral("平移"), this, in_mode(PlotWidget::Mode::pan));
    QAction* box = bar->addAction(QStringLiteral("框选缩放"), this, in_mode(PlotWidget::Mode::zoom_box));
    for (QAction* mode : {pan, box}) {
        mode->setCheckable(true);
        modes->addAction(mode);
    }
    pan->setChecked(true);
    zoom_tools_ << pan << box;
    zoom_tools_ << bar->addAction(QStringLiteral("放大"), this, on_shown(&PlotWidget::zoom_in));
    zoom_tools_ << bar->addAction(QStringLiteral("缩小"), this, on_shown(&PlotWidget::zoom_out));
}

void ChartWindow::choose_view(View view)
{
    if (view != View::scores && !growth_)
        build_history_views();
    views_->setCurrentWidget(view == View::scores ? static_cast<QWidget*>(plot_)
                             : view == View::growth ? static_cast<QWidget*>(growth_)
                                                    : static_cast<QWidget*>(details_));
    for (QAction* tool : zoom_tools_)
        tool->setEnabled(view != View::details);
}

// Once for both views. A history that cannot be read is said in each.
void ChartWindow::read_history()
{
    history::History read;
    QString failure;
    try {
        if (history_)
            read = history_();
    } catch (const std::exception& e) {
        failure = QStringLiteral("历史记录读不出来：") + QString::fromUtf8(e.what());
    }
    growth_->show_history(read, failure);
    details_->show_history(read, failure);
}

PlotWidget* ChartWindow::shown_plot() const
{
    if (views_->currentWidget() == plot_)
        return plot_;
    return views_->currentWidget() == growth_ ? growth_->plot() : nullptr;
}

QWidget* ChartWindow::shown_picture() const
{
    if (views_->currentWidget() == growth_)
        return growth_->picture();
    return views_->currentWidget() == details_ ? details_->picture() : plot_;
}

QString ChartWindow::shown_view() const
{
    return views_->currentWidget()->objectName();
}

// A toolbar's buttons take no focus of their own: here Tab goes from the
// chart through every button, in the order they stand.
void ChartWindow::reach_by_tab(QToolBar* bar)
{
    QWidget* previous = plot_;
    for (QAction* action : bar->actions()) {
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        if (!button)
            continue;
        button->setFocusPolicy(Qt::TabFocus);
        setTabOrder(previous, button);
        previous = button;
    }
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
    fit_toolbar();
    if (!own_size_pending_ || isFullScreen() || size() == screen()->size())
        return;
    own_size_pending_ = false;
    if (size() != normal_geometry_.size())
        resize(normal_geometry_.size());
}

// A toolbar too wide for its window hides its last buttons in a menu that
// Tab never reaches: its words shrink until every button fits (a style
// that pads buttons widely, Windows' own, needs it in a window that
// Fusion's buttons fill).
void ChartWindow::fit_toolbar()
{
    for (int pixels = toolbar_pixels; pixels >= smallest_toolbar_pixels; --pixels) {
        if (toolbar_->font().pixelSize() != pixels)
            toolbar_->setFont(sized(QFont(), pixels));
        if (toolbar_->sizeHint().width() <= width())
            return;
    }
}

// Laid out for the window's size first, also before it is painted.
const NameLabels& ChartWindow::names() const
{
    plot_->frame();
    return *names_;
}

const ValueLabels& ChartWindow::values() const
{
    plot_->frame();
    return *values_;
}

QFont ChartWindow::name_font() const { return names().font(); }
int ChartWindow::name_angle() const { return names().angle(); }
QList<QRectF> ChartWindow::name_boxes() const { return names().boxes(); }
QStringList ChartWindow::name_texts() const { return names().texts(); }
int ChartWindow::value_pixel_size() const { return values().pixel_size(); }
QStringList ChartWindow::value_texts() const { return values().texts(); }
QList<QRectF> ChartWindow::value_boxes() const { return values().boxes(); }

void ChartWindow::show_point(int series, qsizetype index)
{
    if (series < 0 || index < 0 || index >= points_.size()) {
        QToolTip::hideText();
        return;
    }
    const QString text = points_[index].name + QStringLiteral("：") + shown_score(points_[index].score);
    QToolTip::showText(QCursor::pos(), QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
                                           QStringLiteral("</p>"),
                       plot_);
}

void ChartWindow::save_picture()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存图片"), QStringLiteral("成长记录.png"),
                                                      QStringLiteral("PNG 图片 (*.png)"));
    if (path.isEmpty())
        return;
    if (!save_picture_to(path))
        QMessageBox::warning(this, QStringLiteral("保存图片"), QStringLiteral("无法保存图片：") + path);
}

bool ChartWindow::save_picture_to(const QString& path)
{
    return shown_picture()->grab().save(path, "PNG");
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
    const QString failure = export_table_(points_, heading_, path);
    if (!failure.isEmpty()) {
        show_notice(export_button_, failure);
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
    if (const PlotWidget* plot = shown_plot(); plot && shown_picture() == plot)
        return print_chart(*plot, *printer);
    return print_widget(*shown_picture(), *printer);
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
