// The growth chart under the offscreen platform, on two screens of the
// sizes a classroom has (1280x800 and a 1024x768 projector): the listing,
// the data the chart gets, its snapshot, the wait, loading the chart module,
// the window's size, the names and scores it writes, the hover read-out and
// printing.
#include "capture.h"
#include "module_loader.h"
#include "listing.h"
#include "name_text.h"
#include "program.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <vector>

using namespace classroom;

namespace {

QList<QWidget*> chart_windows()
{
    QList<QWidget*> charts;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != window && w->isVisible() && w->windowTitle() == QStringLiteral("成长看得见"))
            charts << w;
    return charts;
}

// The chart's plot widget, read through its properties and invokable
// methods (the module's classes are its own).
QWidget* plot_in(QWidget* chart_window)
{
    return chart_window->findChild<QWidget*>(QStringLiteral("plot"));
}

QRectF plot_area(QWidget* chart_window)
{
    return plot_in(chart_window)->property("plot_area").toRectF();
}

QPointF pixel_at(QWidget* chart_window, const QPointF& point)
{
    QPointF at;
    QMetaObject::invokeMethod(plot_in(chart_window), "pixel_at", Q_RETURN_ARG(QPointF, at), Q_ARG(QPointF, point));
    return at;
}

void zoom_box(QWidget* chart_window, const QRectF& box)
{
    QMetaObject::invokeMethod(plot_in(chart_window), "zoom_box", Q_ARG(QRectF, box));
}

void pan_by(QWidget* chart_window, const QPointF& pixels)
{
    QMetaObject::invokeMethod(plot_in(chart_window), "pan_by", Q_ARG(QPointF, pixels));
}

QStringList categories_of(QWidget* chart_window)
{
    return chart_window->property("name_texts").toStringList();
}

QList<QPointF> points_of(QWidget* chart_window)
{
    return plot_in(chart_window)->property("points").value<QList<QPointF>>();
}

double shown_low(QWidget* chart_window)
{
    return plot_in(chart_window)->property("shown_low").toDouble();
}

double shown_high(QWidget* chart_window)
{
    return plot_in(chart_window)->property("shown_high").toDouble();
}

// Moves the mouse to `at` on the plot, through the window as the platform
// would (the widget's own way only moves the cursor).
void move_mouse(QWidget* chart_window, const QPointF& at)
{
    QWidget* plot = plot_in(chart_window);
    QTest::mouseMove(chart_window->windowHandle(), plot->mapTo(chart_window, at.toPoint()));
}

// Moves the mouse onto point `i` of the chart's line.
void hover_over(QWidget* chart_window, qsizetype i)
{
    move_mouse(chart_window, pixel_at(chart_window, points_of(chart_window)[i]));
}

QAction* tool(QWidget* chart_window, const QString& text)
{
    for (QAction* a : chart_window->findChild<QToolBar*>()->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// What the chart writes: the names' font and angle, the scores' size.
QFont name_font(QWidget* chart_window)
{
    return chart_window->property("name_font").value<QFont>();
}

int name_angle(QWidget* chart_window)
{
    return chart_window->property("name_angle").toInt();
}

int value_size(QWidget* chart_window)
{
    return chart_window->property("value_pixel_size").toInt();
}

// The room the chart gives each name, checked against the name itself:
// centred under its point and holding the name's advance (side by side) or
// its ink (upright) in the chart's font.
QList<QRectF> name_boxes(QWidget* chart_window)
{
    const auto boxes = chart_window->property("name_boxes").value<QList<QRectF>>();
    const QFontMetricsF metrics(name_font(chart_window));
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const double x = pixel_at(chart_window, QPointF(double(i), 0)).x();
        const QString name = to_qstring(std::next(chengji.begin(), i)->name);
        const double needed =
            name_angle(chart_window) == 0 ? metrics.horizontalAdvance(name) : metrics.tightBoundingRect(name).height();
        if (std::abs(boxes[i].center().x() - x) > 1 || boxes[i].width() < needed)
            return {};
    }
    return boxes;
}

// The room between neighbouring names: the distance between two points less
// the widest box (upright, every box is as wide as the names' ink).
double spare_room(const QList<QRectF>& boxes)
{
    double widest = 0;
    for (const QRectF& b : boxes)
        widest = std::max(widest, b.width());
    return boxes[1].center().x() - boxes[0].center().x() - widest;
}

// The least room kept between names: half their size side by side, a
// twentieth (half a pixel at least) upright.
double least_spare(int pixel_size, int angle)
{
    return angle == 0 ? 0.5 * pixel_size : std::max(0.5, 0.05 * pixel_size);
}

bool is_dark(QRgb pixel)
{
    return qRed(pixel) < 0x80 && qGreen(pixel) < 0x80 && qBlue(pixel) < 0x80;
}

// What is wrong with the names as painted: a box that holds no dark pixel,
// or a dark pixel among the names' rows inside the plot's width that no box
// (and the pixel of smoothing around it) holds. Empty when nothing is.
QString painted_name_faults(QWidget* chart_window)
{
    QWidget* view = plot_in(chart_window);
    const QImage image = view->grab().toImage();
    if (image.size() != view->size())
        return QStringLiteral("painted at %1x%2").arg(image.width()).arg(image.height());
    QList<QRect> boxes;
    for (const QRectF& box : name_boxes(chart_window))
        boxes << box.toAlignedRect().adjusted(-1, -1, 1, 1);
    if (boxes.isEmpty())
        return QStringLiteral("no name boxes");
    const QRect area = plot_area(chart_window).toAlignedRect();
    const QRect band = QRect(QPoint(area.left(), boxes.first().top()), QPoint(area.right(), boxes.first().bottom()))
                           .intersected(image.rect());
    std::vector<int> dark_in(std::size_t(boxes.size()), 0);
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x) {
            if (!is_dark(image.pixel(x, y)))
                continue;
            const auto in = std::find_if(boxes.begin(), boxes.end(), [&](const QRect& b) { return b.contains(x, y); });
            if (in == boxes.end())
                return QStringLiteral("dark pixel at %1,%2 outside every name's box").arg(x).arg(y);
            ++dark_in[std::size_t(in - boxes.begin())];
        }
    for (std::size_t i = 0; i < dark_in.size(); ++i)
        if (dark_in[i] == 0)
            return QStringLiteral("name %1's box holds no dark pixel").arg(i);
    return {};
}

