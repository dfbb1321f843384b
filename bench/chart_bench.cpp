// The chart button from the press until the chart window is shown and
// painted: the first press of a run (which loads the chart module) and
// later ones, for tables of 42 and 10,000 names. Under the offscreen
// platform unless another is set.
//
// A first press is only a first press in a fresh process:
//   chart_bench --benchmark_filter='FirstPress/42'
//   chart_bench --benchmark_filter='FirstPress/10000'
//   chart_bench --benchmark_filter='LaterPress'
#include "program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <string>

using namespace classroom;

namespace {

bool pressed_before = false;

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
    pressed_before = true;
    return seconds;
}

void press(benchmark::State& state, bool first)
{
    if (first && pressed_before) {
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

BENCHMARK(BM_FirstPress)->Arg(42)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterPress)->Arg(42)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
