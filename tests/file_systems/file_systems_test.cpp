// The program's save on each file system a teacher meets, mounted for
// real: two lessons read back exactly with nothing left beside the file, a
// full stick, a stick made read-only, a stick pulled out mid-lesson and put
// back, one put back as it was, and two copies of the program saving in one
// folder.
#include "bench_folder.h"
#include "lesson_copy.h"
#include "score_file.h"
#include "stick.h"
#include "support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using file_systems::BenchFolder;
using file_systems::Closed;
using file_systems::Kind;
using file_systems::LessonCopy;
using file_systems::Points;
using file_systems::Stick;
using file_systems::whole_lesson;
using testing_support::entries_of;
using testing_support::first_difference;

namespace file_systems {
void PrintTo(Kind kind, std::ostream* out)
{
    *out << name_of(kind);
}

std::ostream& operator<<(std::ostream& out, const Closed& closed)
{
    out << closed.words;
    if (!closed.saved)
        out << " (step " << testing_support::step_name(closed.step) << ")";
    return out;
}
} // namespace file_systems

namespace {

const Points first_lesson = {{"张伟", 5}, {"陈静", 3}};
const Points second_lesson = {{"张伟", 2}, {"李娜", 4}, {"陈静", -1}};
// Another copy's lesson: names the first lesson gave, and no new one, so
// that the order of the names does not depend on who saved first.
const Points other_lesson = {{"陈静", 4}};

// A lesson whose file outgrows what a full disk still takes without a free
// cluster (NTFS keeps a file of under about 700 bytes in its file record).
Points many_names()
{
    Points points;
    for (int i = 0; i < 300; ++i)
        points.emplace_back("学生" + std::to_string(i), i);
    return points;
}

// The errno a full disk gives. SFTP has no word for a full disk: the
// server's ENOSPC reaches sshfs as a general failure, which it reports as
// EIO when the written data are flushed.
int full_errno(Kind kind)
{
    return kind == Kind::network ? EIO : ENOSPC;
}

void add(scores::ScoreTable& table, const Points& lesson)
{
    for (const auto& [utf8, points] : lesson) {
        scores::Name name;
        scores::decode_utf8(utf8, name);
        table.add_points(name, points);
    }
}

// What the file holds after these lessons, each adding its points.
scores::ScoreTable after(std::initializer_list<const Points*> lessons)
{
    scores::ScoreTable table;
    for (const Points* lesson : lessons)
        add(table, *lesson);
    return table;
}

class OnEach : public testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        if (const std::string reason = file_systems::unavailable(GetParam()); !reason.empty())
            GTEST_SKIP() << reason;
        bench_ = std::make_unique<BenchFolder>();
        stick_ = std::make_unique<Stick>(GetParam(), *bench_);
    }

    void TearDown() override
    {
        stick_.reset();
        bench_.reset();
    }

    Stick& stick() { return *stick_; }
    const BenchFolder& bench() const { return *bench_; }

    void save_first_lesson()
    {
        const Closed closed = whole_lesson(stick().folder(), first_lesson);
        ASSERT_TRUE(closed.saved) << closed;
    }

    // The score file in `folder` holds exactly `expected`, and the folder
    // nothing but `entries`.
    void expect_folder_holds(const std::string& folder, const scores::ScoreTable& expected,
                             const std::vector<std::string>& entries)
    {
        const std::string file = folder + "/" + scores::score_file_name;
        std::optional<scores::ScoreTable> read;
        try {
            read = scores::read_score_file(file);
        } catch (const scores::ScoreError& e) {
            FAIL() << "cannot read the file back: " << e.what();
        }
        ASSERT_TRUE(read.has_value()) << "no file at " << file;
        EXPECT_EQ(*read, expected) << first_difference(*read, expected);
        EXPECT_EQ(entries_of(folder), entries);
    }

    // The class's file holds exactly `expected`, alone in its folder.
    void expect_file_holds(const scores::ScoreTable& expected)
    {
        expect_folder_holds(stick().folder(), expected, {scores::score_file_name});
    }

private:
    std::unique_ptr<BenchFolder> bench_;
    std::unique_ptr<Stick> stick_;
};

TEST_P(OnEach, TwoLessonsAreReadBackExactlyWithNothingBesideTheFile)
{
    ASSERT_NO_FATAL_FAILURE(save_first_lesson());
    expect_file_holds(after({&first_lesson}));

    const Closed second = whole_lesson(stick().folder(), second_lesson);
    ASSERT_TRUE(second.saved) << second;
    EXPECT_FALSE(second.combined) << "nobody else saved since it started";
    expect_file_holds(after({&first_lesson, &second_lesson}));

    if (!stick().cannot_replug().empty())
        return;
    stick().replug();
    expect_file_holds(after({&first_lesson, &second_lesson}));
}

