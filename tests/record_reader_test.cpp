// Reading lessons' records back: no damage to the bytes yields an award
// that was not written, lines out of their place are skipped and named,
// and hostile files neither crash the reader nor fill its memory.
#include "error.h"
#include "qstring_print.h"
#include "record_line.h"
#include "record_reader.h"
#include "record_samples.h"
#include "support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace history;
using testing_support::Failure;
using testing_support::failure_in_child;
using testing_support::record_bytes;
using testing_support::sample_award;
using testing_support::sample_header;
using testing_support::sample_mark;
using testing_support::TempDir;

namespace {

// The file name read_record_bytes records in each DamagedLine.
const QString path_name = QStringLiteral("lesson.txt");

// The only awards any read may yield. Awards 1 and 3 share a name so the reader's text sharing can
// be checked, and award 3's values exceed 64 bits.
const std::vector<Award> written_awards = {
    sample_award(1, QStringLiteral("张三"), QStringLiteral("1"), QStringLiteral("6")),
    sample_award(2, QStringLiteral("李四"), QStringLiteral("-1"), QStringLiteral("-3")),
    sample_award(3, QStringLiteral("张三"), QStringLiteral("12345678901234567890123"),
                 QStringLiteral("12345678901234567890129")),
};

// Lines laid out as header 1, start totals 2–3 (sample_header has two), awards 4–6 and the mark 7;
// the line numbers expected below follow this layout.
std::string sample_record()
{
    std::vector<std::string> lines;
    for (const Award& award : written_awards)
        lines.push_back(award_line(award));
    lines.push_back(mark_line(sample_mark(Mark::Kind::saved, QStringLiteral("ab12"))));
    return record_bytes(sample_header(), lines);
}

// Compares number, moment, name, points and total field by field, so a read award counts only if
// every one of them matches a written award.
bool was_written(const Award& award)
{
    for (const Award& each : written_awards)
        if (each.number == award.number && each.moment == award.moment && each.name == award.name
            && each.points == award.points && each.total == award.total)
            return true;
    return false;
}

// Every award read from `bytes` is one written, each number once.
void expect_only_written_awards(const std::string& bytes, const std::string& what)
{
    // A failed ASSERT here returns only from this helper, which is why the caller checks
    // HasFatalFailure. Numbers must rise strictly, so no award number may be yielded twice.
    const RecordFile file = read_record_bytes(bytes, path_name);
    std::uint64_t last = 0;
    for (const Award& award : file.awards) {
        ASSERT_TRUE(was_written(award)) << what << ": award " << award.number << " " << award.name.toStdString();
        ASSERT_GT(award.number, last) << what;
        last = award.number;
    }
}

// The undamaged record must give back the header's fields, all three awards, the one mark, and no
// damaged lines.
TEST(RecordReader, the_written_record_reads_back_whole)
{
    const RecordFile file = read_record_bytes(sample_record(), path_name);
    ASSERT_TRUE(file.has_header);
    const LessonHeader header = sample_header();
    EXPECT_EQ(file.header.id, header.id);
    EXPECT_EQ(file.header.started, header.started);
    EXPECT_EQ(file.header.computer, header.computer);
    EXPECT_EQ(file.header.process, header.process);
    EXPECT_EQ(file.header.process_start, header.process_start);
    EXPECT_EQ(file.header.started_from, header.started_from);
    EXPECT_EQ(file.header.totals, header.totals);
    ASSERT_EQ(file.awards.size(), qsizetype(written_awards.size()));
    for (const Award& award : file.awards)
        EXPECT_TRUE(was_written(award)) << award.number;
    ASSERT_EQ(file.marks.size(), 1);
    EXPECT_EQ(file.marks[0], sample_mark(Mark::Kind::saved, QStringLiteral("ab12")));
    EXPECT_TRUE(file.damaged.isEmpty());
    // Equal names share their text.
    EXPECT_TRUE(file.awards[0].name.isSharedWith(file.awards[2].name));
}

// Tries every byte position: the record cut there, the record with that byte removed, and each of
// the 255 other values in its place. Any award read must still be one written. The run stops at
// the first fatal failure, since a broken reader would otherwise report the same fault for a great
// many positions.
TEST(RecordReader, no_single_byte_change_yields_an_award_not_written)
{
    const std::string record = sample_record();
    for (std::size_t at = 0; at < record.size(); ++at) {
        // At position 0 this is the empty input.
        expect_only_written_awards(record.substr(0, at), "cut at " + std::to_string(at));
        expect_only_written_awards(record.substr(0, at) + record.substr(at + 1), "byte dropped at " + std::to_string(at));
        for (int value = 0; value < 256; ++value) {
            if (char(value) == record[at])
                continue;
            std::string changed = record;
            changed[at] = char(value);
            expect_only_written_awards(changed, "byte " + std::to_string(value) + " at " + std::to_string(at));
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
}

TEST(RecordReader, a_torn_award_is_skipped_and_the_rest_kept)
{
    std::string record = sample_record();
    const std::string third = award_line(written_awards[2]);
    const std::size_t at = record.find(third);
    record[at + third.size() / 2] ^= 0x01;
    const RecordFile file = read_record_bytes(record, path_name);
    ASSERT_EQ(file.awards.size(), 2);
    ASSERT_EQ(file.damaged.size(), 1);
    EXPECT_EQ(file.damaged[0].line, 6u);
    EXPECT_EQ(file.damaged[0].why, DamagedLine::Why::check);
    EXPECT_EQ(file.damaged[0].file, path_name);
    EXPECT_EQ(file.marks.size(), 1);
}

// A row of placement cases: the bytes to read, made when the test runs; the award numbers expected
// in order; the (line, why) pairs expected in file order; and whether a header should be found.
struct PlaceRow {
    const char* label;
    std::function<std::string()> bytes;
    std::vector<std::uint64_t> awards;      // the numbers read
    std::vector<std::pair<std::uint64_t, DamagedLine::Why>> damaged;
    bool has_header = true;
};

// Points and total are fixed at "1", and sample_award's moment depends only on the number, so two
// calls with the same number and name give identical lines.
std::string award_of(std::uint64_t number, const char* name = "张三")
{
    return award_line(sample_award(number, QString::fromUtf8(name), QStringLiteral("1"), QStringLiteral("1")));
}

// The path of "r.txt" in the temporary folder, as the QString the file readers take.
QString q_path(const TempDir& dir)
{
    return QString::fromStdString(dir.file("r.txt"));
}

class RecordPlaces : public testing::TestWithParam<PlaceRow> {};

// Compares only award numbers and (line, why) pairs, so each row states exactly which lines were
// read and which were named.
TEST_P(RecordPlaces, lines_out_of_place_are_skipped_and_named)
{
    const PlaceRow& row = GetParam();
    const RecordFile file = read_record_bytes(row.bytes(), path_name);
    EXPECT_EQ(file.has_header, row.has_header);
    std::vector<std::uint64_t> numbers;
    for (const Award& award : file.awards)
        numbers.push_back(award.number);
    EXPECT_EQ(numbers, row.awards);
    std::vector<std::pair<std::uint64_t, DamagedLine::Why>> damaged;
    for (const DamagedLine& line : file.damaged)
        damaged.emplace_back(line.line, line.why);
    EXPECT_EQ(damaged, row.damaged);
}

// totals holds both start total lines in one string, so as a single element of `lines` it takes
// two line numbers (5 and 6 in start_total_after_the_start).
const LessonHeader header = sample_header();
const std::string totals = start_total_line(header.totals[0]) + start_total_line(header.totals[1]);
using Why = DamagedLine::Why;

// Numbering starts at the header (1) and start totals (2–3), so the rows' lines begin at 4. An
// identical repeat of an award, even an earlier one, is dropped without being named. A different
// award under a used number, or a number below the highest so far (3 after 5, though 3 was never
// read), is misplaced. A second header, or start totals after an award, is misplaced. An empty
// line and an unknown kind both fail as Why::check. Without a header, awards are still read.
INSTANTIATE_TEST_SUITE_P(
    Lines, RecordPlaces,
    testing::Values(
        PlaceRow{"repeat_written_again", [] { return record_bytes(header, {award_of(1), award_of(2), award_of(2)}); },
                 {1, 2}, {}},
        PlaceRow{"repeat_of_an_earlier_one", [] { return record_bytes(header, {award_of(1), award_of(2), award_of(1)}); },
                 {1, 2}, {}},
        PlaceRow{"same_number_other_award",
                 [] { return record_bytes(header, {award_of(1), award_of(2), award_of(2, "李四")}); }, {1, 2},
                 {{6, Why::misplaced}}},
        PlaceRow{"number_going_back_unseen", [] { return record_bytes(header, {award_of(1), award_of(5), award_of(3)}); },
                 {1, 5}, {{6, Why::misplaced}}},
        PlaceRow{"header_again", [] { return record_bytes(header, {award_of(1), header_line(header), award_of(2)}); },
                 {1, 2}, {{5, Why::misplaced}}},
        PlaceRow{"start_total_after_the_start", [] { return record_bytes(header, {award_of(1), totals}); }, {1},
                 {{5, Why::misplaced}, {6, Why::misplaced}}},
        PlaceRow{"award_among_the_start_totals",
                 [] { return header_line(header) + award_of(1) + totals + award_of(2); }, {2},
                 {{2, Why::misplaced}, {4, Why::misplaced}}},
        PlaceRow{"no_header", [] { return award_of(1) + award_of(2); }, {1, 2}, {}, false},
        PlaceRow{"unknown_kind_and_empty_line", [] { return record_bytes(header, {"\n", award_of(1), "x\t00000000\n"}); },
                 {1}, {{4, Why::check}, {6, Why::check}}},
        PlaceRow{"invalid_utf8_with_a_good_check",
                 [] {
                     // Written in award layout with a 0xFF byte in the name field; checked_line
                     // gives it a correct check, so only the encoding test can refuse it.
                     const std::string line = "加分\t1\t2026-12-17T09:31:05.123+08:00\t\xff\t1\t1";
                     return record_bytes(header, {testing_support::checked_line(line), award_of(2)});
                 },
                 {2}, {{4, Why::encoding}}},
        PlaceRow{"unterminated_last_line_that_checks",
                 [] {
                     std::string bytes = record_bytes(header, {award_of(1), award_of(2)});
                     // Removes the final '\n'; a last line without its terminator is still read
                     // when its check holds.
                     bytes.pop_back();
                     return bytes;
                 },
                 {1, 2}, {}}),
    [](const testing::TestParamInfo<PlaceRow>& row) { return std::string(row.param.label); });

// Runs `read` in a child process and fails where it raised the child's
// peak memory by more than `most_mib`.
Failure within_memory(std::size_t most_mib, const std::function<void()>& read)
{
    return failure_in_child([&] {
        // ru_maxrss is a peak that never falls, so the value before the read is subtracted and
        // only the rise counts. It is taken in kilobytes, so dividing by 1024 gives MiB.
        rusage before {};
        ::getrusage(RUSAGE_SELF, &before);
        read();
        rusage after {};
        ::getrusage(RUSAGE_SELF, &after);
        const long grew = (after.ru_maxrss - before.ru_maxrss) / 1024;
        if (grew > long(most_mib))
            throw scores::ScoreError("the reader's peak memory grew by " + std::to_string(grew) + " MiB");
    });
}

// make builds the file in the temporary folder and returns its path. expect checks the read result
// and is empty for rows that must be refused. refused is empty where the read must succeed within
// the memory bound.
struct HostileRow {
    const char* label;
    std::function<std::string(const TempDir&)> make;  // the path to read
    std::function<void(const RecordFile&)> expect;
    std::optional<scores::Step> refused;              // read_record_file throws with this step
};

// Writes `start`, then extends the file with truncate; the added bytes read as zeros without being
// written.
void sparse_file(const std::string& path, off_t size, const std::string& start = {})
{
    testing_support::write_all(path, start);
    if (::truncate(path.c_str(), size) != 0)
        throw std::runtime_error("truncate failed");
}

class HostileRecords : public testing::TestWithParam<HostileRow> {};

// The read and its expectations run inside the 24 MiB bound. A failed expectation there is turned
// into a thrown error, so it comes back through the Failure like any other fault.
TEST_P(HostileRecords, are_read_within_bounds_or_refused)
{
    const HostileRow& row = GetParam();
    TempDir dir;
    const QString path = QString::fromStdString(row.make(dir));
    std::optional<RecordFile> read;
    const Failure failure = within_memory(24, [&] {
        const RecordFile file = read_record_file(path);
        if (row.expect)
            row.expect(file);
        if (testing::Test::HasFailure())
            throw scores::ScoreError("its content is not as expected");
    });
    // A refused path must fail at the expected step, and read_record_end must refuse it too by
    // throwing.
    if (row.refused) {
        EXPECT_TRUE(failure.failed);
        EXPECT_EQ(failure.step, *row.refused) << failure;
        EXPECT_THROW(read_record_end(path), scores::ScoreError);
    } else {
        EXPECT_FALSE(failure.failed) << failure;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileRecords,
    testing::Values(
        HostileRow{"hundred_megabytes_of_zeros",
                   [](const TempDir& d) {
                       sparse_file(d.file("r.txt"), 100 << 20);
                       return d.file("r.txt");
                   },
                   [](const RecordFile& f) {
                       EXPECT_TRUE(f.cut_short);
                       EXPECT_FALSE(f.has_header);
                       ASSERT_EQ(f.damaged.size(), 1);
                       EXPECT_EQ(f.damaged[0].why, DamagedLine::Why::too_long);
                   },
                   {}},
        HostileRow{"ten_megabyte_line_between_awards",
                   [](const TempDir& d) {
                       testing_support::write_all(d.file("r.txt"), record_bytes(header, {award_of(1)})
                                                                        + std::string(10 << 20, 'x') + "\n" + award_of(2));
                       return d.file("r.txt");
                   },
                   [](const RecordFile& f) {
                       EXPECT_EQ(f.awards.size(), 2);
                       ASSERT_EQ(f.damaged.size(), 1);
                       EXPECT_EQ(f.damaged[0].line, 5u);
                       EXPECT_EQ(f.damaged[0].why, DamagedLine::Why::too_long);
                   },
                   {}},
        HostileRow{"a_million_empty_lines",
                   [](const TempDir& d) {
                       testing_support::write_all(d.file("r.txt"), record_bytes(header, {award_of(1)})
                                                                        + std::string(1'000'000, '\n') + award_of(2));
                       return d.file("r.txt");
                   },
                   [](const RecordFile& f) {
                       EXPECT_EQ(f.awards.size(), 2);
                       EXPECT_EQ(std::uint64_t(f.damaged.size()) + f.more_damaged, 1'000'000u);
                   },
                   {}},
        HostileRow{"header_claiming_a_million_names",
                   [](const TempDir& d) {
                       LessonHeader big = header;
                       // The header line alone lists a million start totals, with no total lines
                       // after it. The header is not accepted, but the award after it is still
                       // read.
                       big.totals = QList<StartTotal>(1'000'000, {QStringLiteral("a"), QStringLiteral("1")});
                       testing_support::write_all(d.file("r.txt"), header_line(big) + award_of(1));
                       return d.file("r.txt");
                   },
                   [](const RecordFile& f) {
                       EXPECT_FALSE(f.has_header);
                       EXPECT_EQ(f.awards.size(), 1);
                   },
                   {}},
        HostileRow{"fifo",
                   [](const TempDir& d) {
                       ::mkfifo(d.file("r.txt").c_str(), 0600);
                       return d.file("r.txt");
                   },
                   {}, scores::Step::not_a_file},
        HostileRow{"device", [](const TempDir&) { return std::string("/dev/null"); }, {}, scores::Step::not_a_file},
        HostileRow{"symlink_to_a_record",
                   [](const TempDir& d) {
                       testing_support::write_all(d.file("real.txt"), record_bytes(header, {award_of(1)}));
                       if (::symlink(d.file("real.txt").c_str(), d.file("r.txt").c_str()) != 0)
                           throw std::runtime_error("symlink failed");
                       return d.file("r.txt");
                   },
                   {}, scores::Step::open},
        HostileRow{"folder", [](const TempDir& d) { return d.path(); }, {}, scores::Step::not_a_file}),
    [](const testing::TestParamInfo<HostileRow>& row) { return std::string(row.param.label); });

// last_marks is the number of trailing marks the file holds; last_moment is the moment the end
// read should report.
struct EndRow {
    const char* label;
    std::function<std::string()> bytes;
    bool has_awards;
    std::size_t last_marks;
    Moment last_moment;
};

// Repeats one line `times` times, so one element of `lines` spans that many lines.
std::string many(const std::string& line, std::size_t times)
{
    std::string bytes;
    for (std::size_t i = 0; i < times; ++i)
        bytes += line;
    return bytes;
}

// Award lines numbered first to first + count - 1, rising as the reader requires.
std::string awards_from(std::uint64_t first, std::size_t count)
{
    std::string bytes;
    for (std::uint64_t n = first; n < first + count; ++n)
        bytes += award_of(n);
    return bytes;
}

const Mark saved = sample_mark(Mark::Kind::saved, QStringLiteral("ab12"));
const Moment saved_at = saved.moment;

// Each start total has a 40-character name, so 20000 of them put well over 800000 bytes of start
// totals between the header and the later lines.
LessonHeader with_totals(std::size_t count)
{
    LessonHeader big = header;
    big.totals = QList<StartTotal>(qsizetype(count), {QString(40, QChar('n')), QStringLiteral("1")});
    return big;
}

class RecordEnds : public testing::TestWithParam<EndRow> {};

// read_record_end gives the header without its start totals. Whether any award exists must match a
// whole-file read.
TEST_P(RecordEnds, say_what_finding_lost_lessons_needs_as_the_whole_file_does)
{
    const EndRow& row = GetParam();
    TempDir dir;
    const std::string bytes = row.bytes();
    testing_support::write_all(dir.file("r.txt"), bytes);
    const auto end = read_record_end(q_path(dir));
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->header.id, header.id);
    EXPECT_TRUE(end->header.totals.isEmpty());
    EXPECT_EQ(end->has_awards, row.has_awards);
    EXPECT_EQ(end->has_awards, !read_record_bytes(bytes, path_name).awards.isEmpty());
    // All of a lesson's last marks, or at least its last thousand.
    EXPECT_LE(std::size_t(end->last_marks.size()), row.last_marks);
    EXPECT_GE(std::size_t(end->last_marks.size()), std::min<std::size_t>(row.last_marks, 1000));
    EXPECT_EQ(end->last_moment, row.last_moment);
}

// With no marks, last_moment falls back to the header's start moment. A torn trailing line is
// ignored. A single award placed after a long start and before 3000 marks must still be found.
INSTANTIATE_TEST_SUITE_P(
    Files, RecordEnds,
    testing::Values(
        EndRow{"small", [] { return record_bytes(header, {award_of(1), mark_line(saved)}); }, true, 1, saved_at},
        EndRow{"start_and_a_mark_only", [] { return record_bytes(header, {mark_line(saved)}); }, false, 1, saved_at},
        EndRow{"start_only", [] { return record_bytes(header, {}); }, false, 0, header.started},
        EndRow{"torn_last_line",
               [] { return record_bytes(header, {award_of(1), mark_line(saved), "已保存\t2026-12"}); }, true, 1,
               saved_at},
        EndRow{"many_awards_then_marks",
               [] { return record_bytes(header, {awards_from(1, 20000), mark_line(saved), mark_line(saved)}); },
               true, 2, saved_at},
        EndRow{"long_start_then_marks_only",
               [] { return record_bytes(with_totals(20000), {many(mark_line(saved), 10)}); }, false, 10, saved_at},
        EndRow{"awards_hidden_between_long_start_and_many_marks",
               [] { return record_bytes(with_totals(20000), {award_of(1), many(mark_line(saved), 3000)}); },
               true, 3000, saved_at},
        EndRow{"only_marks_after_a_long_start_and_many_marks",
               [] { return record_bytes(with_totals(20000), {many(mark_line(saved), 3000)}); }, false, 3000,
               saved_at}),
    [](const testing::TestParamInfo<EndRow>& row) { return std::string(row.param.label); });

// An empty file, a file starting with an award, and one 300000-byte line all have no header line,
// so each must give no end.
TEST(RecordEnd, no_record_without_its_header_line)
{
    TempDir dir;
    for (const std::string& bytes : {std::string(), award_of(1), std::string(300'000, 'x') + "\n"}) {
        testing_support::write_all(dir.file("r.txt"), bytes);
        EXPECT_FALSE(read_record_end(q_path(dir)).has_value());
    }
}

TEST(RecordReader, a_record_beyond_the_limit_is_cut_short)
{
    ReadLimits limits;
    const std::string record = sample_record();
    // The limit ends at the start of award 2's line, so only award 1 fits, and the read is marked
    // cut short.
    limits.max_bytes = record.find(award_line(written_awards[1]));
    const RecordFile file = read_record_bytes(record, path_name, limits);
    EXPECT_TRUE(file.cut_short);
    EXPECT_EQ(file.awards.size(), 1);
}

} // namespace
