// A long lesson: 100,000 draws and records through the buttons, with the
// resident memory read before and after. It should stay flat.
#include "program.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <fstream>
#include <unistd.h>

using namespace classroom;

namespace {

double resident_kib()
{
    // The second field of statm counts resident pages. For example, 5000 pages of 4096 bytes give
    // 5000 × 4096 / 1024 = 20000 KiB.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

void one_round()
{
    anniu1->click();
    entrycd2->setText(QStringLiteral("7"));
    anniu2->click();
}

void BM_DrawAndRecord(benchmark::State& state)
{
    build_roster_and_table();
    build_main_window();
    window->show();
    // A thousand rounds before the first reading, so that one-time allocations are not counted as
    // growth.
    for (int i = 0; i < 1000; ++i)
        one_round();
    QCoreApplication::processEvents();
    const double before = resident_kib();
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i)
            one_round();
        // Runs the events the rounds queued, so that memory they hold is in the reading.
        QCoreApplication::processEvents();
    }
    const double after = resident_kib();
    state.counters["rss_before_KiB"] = before;
    state.counters["rss_after_KiB"] = after;
    state.counters["rss_growth_KiB"] = after - before;
    // Each iteration makes range(0) rounds, and the inverted rate gives the time of one round.
    state.counters["per_round"] = benchmark::Counter(double(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
    delete window;
    window = nullptr;
}

// One iteration, so that before and after span exactly the 100,000 rounds.
BENCHMARK(BM_DrawAndRecord)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