TEST_P(OnEach, AFullStickKeepsTheOldFileAndTheRetrySaves)
{
    if (const std::string reason = stick().cannot_fill(); !reason.empty())
        GTEST_SKIP() << reason;
    ASSERT_NO_FATAL_FAILURE(save_first_lesson());
    const Points big = many_names();
    LessonCopy lesson(stick().folder(), big);
    stick().fill();
    struct statvfs space {};
    ASSERT_EQ(::statvfs(stick().place().c_str(), &space), 0);
    EXPECT_EQ(space.f_bavail, 0u) << "blocks of " << space.f_bsize << " bytes still free";

    const Closed full = lesson.close();
    RecordProperty("full", full.words);
    EXPECT_FALSE(full.saved) << full;
    EXPECT_EQ(full.errnum, full_errno(GetParam())) << full;
    expect_file_holds(after({&first_lesson}));

    stick().free_space();
    const Closed retry = lesson.close();
    ASSERT_TRUE(retry.saved) << retry;
    expect_file_holds(after({&first_lesson, &big}));
}

TEST_P(OnEach, AReadOnlyStickSaysWhyAndLosesNothing)
{
    if (const std::string reason = stick().cannot_make_read_only(); !reason.empty())
        GTEST_SKIP() << reason;
    ASSERT_NO_FATAL_FAILURE(save_first_lesson());
    LessonCopy lesson(stick().folder(), second_lesson);
    stick().make_read_only();

    const Closed refused = lesson.close();
    RecordProperty("read_only", refused.words);
    EXPECT_FALSE(refused.saved) << refused;
    EXPECT_EQ(refused.errnum, EROFS) << refused;
    EXPECT_NE(refused.step, scores::Step::content) << refused;
    expect_file_holds(after({&first_lesson}));

    stick().make_writable();
    const Closed retry = lesson.close();
    ASSERT_TRUE(retry.saved) << retry;
    expect_file_holds(after({&first_lesson, &second_lesson}));
}

// How long a stick stays out. A FUSE file system keeps a folder's
// attributes for about a second: for that long a process working in the
// pulled-out folder still finds it where it was.
struct OutFor {
    const char* name;
    std::chrono::milliseconds time;
};

const OutFor a_while{"out for a while", std::chrono::milliseconds(1500)};
const OutFor out_for[] = {a_while, {"put back at once", std::chrono::milliseconds(0)}};

// Pulled out before "关闭", used for a lesson elsewhere, put back at the
// same place: the first "关闭" fails and writes nothing where the stick
// was, the next one saves into the stick, adding to what it holds now.
TEST_P(OnEach, AStickPulledOutMidLessonTakesTheSaveWhenPutBack)
{
    if (const std::string reason = stick().cannot_pull_out(); !reason.empty())
        GTEST_SKIP() << reason;
    for (const OutFor& out_time : out_for) {
        SCOPED_TRACE(out_time.name);
        std::remove(stick().score_file().c_str());
        ASSERT_NO_FATAL_FAILURE(save_first_lesson());
        LessonCopy lesson(stick().folder(), second_lesson);
        stick().pull_out();
        std::this_thread::sleep_for(out_time.time);

        const Closed out = lesson.close();
        RecordProperty(std::string("pulled_out, ") + out_time.name, out.words);
        EXPECT_FALSE(out.saved) << out;
        EXPECT_NE(out.errnum, 0) << out;
        EXPECT_EQ(entries_of(stick().place()), std::vector<std::string>{}) << "written where the stick was";

        stick().put_back();
        const Closed elsewhere = whole_lesson(stick().folder(), other_lesson);
        ASSERT_TRUE(elsewhere.saved) << elsewhere;
        const Closed back = lesson.close();
        EXPECT_TRUE(back.combined) << back;
        expect_file_holds(after({&first_lesson, &other_lesson, &second_lesson}));
    }
}

