// The lesson record's cost per award, beside the same award without a
// history (the score table's addition alone), in a tmpfs folder and in a
// folder given by CHENGZHANG_RECORD_FOLDER (an ext4 disk, a FUSE FAT stick);
// and reading back a record of a million awards, its time and peak memory.
#include "lesson_record.h"
#include "record_line.h"
#include "record_reader.h"
#include "score_table.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const class_names[] = {"王小明", "李华", "张伟", "刘洋", "陈静", "杨帆", "赵磊", "黄敏", "周杰", "吴婷"};

history::LessonHeader bench_header(const std::string& id)
{
    history::LessonHeader header;
    header.id = QString::fromStdString(id);
    header.started = history::Moment::now();
    header.computer = QStringLiteral("bench");
    for (const char* name : class_names)
        header.totals.append({QString::fromUtf8(name), QStringLiteral("0")});
    return header;
}

// A fresh folder for one run's records, removed afterwards.
class RunFolder {
public:
    explicit RunFolder(const std::string& parent)
        : path_(parent + "/record-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))
    {
        std::filesystem::create_directories(path_);
    }
    ~RunFolder() { std::filesystem::remove_all(path_); }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::string path_;
};

// Each addition timed alone: the median and the 99th percentile say what
// the teacher waits for after "记录".
void report(benchmark::State& state, std::vector<double>& micros)
{
    std::sort(micros.begin(), micros.end());
    if (micros.empty())
        return;
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void add_awards(benchmark::State& state, const std::string& parent, bool with_history)
{
    const RunFolder folder(parent);
    history::LessonRecord record(QString::fromStdString(folder.path()), bench_header("bench"));
    scores::ScoreTable table;
    for (const char* name : class_names)
        table.set(QString::fromUtf8(name).toStdU32String(), 0);
    std::vector<double> micros;
    std::uint64_t i = 0;
    for (auto _ : state) {
        const QString name = QString::fromUtf8(class_names[i++ % std::size(class_names)]);
        const auto start = std::chrono::steady_clock::now();
        const mpz_class& total = table.add_points(name.toStdU32String(), 1);
        if (with_history)
            record.add({0, history::Moment::now(), name, QStringLiteral("1"), QString::fromStdString(total.get_str())});
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    report(state, micros);
}

std::string tmpfs_folder()
{
    return std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
}

void BM_AddWithoutHistory(benchmark::State& state)
{
    add_awards(state, tmpfs_folder(), false);
}

void BM_AddOnTmpfs(benchmark::State& state)
{
    add_awards(state, tmpfs_folder(), true);
}

void BM_AddInGivenFolder(benchmark::State& state)
{
    const char* folder = std::getenv("CHENGZHANG_RECORD_FOLDER");
    if (!folder) {
        state.SkipWithError("set CHENGZHANG_RECORD_FOLDER to the folder to measure");
        return;
    }
    add_awards(state, folder, true);
}

// A record of `count` awards among the class, written line by line.
std::string write_big_record(const std::string& folder, std::size_t count)
{
    const std::string path = folder + "/big-record.txt";
    std::ofstream out(path, std::ios::binary);
    out << history::header_line(bench_header("big"));
    for (const char* name : class_names)
        out << history::start_total_line({QString::fromUtf8(name), QStringLiteral("0")});
    std::vector<long> totals(std::size(class_names), 0);
    history::Moment moment = history::Moment::now();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t who = (i * 7) % totals.size();
        const long points = long(i % 5) + 1;
        totals[who] += points;
        moment.utc_msecs += 1500;
        out << history::award_line({i + 1, moment, QString::fromUtf8(class_names[who]), QString::number(points),
                                    QString::number(totals[who])});
    }
    return path;
}

void BM_ReadMillionAwards(benchmark::State& state)
{
    const RunFolder folder(tmpfs_folder());
    const QString path = QString::fromStdString(write_big_record(folder.path(), std::size_t(state.range(0))));
    history::ReadLimits limits;
    limits.max_bytes = std::uint64_t{1} << 30;
    for (auto _ : state) {
        const history::RecordFile file = history::read_record_file(path, limits);
        if (file.awards.size() != state.range(0))
            state.SkipWithError("the record did not read back whole");
        benchmark::DoNotOptimize(file.awards.data());
    }
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["file_MiB"] = double(std::filesystem::file_size(path.toStdString())) / (1 << 20);
}

} // namespace

BENCHMARK(BM_AddWithoutHistory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddOnTmpfs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddInGivenFolder)->Unit(benchmark::kMicrosecond);
// Peak memory is the process's: run this one alone (--benchmark_filter)
// for the reader's own figure.
BENCHMARK(BM_ReadMillionAwards)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
