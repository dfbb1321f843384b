// The growth chart under the offscreen platform: the listing, the data the
// chart gets, its snapshot, the wait, and loading the chart module. Every
// wait for a chart window is ended by a timer.
#include "capture.h"
#include "chart_loader.h"
#include "listing.h"
#include "name_text.h"
#include "program.h"
#include "window_fixture.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QChartView>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <cmath>
#include <fcntl.h>
#include <functional>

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

QChart* chart_in(QWidget* chart_window)
{
    return chart_window->findChild<QChartView*>()->chart();
}

QStringList categories_of(QWidget* chart_window)
{
    return qobject_cast<QBarCategoryAxis*>(chart_in(chart_window)->axes(Qt::Horizontal).first())->categories();
}

QList<QPointF> points_of(QWidget* chart_window)
{
    return qobject_cast<QLineSeries*>(chart_in(chart_window)->series().first())->points();
}

QValueAxis* values_of(QWidget* chart_window)
{
    return qobject_cast<QValueAxis*>(chart_in(chart_window)->axes(Qt::Vertical).first());
}

// Presses "成长看得见"; once its chart window is up, runs `inspect` on it
// and closes it, unless `inspect` returns false. Whatever happens, a last
// timer closes every chart window, so that the press returns.
void press_chart(const std::function<bool(QWidget*)>& inspect)
{
    const QList<QWidget*> before = chart_windows();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll, &before, inspect] {
        for (QWidget* w : chart_windows()) {
            if (before.contains(w))
                continue;
            poll.stop();
            const QPointer<QWidget> chart = w;
            if (inspect(chart) && chart)
                chart->close();
            return;
        }
    });
    poll.start(10);
    QTimer last_resort;
    last_resort.setSingleShot(true);
    QObject::connect(&last_resort, &QTimer::timeout, [] {
        for (QWidget* w : chart_windows())
            w->close();
    });
    last_resort.start(10000);
    QTest::mouseClick(anniu4, Qt::LeftButton);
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

private slots:
    void init()
    {
        chart_module = default_chart_module();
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

        chart_module = default_chart_module();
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
        press_chart([](QWidget*) { return true; });
        press_chart([](QWidget*) { return true; });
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
        press_chart([&](QWidget* chart) {
            const QStringList expected = {QStringLiteral("&nbsp;张三"), QStringLiteral("张三"),
                                          QStringLiteral("&lt;b&gt;x&lt;/b&gt;"),
                                          QStringLiteral("a&amp;b&nbsp;&nbsp;c"), QString(), QStringLiteral("12")};
            [&] { QCOMPARE(categories_of(chart), expected); }();
            const auto points = points_of(chart);
            [&] { QCOMPARE(points.size(), 6); }();
            for (qsizetype i = 0; i < points.size(); ++i) {
                [&] { QCOMPARE(points[i], QPointF(double(i), double(scores[i]))); }();
            }
            [&] { QVERIFY(values_of(chart)->min() < -7 && values_of(chart)->max() > 100); }();
            return true;
        });
    }

    void widens_a_flat_range_and_bounds_huge_scores()
    {
        press_chart([](QWidget* chart) {
            [&] { QVERIFY(values_of(chart)->min() < 0 && values_of(chart)->max() > 0); }();
            return true;
        });
        mpz_class huge;
        mpz_ui_pow_ui(huge.get_mpz_t(), 10, 5000);
        chengji = scores::ScoreTable();
        chengji.set(U"big", huge);
        chengji.set(U"small", -huge);
        chengji.set(U"one", 1);
        press_chart([](QWidget* chart) {
            const auto points = points_of(chart);
            [&] { QVERIFY(std::isfinite(points[0].y()) && points[0].y() > 1e299); }();
            [&] { QVERIFY(std::isfinite(points[1].y()) && points[1].y() < -1e299); }();
            [&] { QVERIFY(std::isfinite(values_of(chart)->min()) && std::isfinite(values_of(chart)->max())); }();
            return true;
        });
    }

    void opens_an_empty_chart_for_an_empty_table()
    {
        chengji = scores::ScoreTable();
        bool waited = false;
        press_chart([&](QWidget* chart) {
            [&] { QVERIFY(categories_of(chart).isEmpty()); }();
            [&] { QVERIFY(points_of(chart).isEmpty()); }();
            waited = true;
            return true;
        });
        QVERIFY(waited);
    }

    // Recording while the chart is open works, and does not change it.
    void is_a_snapshot()
    {
        const QString first = to_qstring(cqmd.front());
        press_chart([&](QWidget* chart) {
            record(first, QStringLiteral("9"));
            [&] { QCOMPARE(label4->text(), first + "9"); }();
            [&] { QCOMPARE(points_of(chart).first().y(), 0.0); }();
            QTest::mouseClick(anniu1, Qt::LeftButton);
            [&] { QVERIFY(!star.value().isEmpty()); }();
            return true;
        });
        QCOMPARE(*chengji.find(cqmd.front()), 9);
        press_chart([](QWidget* chart) {
            [&] { QCOMPARE(points_of(chart).first().y(), 9.0); }();
            return true;
        });
    }

    // A second press while a chart is open opens a second chart; the first
    // press returns once both are closed.
    void second_press_opens_another_chart()
    {
        int seen = 0;
        press_chart([&](QWidget*) {
            press_chart([&](QWidget*) {
                [&] { QCOMPARE(chart_windows().size(), 2); }();
                ++seen;
                return true;
            });
            ++seen;
            return true;
        });
        QCOMPARE(seen, 2);
        QVERIFY(chart_windows().isEmpty());
    }

    // Closing the main window while a chart waits ends the wait and closes
    // the chart; nothing of the main window is used after that.
    void main_window_closed_while_the_chart_is_open()
    {
        QPointer<QWidget> main = window;
        QObject::connect(window, &QObject::destroyed, [] { QApplication::closeAllWindows(); });
        press_chart([&](QWidget*) {
            window->close();
            return false;
        });
        QTRY_VERIFY_WITH_TIMEOUT(main.isNull(), 2000);
        window = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(chart_windows().isEmpty(), 2000);
    }
};

QTEST_MAIN(ChartTest)
#include "chart_test.moc"
