// The chart button from the press until the chart window is shown and
// painted: the first press of a run (which loads the chart module) and
// later ones, for tables of 42 and 10,000 names; and the export of the
// same tables through the loaded module, as .xlsx and as .csv. Under the
// offscreen platform unless another is set.
//
// A first press is only a first press in a fresh process:
//   chart_bench --benchmark_filter='FirstPress/42'
//   chart_bench --benchmark_filter='FirstPress/10000'
//   chart_bench --benchmark_filter='LaterPress'
//   chart_bench --benchmark_filter='Export'
#include "module_loader.h"
#include "sheet_facility.h"
#include "chart_points.h"
#include "program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <string>

using namespace classroom;

namespace {

// Once the chart module is in the process, no press is a first one.
bool module_loaded = false;

void fill_table(std::size_t names)
{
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

// From the table to the file renamed into place; the sheets module loaded
// before, as the export command loads it.
void export_as(benchmark::State& state, const char* suffix)
{
    fill_table(std::size_t(state.range(0)));
    auto& facility = *qobject_cast<SheetFacility*>(&module_instance(Module::sheets, SheetFacility_iid));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("成绩.") + QLatin1String(suffix));
    for (auto _ : state) {
        const QString failure = facility.export_table(chart_points(), table_heading(), path);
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
BENCHMARK(BM_ExportXlsx)->Arg(42)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_ExportCsv)->Arg(42)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
