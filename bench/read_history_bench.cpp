// Reading a folder's whole history for the growth views and the export:
// 200 lessons of 5,000 awards each, a million awards, written on a tmpfs.
// Peak memory of the process is reported beside the time.
#include "history_view.h"
#include "peak_memory.h"
#include "record_folder.h"
#include "term_records.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>


namespace {

void BM_ReadHistory(benchmark::State& state)
{
    QTemporaryDir dir(QStringLiteral("/dev/shm/chengzhang-bench-XXXXXX"));
    const QString folder = dir.filePath(history::record_folder_name);
    QDir().mkpath(folder);
    write_term(folder, 200, int(state.range(0) / 200));
    for (auto _ : state)
        benchmark::DoNotOptimize(history::read_history(folder, QString()));
    report_peak_memory(state);
}
BENCHMARK(BM_ReadHistory)->Arg(8'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
