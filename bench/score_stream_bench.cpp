// Decoding and encoding the score stream in memory, beside a baseline that
// builds the same table from names and scores already decoded; and the
// fixed cost of a save (file sync, rename, folder sync).
#include "score_file.h"
#include "score_stream.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Columns {
    std::vector<scores::Name> names;
    std::vector<mpz_class> scores;
};

// Three Han characters and a number; scores over every number form.
Columns make_columns(std::size_t n)
{
    Columns c;
    c.names.reserve(n);
    c.scores.reserve(n);
    // 2^2100, far beyond 64 bits. It is added only where i % 6 == 5 and i % 10000 == 5, so at i =
    // 5, 30005, 60005 and so on; a table of 1000 names holds one such score.
    const mpz_class very_long = mpz_class(1) << 2100;
    for (std::size_t i = 0; i < n; ++i) {
        scores::Name name = U"艾明轩";
        for (char d : std::to_string(i))
            name += char32_t(d);
        c.names.push_back(std::move(name));
        const long v = long(i);
        // Each residue of i % 6 gives a different size of number. For example, i = 7 gives case 1,
        // 256 + 7 = 263; i = 3 gives 2147483651, just past the 32-bit signed range; i = 4 gives a
        // value below -(2^40).
        switch (i % 6) {
        case 0: c.scores.emplace_back(v % 256); break;
        case 1: c.scores.emplace_back(256 + v % 65000); break;
        case 2: c.scores.emplace_back(-v); break;
        case 3: c.scores.emplace_back(mpz_class(2147483648L + v)); break;
        case 4: c.scores.emplace_back(-(mpz_class(1) << 40) - v); break;
        default: c.scores.push_back(i % 10000 == 5 ? very_long + v : mpz_class(v * 1000)); break;
        }
    }
    return c;
}

// Sets names and scores pair by pair in index order, so Columns must hold at least as many scores
// as names.
scores::ScoreTable build(const Columns& c)
{
    scores::ScoreTable t;
    for (std::size_t i = 0; i < c.names.size(); ++i)
        t.set(c.names[i], c.scores[i]);
    return t;
}

// kIsIterationInvariantRate multiplies n by the iterations and divides by the time; kInvert turns
// that rate into seconds per entry. Bytes are one stream's size times the iterations.
void per_entry(benchmark::State& state, std::size_t bytes)
{
    const auto n = double(state.range(0));
    state.counters["time_per_entry"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
}

void BM_BuildTableBaseline(benchmark::State& state)
{
    const Columns c = make_columns(std::size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(build(c));
    // The table is built and encoded once more after the loop, outside the timing, only to give
    // the baseline the same byte count as the decoder.
    per_entry(state, scores::encode_score_stream(build(c)).size());
}

void BM_Decode(benchmark::State& state)
{
    const std::string stream = scores::encode_score_stream(build(make_columns(std::size_t(state.range(0)))));
    for (auto _ : state)
        benchmark::DoNotOptimize(scores::decode_score_stream(stream));
    per_entry(state, stream.size());
}

void BM_Encode(benchmark::State& state)
{
    const scores::ScoreTable t = build(make_columns(std::size_t(state.range(0))));
    // Kept from the last iteration for the byte count; it stays 0 if the loop never ran.
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string stream = scores::encode_score_stream(t);
        size = stream.size();
        benchmark::DoNotOptimize(stream.data());
    }
    per_entry(state, size);
}

// A save of the empty table: what every save costs beyond its bytes.
void BM_SaveFixedCost(benchmark::State& state)
{
    // mkdtemp rewrites the XXXXXX in place, which is why the pattern is a writable array and not a
    // literal.
    char pattern[] = "/var/tmp/chengzhang-bench-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    const std::string path = dir + "/zsm1.pkl";
    const scores::ScoreTable empty;
    for (auto _ : state)
        scores::write_score_file(empty, path);
    std::filesystem::remove_all(dir);
}

// With a multiplier of 10 the sizes are 1000, 10000, 100000 and 1000000 entries.
#define SIZES RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_BuildTableBaseline)->SIZES;
BENCHMARK(BM_Decode)->SIZES;
BENCHMARK(BM_Encode)->SIZES;
BENCHMARK(BM_SaveFixedCost)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