// A class of `n`: the roster's names, then numbered ones, with scores
// spread over `count` whole numbers from `low` on.
void fill_class(qsizetype n, long low = -5, long count = 23)
{
    chengji = scores::ScoreTable();
    for (qsizetype i = 0; i < n; ++i) {
        scores::Name name = cqmd[std::size_t(i) % cqmd.size()];
        if (i >= qsizetype(cqmd.size()))
            for (char d : std::to_string(std::size_t(i) / cqmd.size()))
                name += char32_t(d);
        chengji.set(name, long(i * 37 % count) + low);
    }
}

// The scores written at the points: for each shown point its text (empty
// when left to the read-out) and its box.
QStringList value_texts(QWidget* chart_window)
{
    return chart_window->property("value_texts").toStringList();
}

QList<QRectF> value_boxes(QWidget* chart_window)
{
    return chart_window->property("value_boxes").value<QList<QRectF>>();
}

// What is wrong with the scores written: a box outside the plot, two boxes
// overlapping, a text other than the point's score. Empty when nothing is.
QString value_faults(QWidget* chart_window, const QStringList& listed)
{
    const QStringList texts = value_texts(chart_window);
    const QList<QRectF> boxes = value_boxes(chart_window);
    const QRectF area = plot_area(chart_window);
    if (texts.size() != boxes.size() || texts.size() != listed.size())
        return QStringLiteral("%1 texts, %2 boxes, %3 points").arg(texts.size()).arg(boxes.size()).arg(listed.size());
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        if (boxes[i].isEmpty())
            continue;
        if (texts[i] != listed[i])
            return QStringLiteral("point %1 reads %2").arg(i).arg(texts[i]);
        if (!area.contains(boxes[i]))
            return QStringLiteral("point %1 leaves the plot").arg(i);
        for (qsizetype j = 0; j < i; ++j)
            if (boxes[j].intersects(boxes[i]))
                return QStringLiteral("points %1 and %2 overlap").arg(j).arg(i);
    }
    return {};
}

// The first point whose centre stands in the plot.
qsizetype first_shown(QWidget* chart_window)
{
    const double x0 = pixel_at(chart_window, QPointF(0, 0)).x();
    const double slot = pixel_at(chart_window, QPointF(1, 0)).x() - x0;
    return std::max<qsizetype>(0, qsizetype(std::ceil((plot_area(chart_window).left() - x0) / slot - 1e-6)));
}

qsizetype written(QWidget* chart_window)
{
    const QStringList texts = value_texts(chart_window);
    return texts.size() - texts.count(QString());
}

QStringList listed_scores()
{
    QStringList listed;
    for (const auto& e : chengji)
        listed << QString::fromStdString(scores::decimal_form(e.score));
    return listed;
}

QStringList tick_texts(QWidget* chart_window)
{
    return plot_in(chart_window)->property("tick_texts").toStringList();
}

// What is wrong with the marks of the score axis: a label that is not a
// whole number, one away from its place, a step other than 1, 2 or 5 times
// a power of ten, a mark outside the range. Empty when nothing is.
QString tick_faults(QWidget* chart_window)
{
    const QStringList labels = tick_texts(chart_window);
    const auto values = plot_in(chart_window)->property("tick_values").value<QList<double>>();
    const double low = shown_low(chart_window), high = shown_high(chart_window);
    if (labels.size() < 2)
        return QStringLiteral("%1 marks").arg(labels.size());
    static const QRegularExpression whole(QStringLiteral("^-?[1-9][0-9]*$|^0$"));
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const double at = values[i];
        // Exact while a double holds every whole number; beyond, to its precision.
        if (!whole.match(labels[i]).hasMatch() || std::abs(labels[i].toDouble() - at) > std::abs(at) * 1e-15)
            return QStringLiteral("mark %1 at %2").arg(labels[i]).arg(at, 0, 'g', 17);
        if (at < low || at > high)
            return QStringLiteral("mark %1 outside %2..%3").arg(labels[i]).arg(low).arg(high);
    }
    const double step = labels[1].toDouble() - labels[0].toDouble();
    const double leading = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const bool nice = std::abs(leading - 1) < 1e-9 || std::abs(leading - 2) < 1e-9 || std::abs(leading - 5) < 1e-9;
    if (step < 1 || !nice)
        return QStringLiteral("step %1").arg(step, 0, 'g', 17);
    return {};
}

QScreen* screen_sized(const QSize& size)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry().size() == size)
            return s;
    return nullptr;
}

