// Each award reaches the disk before add returns: its bytes are written,
// then synced, and nothing is left to a later call. Seen through this
// program's own write, fdatasync and fsync, which stand in front of the C
// library's (the history is linked into this executable).
#include "error.h"
#include "interposed_calls.h"
#include "lesson_record.h"
#include "record_line.h"
#include "record_reader.h"
#include "record_samples.h"
#include "support.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace history;
using testing_support::Failure;
using testing_support::failure_of;
using testing_support::is_folder;
using testing_support::real_call;
using testing_support::sample_award;
using testing_support::sample_header;
using testing_support::TempDir;

namespace {

// One call seen by the interposed functions; `fd` pairs a sync with the write it follows, and
// `bytes` stays empty for syncs.
struct Call {
    std::string name;   // "write", "datasync", "sync file", "sync folder"
    int fd = -1;
    std::string bytes;  // a write's
};

struct Interposed {
    // Off except inside calls_of_add, so calls made outside one add, such as the record's
    // construction, are neither noted nor failed.
    bool recording = false;
    std::vector<Call> calls;
    std::optional<std::pair<std::string, int>> fault;  // the next such call fails with this errno
};

Interposed& interposed()
{
    // A function-local static is made on its first use, so the interposed calls can reach it
    // whenever they are first entered.
    static Interposed state;
    return state;
}

// Notes the call while recording and returns true when it is the call chosen to fail, with errno
// already set; the caller then returns -1 without reaching the C library, so the refused call has
// no effect on the file.
bool note_and_fail(Call call)
{
    Interposed& s = interposed();
    if (!s.recording)
        return false;
    // The name is copied first because `call` is moved into the list on the next line and is not
    // read after that.
    const std::string name = call.name;
    s.calls.push_back(std::move(call));
    if (s.fault && s.fault->first == name) {
        errno = s.fault->second;
        // Resetting makes the fault hit one call only, so the same call made again by a retry or
        // by the next add goes through.
        s.fault.reset();
        return true;
    }
    return false;
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size)
{
    // Descriptors 0 to 2 are left out, so the test runner's own printing is neither noted nor
    // failed. The bytes are copied so that a later search can find an award's line in them.
    if (fd > 2 && note_and_fail({"write", fd, std::string(static_cast<const char*>(data), size)}))
        return -1;
    // The C library's write is looked up once and kept in a static; calling write by name here
    // would only come back into this function.
    static const auto next = real_call<ssize_t (*)(int, const void*, size_t)>("write");
    return next(fd, data, size);
}

int fdatasync(int fd)
{
    if (note_and_fail({"datasync", fd, {}}))
        return -1;
    static const auto next = real_call<int (*)(int)>("fdatasync");
    return next(fd);
}

int fsync(int fd)
{
    // A sync of a folder descriptor is noted apart from a file sync, so the tests can see when a
    // directory entry is flushed.
    if (note_and_fail({is_folder(fd) ? "sync folder" : "sync file", fd, {}}))
        return -1;
    static const auto next = real_call<int (*)(int)>("fsync");
    return next(fd);
}

} // extern "C"

namespace {

class RecordSync : public testing::Test {
protected:
    // Resets every field, so that an armed fault one test never used cannot fail a call in the
    // next test.
    void TearDown() override { interposed() = Interposed(); }

    // The calls one add made.
    std::vector<Call> calls_of_add(std::uint64_t number, Failure* failure = nullptr)
    {
        // Only this add's calls are kept. Recording stops before the result is checked, so gtest's
        // own work is not noted.
        interposed().calls.clear();
        interposed().recording = true;
        const Failure result = failure_of([&] { record.add(award(number)); });
        interposed().recording = false;
        // When the caller gives no place for the failure, any failure fails the test.
        if (failure)
            *failure = result;
        else
            EXPECT_FALSE(result.failed) << result;
        return interposed().calls;
    }

    static Award award(std::uint64_t number)
    {
        return sample_award(number, QStringLiteral("张三"), QStringLiteral("1"), QString::number(number));
    }

