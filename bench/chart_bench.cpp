// The chart button from the press until the chart window is shown and
// painted: the first press of a run (which loads the chart module) and
// later ones, for tables of 42 and 10,000 names; the chart painted once
// for 10,000 names, and a frame of zooming and of panning with 1,000; and
// the export of the same tables through the loaded module, as .xlsx and as
// .csv; and the press of "成长" for 42 students over 200 days of lessons,
// from the press until the growth view is painted (the history read and
// its lines made included). Under the offscreen platform unless another is set; another chart
// module (an older build's, to compare) is taken from CHART_MODULE.
//
// A first press is only a first press in a fresh process:
//   chart_bench --benchmark_filter='FirstPress/42'
//   chart_bench --benchmark_filter='FirstPress/10000'
//   chart_bench --benchmark_filter='LaterPress'
//   chart_bench --benchmark_filter='Export'
//   chart_bench --benchmark_filter='Paint|Zoom|Pan'
//   chart_bench --benchmark_filter='GrowthPress'
#include "module_loader.h"
#include "chart_facility.h"
#include "chart_points.h"
#include "program.h"

#include <QApplication>
#include <QDateTime>
#include <QAction>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

using namespace classroom;

namespace {

// Once the chart module is in the process, no press is a first one.
bool module_loaded = false;

// The chart module of this build, or the one named in CHART_MODULE.
void choose_module()
{
    if (const char* other = std::getenv("CHART_MODULE"))
        chart_module = QString::fromLocal8Bit(other);
}

void fill_table(std::size_t names)
{
    choose_module();
    build_roster_and_table();
    chengji = scores::ScoreTable();
    for (std::size_t i = 0; i < names; ++i) {
        scores::Name name = U"艾明轩";
        for (char d : std::to_string(i))
            name += char32_t(d);
        chengji.set(name, long(i % 97) - 40);
    }
}

// Seconds from calling zongcj until its chart window has been painted.
double one_press()
{
    QElapsedTimer clock;
    double seconds = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == window || !w->isVisible())
                continue;
            w->repaint();
            seconds = double(clock.nsecsElapsed()) * 1e-9;
            poll.stop();
            w->close();
        }
    });
    poll.start(0);
    clock.start();
    zongcj();
    module_loaded = true;
    return seconds;
}

void press(benchmark::State& state, bool first)
{
    if (first && module_loaded) {
        state.SkipWithError("a first press needs a fresh process (see --benchmark_filter)");
        return;
    }
    fill_table(std::size_t(state.range(0)));
    build_main_window();
    window->show();
    if (!first)
        one_press();
    for (auto _ : state)
        state.SetIterationTime(one_press());
    delete window;
    window = nullptr;
}

void BM_FirstPress(benchmark::State& state) { press(state, true); }
void BM_LaterPress(benchmark::State& state) { press(state, false); }

// A chart window of the table, shown at 1152x720 and painted once.
QWidget* open_chart()
{
    auto& facility = *qobject_cast<ChartFacility*>(&module_instance(Module::chart, ChartFacility_iid));
    QWidget* chart = facility.create_chart_window(chart_points(), table_heading(), nullptr, export_through_sheets, {});
    chart->setGeometry(64, 40, 1152, 720);
    chart->show();
    if (!QTest::qWaitForWindowExposed(chart))
        return nullptr;
    chart->repaint();
    return chart;
}