// False when there is no screen of that size (one Wayland output).
bool put_main_window_on(const QSize& size)
{
    QScreen* screen = screen_sized(size);
    if (!screen)
        return false;
    window->setScreen(screen);
    window->move(screen->geometry().topLeft() + QPoint(20, 20));
    return true;
}

// Notes the window system's own report that a window is in full screen, or
// out of it: the answer to a request for either. The offscreen platform
// answers at once; a Wayland compositor later, with the size, which Qt
// applies right after the state.
class StateAnswers : public QObject {
public:
    StateAnswers(QWindow* w, bool full_screen) : full_screen_(full_screen) { w->installEventFilter(this); }
    bool came = false;

protected:
    // The widget hears of it only when its own state differs; its window
    // always does.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && event->spontaneous())
            came = came || bool(static_cast<QWindow*>(watched)->windowStates() & Qt::WindowFullScreen) == full_screen_;
        return false;
    }

private:
    const bool full_screen_;
};

// An X server without a window manager (tests/under_xvfb.sh) never answers
// a change to full screen: the cases that wait for that answer skip there.
bool full_screen_is_answered()
{
    return qEnvironmentVariableIsEmpty("CHENGZHANG_NO_WINDOW_MANAGER");
}

// Goes full screen or back through `toggle`, waits for the window system's
// answer and has everything after it handled (the size it brings, the
// window's own size taken back). The geometry then, none without an answer.
QRect geometry_once_answered(QWidget* w, bool full_screen, const std::function<void()>& toggle)
{
    StateAnswers answer(w->windowHandle(), full_screen);
    toggle();
    if (!QTest::qWaitFor([&] { return answer.came; }, window_wait_ms))
        return {};
    QCoreApplication::processEvents();
    return w->geometry();
}

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Presses "成长看得见"; once its chart window is up, runs `inspect` on it
// and closes it, unless `inspect` returns false (then `inspect` has seen to
// its closing). Nothing else closes it: `inspect` may take long on a busy
// machine, and the window must stay while it looks. Tells whether a chart
// window opened.
bool press_chart(const std::function<bool(QWidget*)>& inspect)
{
    const QList<QWidget*> before = chart_windows();
    bool opened = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll, &before, &opened, inspect] {
        for (QWidget* w : chart_windows()) {
            if (before.contains(w))
                continue;
            poll.stop();
            opened = true;
            const QPointer<QWidget> chart = w;
            if (inspect(chart) && chart)
                chart->close();
            return;
        }
    });
    poll.start(10);
    QTest::mouseClick(anniu4, Qt::LeftButton);
    return opened;
}

// The listing lines among what was captured (the test log shares stdout).
QString listings_in(const QString& output)
{
    QString lines;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1Char('[')))
            lines += line + QLatin1Char('\n');
    return lines;
}

} // namespace

class ChartTest : public QObject, protected WindowFixture {
    Q_OBJECT

    // A window's place and size where it places itself; on Wayland, where
    // the compositor places windows and never tells where, its size alone.
    static QRect placement(const QRect& geometry)
    {
        return windows_place_themselves() ? geometry : QRect(QPoint(), geometry.size());
    }

private slots:
    void init()
    {
        chart_module = default_module_path(Module::chart);
        QVERIFY(open_fresh_window());
    }

    void cleanup() { close_window(); }

    // Runs first: a failed load, then the retry that succeeds.
    void load_failure_then_retry()
    {
        chart_module = QStringLiteral("missing/libnone.so");
        OutputCapture errors(STDERR_FILENO);
        OutputCapture out(STDOUT_FILENO);
        bool opened = false;
        press_chart([&](QWidget*) { return opened = true; });
        const QString listing = listings_in(out.text());
        const QString report = errors.text();
        QVERIFY(!opened);
        QCOMPARE(listing, QString::fromStdString(scores::chart_listing(chengji)));
        QVERIFY2(report.startsWith(QStringLiteral("zongcj: cannot load the chart module ")), qPrintable(report));
        QCOMPARE(report.count('\n'), 1);

        chart_module = default_module_path(Module::chart);
        press_chart([&](QWidget*) { return opened = true; });
        QVERIFY(opened);
    }

    // A listing that standard output does not take stops the action before
    // the chart module is asked for anything.
    void stops_when_the_listing_fails()
    {
        const int saved = ::dup(STDOUT_FILENO);
        const int full = ::open("/dev/full", O_WRONLY);
        QVERIFY(full >= 0);
        ::dup2(full, STDOUT_FILENO);
        ::close(full);
        OutputCapture errors(STDERR_FILENO);
        bool opened = false;
        press_chart([&](QWidget*) { return opened = true; });
        const QString report = errors.text();
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        QVERIFY(!opened);
        QCOMPARE(report, QStringLiteral("zongcj: cannot write the listing to standard output: No space left on device\n"));
    }

    void writes_the_listing_at_every_press()
    {
        record(QStringLiteral("q"), QStringLiteral("-3"));
        OutputCapture out(STDOUT_FILENO);
        QVERIFY(press_chart([](QWidget*) { return true; }));
        QVERIFY(press_chart([](QWidget*) { return true; }));
        const QString line = QString::fromStdString(scores::chart_listing(chengji));
        QCOMPARE(listings_in(out.text()), line + line);
        QVERIFY(line.contains(QStringLiteral(", 'q'] [")));
        QVERIFY(line.endsWith(QStringLiteral("] [") + QStringLiteral("0, ").repeated(42) + QStringLiteral("-3]\n")));
    }