    TempDir dir;
    // `dir` is declared first, so it exists before the record is built on its path.
    LessonRecord record{QString::fromStdString(dir.file("历史记录")), sample_header()};
};

// The index of the first write of `line`, and of the file sync after it.
std::pair<std::size_t, std::size_t> written_then_synced(const std::vector<Call>& calls, const std::string& line)
{
    // `calls.size()` means "not found" for both indices; the loop stops at the first write whose
    // bytes hold the line.
    std::size_t written = calls.size();
    for (std::size_t i = 0; i < calls.size() && written == calls.size(); ++i)
        if (calls[i].name == "write" && calls[i].bytes.find(line) != std::string::npos)
            written = i;
    std::size_t synced = calls.size();
    // The search starts at the write and needs the write's own descriptor, so an earlier sync or a
    // sync of another file does not count. Either a datasync or an fsync counts. When no write was
    // found, the loop does not run.
    for (std::size_t i = written; i < calls.size() && synced == calls.size(); ++i)
        if ((calls[i].name == "datasync" || calls[i].name == "sync file") && calls[i].fd == calls[written].fd)
            synced = i;
    return {written, synced};
}

TEST_F(RecordSync, every_award_is_written_then_synced_before_add_returns)
{
    for (std::uint64_t number = 1; number <= 3; ++number) {
        const std::vector<Call> calls = calls_of_add(number);
        const auto [written, synced] = written_then_synced(calls, award_line(award(number)));
        ASSERT_LT(written, calls.size()) << "award " << number << " was not written";
        ASSERT_LT(synced, calls.size()) << "award " << number << " was not synced after its write";
        // Nothing of the award is written after its sync.
        for (std::size_t i = synced + 1; i < calls.size(); ++i)
            EXPECT_NE(calls[i].name, "write") << "award " << number;
        // The first award made the file: its folder entry is synced too.
        const bool folder_synced = std::any_of(calls.begin() + std::ptrdiff_t(synced), calls.end(),
                                               [](const Call& c) { return c.name == "sync folder"; });
        EXPECT_EQ(folder_synced, number == 1) << "award " << number;
    }
}

TEST_F(RecordSync, the_header_the_start_and_the_first_award_are_one_write)
{
    const std::vector<Call> calls = calls_of_add(1);
    std::size_t writes = 0;
    // Every write of the add is counted, not only those holding a line, so a second write of
    // anything would show.
    for (const Call& call : calls)
        writes += call.name == "write";
    EXPECT_EQ(writes, 1u);
    const auto [written, synced] = written_then_synced(calls, header_line(sample_header()));
    ASSERT_LT(written, calls.size());
    // The award line is searched in the same bytes that hold the header, so both arrived in one
    // call.
    EXPECT_NE(calls[written].bytes.find(award_line(award(1))), std::string::npos);
}

// One row is the call to refuse in the second add, and what that add should give; `step` is
// checked only when `fails` is set.
struct FaultRow {
    const char* label;
    const char* call;
    int errnum;
    bool fails;             // add throws
    scores::Step step;
    std::vector<std::uint64_t> after_next;  // the awards on disk after the next add
};

class RecordSyncFaults : public RecordSync, public testing::WithParamInterface<FaultRow> {};

TEST_P(RecordSyncFaults, a_refused_sync_or_write_is_known_and_mended_by_the_next_add)
{
    const FaultRow& row = GetParam();
    calls_of_add(1);
    // The fault is armed after a clean first add, so it falls on the second add's first call of
    // that name.
    interposed().fault = {row.call, row.errnum};
    Failure failure;
    const std::vector<Call> calls = calls_of_add(2, &failure);
    EXPECT_EQ(failure.failed, row.fails) << failure;
    // The record's unwritten() must be true exactly when add threw.
    EXPECT_EQ(record.unwritten(), row.fails);
    if (row.fails) {
        EXPECT_EQ(failure.step, row.step) << failure;
        EXPECT_EQ(failure.errnum, row.errnum) << failure;
    } else {
        // Only the EINVAL datasync row gets here. The file sync found is the refused datasync, and
        // an fsync of the same descriptor must come straight after it.
        const auto [written, synced] = written_then_synced(calls, award_line(award(2)));
        // The refused fdatasync is followed by an fsync of the same file.
        ASSERT_LT(synced + 1, calls.size());
        EXPECT_EQ(calls[synced].name, "datasync");
        EXPECT_EQ(calls[synced + 1].name, "sync file");
        EXPECT_EQ(calls[synced + 1].fd, calls[synced].fd);
    }
    // The third add is clean and must leave nothing unwritten, so it also writes whatever the
    // failed add left off.
    calls_of_add(3);
    EXPECT_FALSE(record.unwritten());
    std::vector<std::uint64_t> numbers;
    for (const Award& each : read_record_file(record.path()).awards)
        numbers.push_back(each.number);
    // Every row expects awards 1, 2 and 3, so a failed award 2 still reaches the file through the
    // third add.
    EXPECT_EQ(numbers, row.after_next);
    // Each award's line is in the file once: what reached it before the
    // fault is not written again.
    const std::string bytes = testing_support::read_all(QFile::encodeName(record.path()).toStdString());
    // Searching again from one past the first match finds any second copy. For example, after
    // datasync_io_error the line of award 2 was written before the refused sync, so the third add
    // must not write it again.
    for (std::uint64_t number = 1; number <= 3; ++number) {
        const std::string line = award_line(award(number));
        const std::size_t first = bytes.find(line);
        EXPECT_NE(first, std::string::npos) << number;
        EXPECT_EQ(bytes.find(line, first + 1), std::string::npos) << number;
    }
}

// The last argument names each instance after its row's label, for example
// Faults/RecordSyncFaults.a_refused_sync_or_write_is_known_and_mended_by_the_next_add/write_disk_full.
INSTANTIATE_TEST_SUITE_P(
    Faults, RecordSyncFaults,
    testing::Values(FaultRow{"datasync_not_supported", "datasync", EINVAL, false, scores::Step::sync, {1, 2, 3}},
                    FaultRow{"datasync_io_error", "datasync", EIO, true, scores::Step::sync, {1, 2, 3}},
                    FaultRow{"write_io_error", "write", EIO, true, scores::Step::write, {1, 2, 3}},
                    FaultRow{"write_disk_full", "write", ENOSPC, true, scores::Step::write, {1, 2, 3}}),
    [](const testing::TestParamInfo<FaultRow>& row) { return std::string(row.param.label); });

TEST_F(RecordSync, a_folder_sync_refused_at_the_first_award_is_done_again)
{
    // Armed before the first add, the fault hits the folder sync that only the add making the file
    // performs.
    interposed().fault = {"sync folder", EIO};
    Failure failure;
    calls_of_add(1, &failure);
    EXPECT_TRUE(failure.failed);
    EXPECT_EQ(failure.step, scores::Step::sync) << failure;
    // The second add is clean yet must sync the folder again, although the file already exists;
    // both awards must then be in the file.
    const std::vector<Call> calls = calls_of_add(2);
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const Call& c) { return c.name == "sync folder"; }));
    std::vector<std::uint64_t> numbers;
    for (const Award& each : read_record_file(record.path()).awards)
        numbers.push_back(each.number);
    EXPECT_EQ(numbers, (std::vector<std::uint64_t>{1, 2}));
}

} // namespace