QAction* tool(QWidget* chart, const QString& text)
{
    for (QAction* a : chart->findChildren<QAction*>())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Seconds of one repaint of the whole window after `change`.
template <typename Change>
double frame_after(QWidget* chart, Change change)
{
    QElapsedTimer clock;
    clock.start();
    change();
    chart->repaint();
    return double(clock.nsecsElapsed()) * 1e-9;
}

// Painted afresh: a pixel narrower or wider each time, so that nothing of
// the last picture or layout is kept.
void BM_Paint(benchmark::State& state)
{
    fill_table(std::size_t(state.range(0)));
    QWidget* chart = open_chart();
    int narrower = 1;
    for (auto _ : state) {
        state.SetIterationTime(frame_after(chart, [&] { chart->resize(chart->width() - narrower, chart->height()); }));
        narrower = -narrower;
    }
    delete chart;
}

// 放大 and 缩小 in turn, a frame each.
void BM_ZoomFrame(benchmark::State& state)
{
    fill_table(std::size_t(state.range(0)));
    QWidget* chart = open_chart();
    QAction* in = tool(chart, QStringLiteral("放大"));
    QAction* out = tool(chart, QStringLiteral("缩小"));
    bool zoomed = false;
    for (auto _ : state) {
        state.SetIterationTime(frame_after(chart, [&] { (zoomed ? out : in)->trigger(); }));
        zoomed = !zoomed;
    }
    delete chart;
}

// Zoomed in once, the mouse drags the chart 8 pixels to and fro, a frame each.
void BM_PanFrame(benchmark::State& state)
{
    fill_table(std::size_t(state.range(0)));
    QWidget* chart = open_chart();
    tool(chart, QStringLiteral("放大"))->trigger();
    const QPoint centre = chart->rect().center();
    QWidget* plot = chart->childAt(centre);
    QPointF at = plot->mapFrom(chart, centre);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent event(type, at, plot->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(plot, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    double step = 8;
    for (auto _ : state) {
        state.SetIterationTime(frame_after(chart, [&] {
            at += QPointF(step, step / 2);
            send(QEvent::MouseMove, Qt::LeftButton);
        }));
        step = -step;
    }
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    delete chart;
}

// A term as the reader gives it: `students` names over `days` days of
// lessons, one lesson a day with two awards for each name.
history::History term_of(int students, int days)
{
    history::History term;
    const QDateTime first(QDate::currentDate().addDays(-days), QTime(8, 0));
    for (int s = 0; s < students; ++s) {
        term.first_totals.append({QStringLiteral("学生%1").arg(s), QString::number(s * 3)});
        term.first_seen.append(history::Moment::of(first));
    }
    for (int d = 0; d < days; ++d) {
        term.lessons.append(QStringLiteral("lesson-%1").arg(d));
        for (int a = 0; a < 2 * students; ++a) {
            history::LessonAward award;
            award.lesson = d;
            award.award.number = std::uint64_t(a + 1);
            award.award.moment = history::Moment::of(first.addDays(d).addSecs(60 * a));
            award.award.name = term.first_totals[a % students].first;
            award.award.points = QString::number((a * 7 + d) % 9 - 3);
            award.award.total = QString::number(d + a);
            term.awards.append(award);
        }
    }
    return term;
}

// A fresh window each time, so that each press is the first of its window
// and reads the history.
void BM_GrowthPress(benchmark::State& state)
{
    fill_table(42);
    const history::History term = term_of(42, int(state.range(0)));
    auto& facility = *qobject_cast<ChartFacility*>(&module_instance(Module::chart, ChartFacility_iid));
    for (auto _ : state) {
        QWidget* chart = facility.create_chart_window(chart_points(), table_heading(), nullptr, export_through_sheets,
                                                      [&term] { return term; });
        chart->setGeometry(64, 40, 1152, 720);
        chart->show();
        if (!QTest::qWaitForWindowExposed(chart)) {
            state.SkipWithError("the chart window was never shown");
            delete chart;
            break;
        }
        chart->repaint();
        QAction* growth = tool(chart, QStringLiteral("成长"));
        state.SetIterationTime(frame_after(chart, [growth] { growth->trigger(); }));
        delete chart;
    }
}

// From the table to the file renamed into place; the sheets module loaded
// before, as the export command loads it.
void export_as(benchmark::State& state, const char* suffix)
{
    fill_table(std::size_t(state.range(0)));
    SheetFacility& facility = sheet_facility();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("成绩.") + QLatin1String(suffix));
    for (auto _ : state) {
        const QString failure = facility.export_table(chart_points(), table_heading(), {}, path);
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toStdString().c_str());
            break;
        }
    }
}

void BM_ExportXlsx(benchmark::State& state) { export_as(state, "xlsx"); }
void BM_ExportCsv(benchmark::State& state) { export_as(state, "csv"); }

BENCHMARK(BM_FirstPress)->Arg(42)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterPress)->Arg(42)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomFrame)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanFrame)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowthPress)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportXlsx)->Arg(42)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_ExportCsv)->Arg(42)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