    void hands_names_and_scores_to_the_chart()
    {
        chengji = scores::ScoreTable();
        const QStringList names = {QStringLiteral(" 张三"), QStringLiteral("张三"), QStringLiteral("<b>x</b>"),
                                   QStringLiteral("a&b  c"), QString(), QStringLiteral("12")};
        const QList<int> scores = {5, -7, 0, 100, -1, 3};
        for (qsizetype i = 0; i < names.size(); ++i)
            chengji.set(to_name(names[i]), scores[i]);
        QVERIFY(press_chart([&](QWidget* chart) {
            [&] { QCOMPARE(categories_of(chart), names); }();
            const auto points = points_of(chart);
            [&] { QCOMPARE(points.size(), 6); }();
            for (qsizetype i = 0; i < points.size(); ++i) {
                [&] { QCOMPARE(points[i], QPointF(double(i), double(scores[i]))); }();
            }
            [&] { QVERIFY(shown_low(chart) < -7 && shown_high(chart) > 100); }();
            return true;
        }));
    }

    void widens_a_flat_range_and_bounds_huge_scores()
    {
        QVERIFY(press_chart([](QWidget* chart) {
            [&] { QVERIFY(shown_low(chart) < 0 && shown_high(chart) > 0); }();
            return true;
        }));
        mpz_class huge;
        mpz_ui_pow_ui(huge.get_mpz_t(), 10, 5000);
        chengji = scores::ScoreTable();
        chengji.set(U"big", huge);
        chengji.set(U"small", -huge);
        chengji.set(U"one", 1);
        QVERIFY(press_chart([](QWidget* chart) {
            const auto points = points_of(chart);
            [&] { QVERIFY(std::isfinite(points[0].y()) && points[0].y() > 1e299); }();
            [&] { QVERIFY(std::isfinite(points[1].y()) && points[1].y() < -1e299); }();
            [&] { QVERIFY(std::isfinite(shown_low(chart)) && std::isfinite(shown_high(chart))); }();
            return true;
        }));
    }

    void opens_an_empty_chart_for_an_empty_table()
    {
        chengji = scores::ScoreTable();
        QVERIFY(press_chart([&](QWidget* chart) {
            [&] { QVERIFY(categories_of(chart).isEmpty()); }();
            [&] { QVERIFY(points_of(chart).isEmpty()); }();
            return true;
        }));
    }

    // Recording while the chart is open works, and does not change it.
    void is_a_snapshot()
    {
        const QString first = to_qstring(cqmd.front());
        QVERIFY(press_chart([&](QWidget* chart) {
            record(first, QStringLiteral("9"));
            [&] { QCOMPARE(label4->text(), first + "9"); }();
            [&] { QCOMPARE(points_of(chart).first().y(), 0.0); }();
            QTest::mouseClick(anniu1, Qt::LeftButton);
            [&] { QVERIFY(!star.value().isEmpty()); }();
            return true;
        }));
        QCOMPARE(*chengji.find(cqmd.front()), 9);
        QVERIFY(press_chart([](QWidget* chart) {
            [&] { QCOMPARE(points_of(chart).first().y(), 9.0); }();
            return true;
        }));
    }

    // A second press while a chart is open opens a second chart; the first
    // press returns once both are closed.
    void second_press_opens_another_chart()
    {
        int seen = 0;
        QVERIFY(press_chart([&](QWidget*) {
            press_chart([&](QWidget*) {
                [&] { QCOMPARE(chart_windows().size(), 2); }();
                ++seen;
                return true;
            });
            ++seen;
            return true;
        }));
        QCOMPARE(seen, 2);
        QVERIFY(chart_windows().isEmpty());
    }

    // Closing the main window while a chart waits ends the wait and closes
    // the chart; nothing of the main window is used after that.
    void main_window_closed_while_the_chart_is_open()
    {
        QPointer<QWidget> main = window;
        QObject::connect(window, &QObject::destroyed, [] { QApplication::closeAllWindows(); });
        QVERIFY(press_chart([&](QWidget*) {
            window->close();
            return false;
        }));
        QTRY_VERIFY_WITH_TIMEOUT(main.isNull(), window_wait_ms);
        window = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(chart_windows().isEmpty(), window_wait_ms);
    }

