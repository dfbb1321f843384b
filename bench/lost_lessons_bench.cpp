// Looking for lost lessons at start-up: a term of saved lessons with the
// list of ended lessons, the same term before the list was written (the
// first start after it appeared), and a folder of hostile files (a 100 MB
// record, a 10 MB line, text that is not UTF-8, a FIFO and a link under a
// record's name, a header claiming a million names, 100,000 other files).
// Peak memory of the process is reported with each.
#include "ended_lessons.h"
#include "lost_lessons.h"
#include "peak_memory.h"
#include "record_folder.h"
#include "term_records.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

const QString term_folder_name = QStringLiteral("term");

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString records_in(const QString& name)
{
    return scratch().filePath(name) + QLatin1Char('/') + history::record_folder_name;
}

std::string local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

void write_file(const QString& path, const std::string& bytes)
{
    std::ofstream(local(path), std::ios::binary) << bytes;
}

const QString& term()
{
    static const QString folder = [] {
        const QString records = records_in(term_folder_name);
        QDir().mkpath(records);
        write_term(records, 200, 40);
        return records;
    }();
    return folder;
}

const QString& hostile()
{
    static const QString folder = [] {
        const QString records = records_in(QStringLiteral("hostile"));
        QDir().mkpath(records);
        const QString named = records + QStringLiteral("/2026-12-0%1 08.00.00 0000000%1.txt");
        QFile big(named.arg(1));
        big.open(QIODevice::WriteOnly);
        big.resize(qint64{100} << 20);
        write_file(named.arg(2), std::string(10 << 20, 'x') + "\n");
        write_file(named.arg(3), "\xff\xfe\x80 not text\n");
        ::mkfifo(local(named.arg(4)).c_str(), 0644);
        ::symlink("/etc/passwd", local(named.arg(5)).c_str());
        write_file(named.arg(6), "成长记录\t1\tclaims\t2026-12-06T08:00:00.000+08:00\tpc\tboot\t1\t1\t1\t\t\t1000000\t00000000\n");
        for (int i = 0; i < 100'000; ++i)
            write_file(records + QStringLiteral("/other %1.txt").arg(i), "");
        return records;
    }();
    return folder;
}

history::FinderContext context()
{
    history::FinderContext c;
    c.computer = history::computer_name();
    c.boot = history::boot_id();
    c.now = history::Moment::now();
    return c;
}

void BM_FindInTerm(benchmark::State& state)
{
    const QString& folder = term();
    for (auto _ : state)
        benchmark::DoNotOptimize(history::find_lost_lessons(folder, context()));
    report_peak_memory(state);
}
BENCHMARK(BM_FindInTerm)->Unit(benchmark::kMillisecond);

// Each round without the list, as the first start after it appeared.
void BM_FindInTermWithoutList(benchmark::State& state)
{
    const QString& folder = term();
    const QString list = folder + QLatin1Char('/') + history::ended_list_name;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(list);
        state.ResumeTiming();
        benchmark::DoNotOptimize(history::find_lost_lessons(folder, context()));
    }
    report_peak_memory(state);
}
BENCHMARK(BM_FindInTermWithoutList)->Unit(benchmark::kMillisecond);

void BM_FindAmongHostileFiles(benchmark::State& state)
{
    const QString& folder = hostile();
    for (auto _ : state)
        benchmark::DoNotOptimize(history::find_lost_lessons(folder, context()));
    report_peak_memory(state);
}
BENCHMARK(BM_FindAmongHostileFiles)->Unit(benchmark::kMillisecond);

} // namespace