// Pulled out before "关闭" and put back as it was, nobody saving meanwhile:
// the stick comes back with another device number (and on some, another
// inode), yet its file holds what start-up read, so "关闭" saves over it and
// tells of no other window's save.
TEST_P(OnEach, AStickPutBackAsItWasIsSavedWithoutCombining)
{
    if (const std::string reason = stick().cannot_pull_out(); !reason.empty())
        GTEST_SKIP() << reason;
    ASSERT_NO_FATAL_FAILURE(save_first_lesson());
    LessonCopy lesson(stick().folder(), second_lesson);
    struct stat before {};
    ASSERT_EQ(::stat(stick().score_file().c_str(), &before), 0);
    stick().pull_out();
    stick().put_back();
    struct stat back_in {};
    ASSERT_EQ(::stat(stick().score_file().c_str(), &back_in), 0);
    RecordProperty("put_back", std::string(before.st_dev == back_in.st_dev ? "same device" : "another device") +
                                   (before.st_ino == back_in.st_ino ? ", same inode" : ", another inode"));

    const Closed back = lesson.close();
    ASSERT_TRUE(back.saved) << back;
    EXPECT_FALSE(back.combined) << back;
    expect_file_holds(after({&first_lesson, &second_lesson}));
}

// Where a lesson works when its file is at the stick's root: in that root,
// or in a folder on the computer whose zsm1.pkl is a link onto the stick.
struct RootLayout {
    const char* name;
    bool linked;
};

const RootLayout root_layouts[] = {{"working at the root", false}, {"a link onto the root", true}};

// The class's file at the stick's root, the stick pulled out: the folder it
// was mounted on is still there, empty, on the computer's own disk. "关闭"
// must not save there, where nobody would look for the lesson: it fails
// until the stick is back, and then saves into the stick.
TEST_P(OnEach, AStickPulledOutFromUnderItsRootFolderTakesTheSaveNotTheComputer)
{
    if (const std::string reason = stick().cannot_pull_out(); !reason.empty())
        GTEST_SKIP() << reason;
    const std::string root = stick().place();
    for (const RootLayout& layout : root_layouts) {
        SCOPED_TRACE(layout.name);
        std::remove((root + "/" + scores::score_file_name).c_str());
        const Closed first = whole_lesson(root, first_lesson);
        ASSERT_TRUE(first.saved) << first;
        std::string works_in = root;
        if (layout.linked) {
            works_in = bench().folder("linked");
            ASSERT_EQ(::symlink((root + "/" + scores::score_file_name).c_str(),
                                (works_in + "/" + scores::score_file_name).c_str()),
                      0);
        }
        LessonCopy lesson(works_in, second_lesson);
        stick().pull_out();
        std::this_thread::sleep_for(a_while.time);

        const Closed out = lesson.close();
        RecordProperty(std::string("pulled_out_at_root, ") + layout.name, out.words);
        EXPECT_FALSE(out.saved) << out;
        ASSERT_EQ(entries_of(root), std::vector<std::string>{})
            << "saved on the computer's own disk, where the stick was";

        stick().put_back();
        const Closed back = lesson.close();
        ASSERT_TRUE(back.saved) << back;
        expect_folder_holds(root, after({&first_lesson, &second_lesson}), {"CLASS", scores::score_file_name});
    }
}

struct TwoCopies {
    const char* name;
    bool at_once;  // both press "关闭" together; else one after the other
};

const TwoCopies two_copies[] = {{"in turn", false}, {"at once", true}};
constexpr int rounds = 3;

// Two windows of the class open together, both record, both close: every
// point of both stays, round after round.
TEST_P(OnEach, TwoCopiesSavingLoseNothing)
{
    for (const TwoCopies& saving : two_copies) {
        SCOPED_TRACE(saving.name);
        ASSERT_NO_FATAL_FAILURE(save_first_lesson());
        scores::ScoreTable expected = after({&first_lesson});
        for (int round = 0; round < rounds; ++round) {
            LessonCopy one(stick().folder(), second_lesson);
            LessonCopy two(stick().folder(), other_lesson);
            Closed first;
            Closed second;
            if (saving.at_once) {
                one.press_close();
                two.press_close();
                first = one.outcome();
                second = two.outcome();
            } else {
                first = one.close();
                second = two.close();
            }
            EXPECT_TRUE(first.saved) << first;
            EXPECT_TRUE(second.saved) << second;
            EXPECT_EQ(int(first.combined) + int(second.combined), 1) << "the copy that saved second adds up";
            add(expected, second_lesson);
            add(expected, other_lesson);
        }
        expect_file_holds(expected);
        ASSERT_EQ(std::remove(stick().score_file().c_str()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(FileSystems, OnEach,
                         testing::Values(Kind::host, Kind::tmpfs, Kind::ext4, Kind::exfat, Kind::fat32,
                                         Kind::ntfs, Kind::network),
                         [](const testing::TestParamInfo<Kind>& kind) {
                             return std::string(file_systems::name_of(kind.param));
                         });

} // namespace