    void sizes_itself_from_the_main_windows_screen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("1280x800") << QSize(1280, 800) << QRect(64, 40, 1152, 720);
        QTest::newRow("1024x768") << QSize(1024, 768) << QRect(1280 + 51, 39, 922, 691);
    }

    // About 90% of the main window's screen, centred where a window places
    // itself; 全屏 takes the whole screen and gives the window its size back.
    void sizes_itself_from_the_main_windows_screen()
    {
        if (!full_screen_is_answered())
            QSKIP("no window manager answers full screen here");
        QFETCH(QSize, screen);
        QFETCH(QRect, expected);
        QScreen* on = screen_sized(screen);
        if (!put_main_window_on(screen))
            QSKIP("no screen of this size");
        QVERIFY(press_chart([&](QWidget* chart) {
            [&] { QCOMPARE(chart->screen(), on); }();
            [&] { QCOMPARE(placement(chart->geometry()), placement(expected)); }();
            QAction* full = tool(chart, QStringLiteral("全屏"));
            const auto toggle = [full] { full->trigger(); };
            [&] { QCOMPARE(geometry_once_answered(chart, true, toggle), on->geometry()); }();
            [&] { QCOMPARE(placement(geometry_once_answered(chart, false, toggle)), placement(expected)); }();
            return true;
        }));
    }

    void leaves_full_screen_at_its_own_size_data()
    {
        QTest::addColumn<QString>("enter");
        QTest::addColumn<QString>("leave");
        QTest::newRow("全屏") << QStringLiteral("全屏") << QStringLiteral("全屏");
        QTest::newRow("F11") << QStringLiteral("F11") << QStringLiteral("F11");
        QTest::newRow("Esc") << QStringLiteral("全屏") << QStringLiteral("Esc");
    }

    // Also where the window's own state forgets full screen once the window
    // has taken the screen's size (no window manager keeps it there).
    void leaves_full_screen_at_its_own_size()
    {
        if (!full_screen_is_answered())
            QSKIP("no window manager answers full screen here");
        QFETCH(QString, enter);
        QFETCH(QString, leave);
        if (!windows_can_be_activated() && (enter != QStringLiteral("全屏") || leave != QStringLiteral("全屏")))
            QSKIP("keys reach only the active window, and a compositor without a seat makes none active");
        if (!put_main_window_on(QSize(1280, 800)))
            QSKIP("no screen of this size");
        QVERIFY(press_chart([&](QWidget* chart) {
            const QRect before = chart->geometry();
            QAction* full = tool(chart, QStringLiteral("全屏"));
            [&] { QVERIFY(activate(chart)); }();
            const auto use = [&](const QString& how) {
                if (how == QStringLiteral("全屏"))
                    full->trigger();
                else
                    QTest::keyClick(chart, how == QStringLiteral("F11") ? Qt::Key_F11 : Qt::Key_Escape);
            };
            [&] { QCOMPARE(geometry_once_answered(chart, true, [&] { use(enter); }), chart->screen()->geometry()); }();
            [&] { QVERIFY(full->isChecked()); }();
            [&] { QCOMPARE(placement(geometry_once_answered(chart, false, [&] { use(leave); })), placement(before)); }();
            [&] { QVERIFY(!full->isChecked()); }();
            [&] { QVERIFY(!chart->isFullScreen()); }();
            return true;
        }));
    }

    // Full screen and back again and again: each time the window comes back
    // at its own size, never smaller by its title bar and frame.
    void keeps_its_size_through_full_screen_again_and_again()
    {
        if (!full_screen_is_answered())
            QSKIP("no window manager answers full screen here");
        if (!put_main_window_on(QSize(1280, 800)))
            QSKIP("no screen of this size");
        QVERIFY(press_chart([&](QWidget* chart) {
            const QRect before = chart->geometry();
            QAction* full = tool(chart, QStringLiteral("全屏"));
            const auto toggle = [full] { full->trigger(); };
            for (int round = 1; round <= 5 && !QTest::currentTestFailed(); ++round) {
                [&] { QCOMPARE(geometry_once_answered(chart, true, toggle), chart->screen()->geometry()); }();
                [&] { QCOMPARE(placement(geometry_once_answered(chart, false, toggle)), placement(before)); }();
            }
            return true;
        }));
    }

    void toolbar_in_chinese()
    {
        QVERIFY(press_chart([](QWidget* chart) {
            QStringList texts;
            for (QAction* a : chart->findChild<QToolBar*>()->actions())
                if (!a->isSeparator())
                    texts << a->text();
            [&] {
                QCOMPARE(texts, QStringList({"得分", "成长", "明细", "复原", "平移", "框选缩放", "放大", "缩小", "保存图片…",
                                             "导出表格…", "全屏", "打印…"}));
            }();
            return true;
        }));
    }

    void fits_names_and_scores_to_the_room_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("names");
        QTest::addColumn<int>("least_name");    // the smallest name size allowed
        QTest::addColumn<bool>("side_by_side");
        QTest::addColumn<bool>("all_scores");   // whether every score is written
        QTest::newRow("6 on 1280") << QSize(1280, 800) << 6 << 20 << true << true;
        QTest::newRow("6 on 1024") << QSize(1024, 768) << 6 << 20 << true << true;
        QTest::newRow("42 on 1280") << QSize(1280, 800) << 42 << 16 << false << true;
        QTest::newRow("42 on 1024") << QSize(1024, 768) << 42 << 12 << false << true;
        QTest::newRow("200 on 1280") << QSize(1280, 800) << 200 << 1 << false << true;
        QTest::newRow("200 on 1024") << QSize(1024, 768) << 200 << 1 << false << true;
    }

    void fits_names_and_scores_to_the_room()
    {
        QFETCH(QSize, screen);
        QFETCH(int, names);
        QFETCH(int, least_name);
        QFETCH(bool, side_by_side);
        QFETCH(bool, all_scores);
        if (!put_main_window_on(screen))
            QSKIP("no screen of this size");
        fill_class(names);
        const QStringList listed = listed_scores();
        QVERIFY(press_chart([&](QWidget* chart) {
            const int size = name_font(chart).pixelSize();
            [&] { QVERIFY2(size >= least_name, qPrintable(QString::number(size))); }();
            [&] { QCOMPARE(name_angle(chart), side_by_side ? 0 : -90); }();
            // Beyond what fits at 12 px the names shrink with their room.
            [&] { QVERIFY(names < 200 || size < 12); }();
            [&] { QVERIFY2(value_size(chart) >= 16, qPrintable(QString::number(value_size(chart)))); }();
            [&] { QVERIFY2(value_faults(chart, listed).isEmpty(), qPrintable(value_faults(chart, listed))); }();
            [&] { QVERIFY2((value_texts(chart) == listed) == all_scores, qPrintable(QString::number(written(chart)))); }();
            return true;
        }));
    }

    void writes_the_scores_that_have_room_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("names");
        QTest::addColumn<QString>("tool");      // pressed before looking
        QTest::addColumn<int>("least");         // the fewest scores written
        QTest::newRow("42 on 1280") << QSize(1280, 800) << 42 << QString() << 41;
        QTest::newRow("42 on 1024") << QSize(1024, 768) << 42 << QString() << 38;
        QTest::newRow("60 on 1280") << QSize(1280, 800) << 60 << QString() << 48;
        QTest::newRow("42 zoomed in") << QSize(1280, 800) << 42 << QStringLiteral("放大") << 10;
        QTest::newRow("42 zoomed out") << QSize(1280, 800) << 42 << QStringLiteral("缩小") << 15;
        QTest::newRow("200 on 1280") << QSize(1280, 800) << 200 << QString() << 10;
    }

    // Scores of three characters among them ("-10") cost no other score its
    // place: each is written where it has room, at 16 px or more, inside the
    // plot and clear of every other, also after zooming.
    void writes_the_scores_that_have_room()
    {
        QFETCH(QSize, screen);
        QFETCH(int, names);
        QFETCH(QString, tool);
        QFETCH(int, least);
        if (!put_main_window_on(screen))
            QSKIP("no screen of this size");
        fill_class(names, -10, 60);
        QVERIFY(press_chart([&](QWidget* chart) {
            if (!tool.isEmpty())
                ::tool(chart, tool)->trigger();
            const QStringList shown = listed_scores().mid(first_shown(chart), value_texts(chart).size());
            [&] { QVERIFY2(value_size(chart) >= 16, qPrintable(QString::number(value_size(chart)))); }();
            [&] { QVERIFY2(written(chart) >= least, qPrintable(QString::number(written(chart)))); }();
            [&] { QVERIFY2(value_faults(chart, shown).isEmpty(), qPrintable(value_faults(chart, shown))); }();
            return true;
        }));
    }

    void marks_the_score_axis_at_whole_numbers_data()
    {
        QTest::addColumn<QString>("unit");      // what one step of the scores counts
        QTest::addColumn<long>("count");        // how many different scores
        QTest::addColumn<QStringList>("tools"); // pressed before looking
        QTest::addColumn<QRectF>("box");        // zoomed into, in plot fractions
        const QStringList none;
        const QRectF whole;
        QTest::newRow("as opened") << QStringLiteral("1") << 60L << none << whole;
        QTest::newRow("flat") << QStringLiteral("1") << 1L << none << whole;
        QTest::newRow("zoomed in") << QStringLiteral("1") << 60L << QStringList{"放大"} << whole;
        QTest::newRow("zoomed in twice") << QStringLiteral("1") << 60L << QStringList{"放大", "放大"} << whole;
        QTest::newRow("zoomed out") << QStringLiteral("1") << 60L << QStringList{"缩小"} << whole;
        QTest::newRow("box") << QStringLiteral("1") << 60L << none << QRectF(0.13, 0.21, 0.37, 0.29);
        QTest::newRow("small box") << QStringLiteral("1") << 60L << none << QRectF(0.4, 0.4, 0.1, 0.03);
        QTest::newRow("reset") << QStringLiteral("1") << 60L << QStringList{"放大", "复原"} << whole;
        QTest::newRow("30 digits") << QStringLiteral("1") + QString(28, '0') << 16L << none << whole;
        QTest::newRow("30 digits zoomed") << QStringLiteral("1") + QString(28, '0') << 16L << QStringList{"放大"}
                                          << QRectF(0.3, 0.3, 0.3, 0.3);
    }

    // Scores are whole numbers: so are the marks, at steps of 1, 2 or 5
    // times a power of ten, written digit for digit, whatever the zoom.
    void marks_the_score_axis_at_whole_numbers()
    {
        QFETCH(QString, unit);
        QFETCH(long, count);
        QFETCH(QStringList, tools);
        QFETCH(QRectF, box);
        if (!put_main_window_on(QSize(1280, 800)))
            QSKIP("no screen of this size");
        chengji = scores::ScoreTable();
        for (long i = 0; i < 42; ++i)
            chengji.set(to_name(QStringLiteral("生%1").arg(i)), (i * 37 % count - 10 * (count > 1)) * mpz_class(unit.toStdString()));
        QVERIFY(press_chart([&](QWidget* chart) {
            for (const QString& t : tools)
                tool(chart, t)->trigger();
            const QRectF area = plot_area(chart);
            if (box.isValid())
                zoom_box(chart, QRectF(area.left() + box.left() * area.width(), area.top() + box.top() * area.height(),
                                               box.width() * area.width(), box.height() * area.height()));
            const QString faults = tick_faults(chart);
            [&] { QVERIFY2(faults.isEmpty(), qPrintable(faults + " in " + tick_texts(chart).join(' '))); }();
            if (unit.size() > 20)
                [&] { QVERIFY(std::ranges::max(tick_texts(chart), {}, &QString::size).size() >= 29); }();
            pan_by(chart, QPointF(0, -23));
            const QString panned = tick_faults(chart);
            [&] { QVERIFY2(panned.isEmpty(), qPrintable(panned + " in " + tick_texts(chart).join(' '))); }();
            return true;
        }));
    }

    // Up to 80 names on the 1280-px screen: at least 12 px, none touching
    // the next, each centred under its point.
    void names_never_overlap_up_to_80()
    {
        if (!put_main_window_on(QSize(1280, 800)))
            QSKIP("no screen of this size");
        for (int n = 1; n <= 80; ++n) {
            fill_class(n);
            QVERIFY(press_chart([&](QWidget* chart) {
                [&] { QVERIFY2(name_font(chart).pixelSize() >= 12, qPrintable(QString::number(n))); }();
                const QList<QRectF> boxes = name_boxes(chart);
                [&] { QCOMPARE(boxes.size(), n); }();
                for (qsizetype i = 1; i < boxes.size(); ++i)
                    [&] { QVERIFY2(boxes[i - 1].right() < boxes[i].left(), qPrintable(QString::number(n))); }();
                return true;
            }));
        }
    }

    void keeps_names_apart_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("names");
        for (int n : {2, 6, 10, 14, 18, 22, 26, 30, 36, 42, 50, 60, 70, 80, 90, 100, 110, 120, 140, 160, 180})
            QTest::addRow("%d on 1280", n) << QSize(1280, 800) << n;
        for (int n : {8, 16, 24, 42, 64, 96, 128})
            QTest::addRow("%d on 1024", n) << QSize(1024, 768) << n;
    }

    // Side by side, the widest name leaves half its size to the next;
    // upright, there is air between the names' ink, up to the class that
    // only the smallest marks fit (200 on the 1280-px screen).
    void keeps_names_apart()
    {
        QFETCH(QSize, screen);
        QFETCH(int, names);
        if (!put_main_window_on(screen))
            QSKIP("no screen of this size");
        fill_class(names);
        QVERIFY(press_chart([&](QWidget* chart) {
            const QList<QRectF> boxes = name_boxes(chart);
            [&] { QCOMPARE(boxes.size(), names); }();
            if (boxes.size() != names)
                return true;
            const int size = name_font(chart).pixelSize();
            const double spare = spare_room(boxes), least = least_spare(size, name_angle(chart));
            const QString found = QStringLiteral("%1 px at %2°: %3 px between names, %4 at least")
                                      .arg(size).arg(name_angle(chart)).arg(spare).arg(least);
            [&] { QVERIFY2(spare >= least - 1e-9, qPrintable(found)); }();
            return true;
        }));
    }

    void writes_few_scores_at_the_largest_size_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("names");
        QTest::newRow("1 on 1280") << QSize(1280, 800) << 1;
        QTest::newRow("3 on 1280") << QSize(1280, 800) << 3;
        QTest::newRow("6 on 1280") << QSize(1280, 800) << 6;
        QTest::newRow("6 on 1024") << QSize(1024, 768) << 6;
        QTest::newRow("12 on 1024") << QSize(1024, 768) << 12;
    }

    // A few names leave every score room at the largest size, 28 px.
    void writes_few_scores_at_the_largest_size()
    {
        QFETCH(QSize, screen);
        QFETCH(int, names);
        if (!put_main_window_on(screen))
            QSKIP("no screen of this size");
        fill_class(names);
        const QStringList listed = listed_scores();
        QVERIFY(press_chart([&](QWidget* chart) {
            [&] { QCOMPARE(value_size(chart), 28); }();
            [&] { QCOMPARE(value_texts(chart), listed); }();
            [&] { QVERIFY2(value_faults(chart, listed).isEmpty(), qPrintable(value_faults(chart, listed))); }();
            return true;
        }));
    }

    void paints_each_name_in_its_box_data()
    {
        QTest::addColumn<int>("names");
        QTest::newRow("6, side by side") << 6;
        QTest::newRow("42, upright") << 42;
        QTest::newRow("120, upright and close") << 120;
    }

    // The picture itself: each name's dark text stands in its box, and no
    // name is painted elsewhere below the plot.
    void paints_each_name_in_its_box()
    {
        QFETCH(int, names);
        if (!put_main_window_on(QSize(1280, 800)))
            QSKIP("no screen of this size");
        fill_class(names);
        QVERIFY(press_chart([&](QWidget* chart) {
            [&] { QCOMPARE(name_angle(chart), names > 6 ? -90 : 0); }();
            const QString faults = painted_name_faults(chart);
            [&] { QVERIFY2(faults.isEmpty(), qPrintable(faults)); }();
            return true;
        }));
    }

    // An upright name longer than the room below the axis keeps its start
    // and ends in "…" at the axis; the others are written whole.
    void a_long_upright_name_keeps_its_start()
    {
        if (!put_main_window_on(QSize(1280, 800)))
            QSKIP("no screen of this size");
        fill_class(42);
        const QString long_name = QStringLiteral("开头") + QString(77, u'长') + QStringLiteral("结束");
        chengji.set(to_name(long_name), 3);
        QVERIFY(press_chart([&](QWidget* chart) {
            const QStringList texts = chart->property("name_texts").toStringList();
            [&] {
                QCOMPARE(name_angle(chart), -90);
                QCOMPARE(texts.size(), qsizetype(chengji.size()));
                QVERIFY2(texts.last().startsWith(QStringLiteral("开头长")) && texts.last().endsWith(u'…') &&
                             texts.last().size() < long_name.size(),
                         qPrintable(texts.last()));
                QCOMPARE(texts.first(), to_qstring(cqmd.front()));
                const QString faults = painted_name_faults(chart);
                QVERIFY2(faults.isEmpty(), qPrintable(faults));
            }();
            return true;
        }));
    }

    void writes_scores_in_their_decimal_form_data()
    {
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("written");
        QTest::newRow("2^70") << QStringLiteral("1180591620717411303424") << QStringLiteral("1180591620717411303424");
        QTest::newRow("-10^50") << QStringLiteral("-1") + QString(50, QLatin1Char('0'))
                                << QStringLiteral("-1") + QString(38, QLatin1Char('0')) + QStringLiteral("…（共 51 位）");
    }

    // A score a double cannot hold is written digit for digit, a very long
    // one shortened as on hover.
    void writes_scores_in_their_decimal_form()
    {
        QFETCH(QString, score);
        QFETCH(QString, written);
        chengji = scores::ScoreTable();
        chengji.set(U"甲", mpz_class(score.toStdString()));
        QVERIFY(press_chart([&](QWidget* chart) {
            [&] { QCOMPARE(chart->property("value_texts").toStringList(), QStringList({written})); }();
            return true;
        }));
    }

    // The read-out escapes the name's markup and shortens a long score.
    void hover_read_out()
    {
        mpz_class long_one;
        mpz_ui_pow_ui(long_one.get_mpz_t(), 10, 50);
        chengji = scores::ScoreTable();
        chengji.set(U"<b>x</b> &", long_one);
        chengji.set(U"乙", -12);
        QVERIFY(press_chart([](QWidget* chart) {
            hover_over(chart, 0);
            const QString first = QStringLiteral("<p style='white-space:pre'>&lt;b&gt;x&lt;/b&gt; &amp;：1") +
                                  QString(39, QLatin1Char('0')) + QStringLiteral("…（共 51 位）</p>");
            [&] { QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), first, window_wait_ms); }();
            hover_over(chart, 1);
            [&] { QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), QStringLiteral("<p style='white-space:pre'>乙：-12</p>"), window_wait_ms); }();
            move_mouse(chart, plot_area(chart).center() + QPointF(0, 3));
            [&] { QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), window_wait_ms); }();
            return true;
        }));
    }

    // Two names that differ but are the same text: two surrogate code
    // points, and the character they pair into.
    void look_alike_names_keep_their_own_places()
    {
        const std::u32string pair = {char32_t(0xD83D), char32_t(0xDE00)};
        chengji = scores::ScoreTable();
        chengji.set(pair, 1);
        chengji.set(U"\U0001F600", 2);
        chengji.set(U"z", 3);
        QCOMPARE(to_qstring(pair), to_qstring(U"\U0001F600"));
        QVERIFY(press_chart([](QWidget* chart) {
            const QStringList shown = {QStringLiteral("\U0001F600"), QStringLiteral("\U0001F600"), QStringLiteral("z")};
            [&] { QCOMPARE(categories_of(chart), shown); }();
            const QRectF area = plot_area(chart);
            const auto points = points_of(chart);
            for (qsizetype i = 0; i < points.size(); ++i) {
                [&] { QCOMPARE(points[i], QPointF(double(i), double(i + 1))); }();
                const QPointF at = pixel_at(chart, points[i]);
                [&] { QVERIFY(area.contains(at)); }();
                [&] { QVERIFY(std::abs(at.x() - area.left() - area.width() * (double(i) + 0.5) / 3) < 1); }();
            }
            hover_over(chart, 2);
            [&] { QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), QStringLiteral("<p style='white-space:pre'>z：3</p>"), window_wait_ms); }();
            return true;
        }));
    }

    // Printed through QPrinter to a PDF file, as the dialog's print to file
    // does: one A4 page, landscape, with the chart's names and the date.
    void prints_one_landscape_page()
    {
        fill_class(6);
        const QString pdf = folder.filePath(QStringLiteral("chart.pdf"));
        QVERIFY(press_chart([&](QWidget* chart) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            bool printed = false;
            QMetaObject::invokeMethod(chart, "prepare_printer", Q_ARG(QPrinter*, &printer));
            // The print dialog's print to file is named after it.
            [&] { QCOMPARE(printer.docName(), QStringLiteral("成长记录")); }();
            QMetaObject::invokeMethod(chart, "print_to", Q_RETURN_ARG(bool, printed), Q_ARG(QPrinter*, &printer));
            [&] { QVERIFY(printed); }();
            return true;
        }));
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts \\(A4\\)"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page rot:\\s+0\\n"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+成长记录\\n"))), qPrintable(info));
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        const QDate today = QDate::currentDate();
        QVERIFY2(text.contains(QStringLiteral("打印日期：%1年%2月%3日").arg(today.year()).arg(today.month()).arg(today.day())),
                 qPrintable(text));
        QVERIFY2(text.contains(to_qstring(cqmd[5])), qPrintable(text));
    }
};

// Two screens side by side: 1280x800 and a 1024x768 projector.
int main(int argc, char** argv)
{
    QTemporaryFile screens;
    if (!screens.open())
        return 1;
    screens.write(R"({"screens": [
        {"name": "wide", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96},
        {"name": "projector", "x": 1280, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96}]})");
    screens.flush();
    // Under a Weston or an Xvfb of its own (tests/under_weston.sh,
    // tests/under_xvfb.sh) its one output.
    if (qgetenv("QT_QPA_PLATFORM") != "wayland" && qgetenv("QT_QPA_PLATFORM") != "xcb")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    ChartTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "chart_test.moc"
