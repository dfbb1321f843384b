// The save at "关闭" as two copies of the program meet it: a file that
// another copy saved since start-up gets this lesson's points added, a file
// start-up read is saved over without being read again, and one whose
// bytes are still those start-up read is no change, whatever a stat says.
#include "file_calls.h"
#include "lesson_save.h"
#include "score_stream.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

#ifdef _WIN32
#include <windows.h>

#include "wide_text.h"
#endif

using scores::LessonSaved;
using scores::load_score_file;
using scores::read_score_file;
using scores::save_lesson;
using scores::ScoreTable;
using scores::SeenFile;
using scores::Step;
using testing_support::entries_of;
using testing_support::Failure;
using testing_support::failure_of;
using testing_support::table;
using testing_support::TempDir;
using testing_support::write_all;

namespace {

// One copy of the program: the lesson as its window holds it, from what
// start-up read.
struct Copy {
    scores::Lesson lesson;

    explicit Copy(const std::string& path, const ScoreTable& initial = testing_support::table({{U"张伟", 0}, {U"陈静", 0}}))
    {
        scores::LoadedFile loaded = load_score_file(path);
        lesson.table = loaded.table.value_or(initial);
        lesson.seen = loaded.seen;
    }

    void give(const std::u32string& name, const mpz_class& points) { scores::give_points(lesson, name, points); }

    // "关闭" in a window that stays.
    LessonSaved save(const std::string& path) { return save_lesson(lesson, path); }
};

void expect_failure(const Failure& failure, Step step, int errnum)
{
    EXPECT_TRUE(failure.failed) << "the step succeeded";
    EXPECT_EQ(failure.step, step) << failure;
    EXPECT_EQ(failure.errnum, errnum) << failure;
}

platform::Stat stat_of(const std::string& path)
{
    platform::Stat st {};
    EXPECT_EQ(platform::stat(path, st), 0) << path;
    return st;
}

#ifdef _WIN32
// Windows keeps a file's times in steps of 100 ns.
void set_modified(const std::string& path, const timespec& when)
{
    constexpr std::uint64_t ticks_1601_to_1970 = 116444736000000000ULL;
    const std::uint64_t ticks =
        std::uint64_t(when.tv_sec) * 10000000 + std::uint64_t(when.tv_nsec) / 100 + ticks_1601_to_1970;
    const FILETIME time{DWORD(ticks & 0xffffffffU), DWORD(ticks >> 32)};
    const HANDLE file = CreateFileW(platform::wide_path(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const bool set = SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
    ASSERT_TRUE(set);
}
#else
void set_modified(const std::string& path, const timespec& when)
{
    const timespec times[2] = {{0, UTIME_OMIT}, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}
#endif

// Writes the stream of `t` over the file's bytes, keeping its inode.
void write_in_place(const std::string& path, const ScoreTable& t)
{
    const std::string bytes = scores::encode_score_stream(t);
    const int fd = platform::open(path, O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(platform::write(fd, bytes.data(), bytes.size()), std::int64_t(bytes.size()));
    platform::close(fd);
}

#ifdef _WIN32
// Windows locks the folder through a hidden file in it.
const std::vector<std::string> saved_entries = {".chengzhang-lock", "zsm1.pkl"};
#else
const std::vector<std::string> saved_entries = {"zsm1.pkl"};
#endif

class LessonSave : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.file("zsm1.pkl");
};

} // namespace

// Start-up finds no file; another copy saves one during the lesson; "关闭"
// adds this lesson's points to it instead of replacing it.
TEST_F(LessonSave, MergesIntoAFileThatAppearedSinceStartUp)
{
    Copy window(path);
    EXPECT_FALSE(window.lesson.seen.present);
    window.give(U"张伟", 5);
    scores::write_score_file(table({{U"陈静", 40}, {U"张伟", 35}}), path);

    const LessonSaved saved = window.save(path);
    const auto expected = table({{U"陈静", 40}, {U"张伟", 40}});
    EXPECT_TRUE(saved.combined);
    EXPECT_EQ(window.lesson.table, expected);
    EXPECT_TRUE(window.lesson.added.empty());
    EXPECT_EQ(read_score_file(path), expected);
    EXPECT_EQ(saved.file, path);
    EXPECT_TRUE(window.lesson.seen.present);
    ASSERT_TRUE(window.lesson.seen.identity.has_value());
    EXPECT_EQ(window.lesson.seen.identity->inode, stat_of(path).st_ino);
}

// The file start-up read, unchanged by all a stat sees, is not read again:
// bytes changed behind the stat's back are saved over with the window's
// table, not merged.
TEST_F(LessonSave, SavesOverTheFileStartUpReadWithoutReadingIt)
{
    scores::write_score_file(table({{U"a", 1}, {U"b", 2}}), path);
    Copy window(path);
    window.give(U"b", 3);
    const timespec modified = stat_of(path).st_mtim;
    write_in_place(path, table({{U"a", 7}, {U"b", 2}}));
    set_modified(path, modified);

    const LessonSaved saved = window.save(path);
    EXPECT_FALSE(saved.combined);
    EXPECT_EQ(read_score_file(path), table({{U"a", 1}, {U"b", 5}}));
}

struct Change {
    const char* what;
    std::function<void(const std::string& path, const ScoreTable& other)> make;
};

std::ostream& operator<<(std::ostream& out, const Change& c)
{
    return out << c.what;
}

class ChangedFile : public LessonSave, public ::testing::WithParamInterface<Change> {};

// Each thing a stat compares tells a changed file on its own: the others
// are kept as start-up saw them.
const Change changes[] = {
    {"replaced by another copy's save, same size and time",
     [](const std::string& path, const ScoreTable& other) {
         const timespec modified = stat_of(path).st_mtim;
         scores::write_score_file(other, path + ".other");
         set_modified(path + ".other", modified);
         ASSERT_EQ(platform::rename(path + ".other", path), 0);
     }},
    {"written in place to another size, same time",
     [](const std::string& path, const ScoreTable& other) {
         const timespec modified = stat_of(path).st_mtim;
         ScoreTable longer = other;
         longer.set(U"转来的同学", 0);
         write_in_place(path, longer);
         set_modified(path, modified);
     }},
    {"written in place to the same size, a later time",
     [](const std::string& path, const ScoreTable& other) {
         timespec modified = stat_of(path).st_mtim;
         write_in_place(path, other);
         modified.tv_sec += 2;
         set_modified(path, modified);
     }},
    {"written in place to the same size within the same second",
     [](const std::string& path, const ScoreTable& other) {
         timespec modified = stat_of(path).st_mtim;
         write_in_place(path, other);
         modified.tv_nsec = modified.tv_nsec == 0 ? 1 : modified.tv_nsec - 1;
         set_modified(path, modified);
     }},
};

TEST_P(ChangedFile, IsReadAgainAndMerged)
{
    scores::write_score_file(table({{U"a", 1}, {U"b", 2}}), path);
    Copy window(path);
    window.give(U"b", 3);
    GetParam().make(path, table({{U"a", 7}, {U"b", 2}}));
    const ScoreTable now = *read_score_file(path);

    const LessonSaved saved = window.save(path);
    EXPECT_TRUE(saved.combined);
    ScoreTable expected = now;
    expected.add_points(U"b", 3);
    EXPECT_EQ(read_score_file(path), expected);
}

INSTANTIATE_TEST_SUITE_P(WaysToChange, ChangedFile, ::testing::ValuesIn(changes),
                         [](const ::testing::TestParamInfo<Change>& param) { return "change" + std::to_string(param.index); });

struct SameBytes {
    const char* what;
    // Changes what a stat sees of the file, or what start-up remembered of
    // it, keeping the bytes.
    std::function<void(const std::string& path, SeenFile& seen)> make;
};

std::ostream& operator<<(std::ostream& out, const SameBytes& c)
{
    return out << c.what;
}

class FileWithTheSameBytes : public LessonSave, public ::testing::WithParamInterface<SameBytes> {};

const SameBytes same_bytes[] = {
    {"the stick put back, with another device number",
     [](const std::string&, SeenFile& seen) { ++seen.identity->device; }},
    {"copied back over itself: another inode and time",
     [](const std::string& path, SeenFile&) {
         write_all(path + ".copy", testing_support::read_all(path));
         ASSERT_EQ(platform::rename(path + ".copy", path), 0);
     }},
    {"rewritten in place with the same bytes, a later time",
     [](const std::string& path, SeenFile&) {
         timespec modified = stat_of(path).st_mtim;
         write_all(path, testing_support::read_all(path));
         modified.tv_sec += 2;
         set_modified(path, modified);
     }},
};

// A file whose bytes are those start-up read is no change, whatever a stat
// says of it: the window's table is saved, and nothing is told.
TEST_P(FileWithTheSameBytes, IsSavedOverWithoutCombining)
{
    scores::write_score_file(table({{U"a", 1}, {U"b", 2}}), path);
    Copy window(path);
    window.give(U"b", 3);
    window.give(U"c", 4);
    GetParam().make(path, window.lesson.seen);

    const LessonSaved saved = window.save(path);
    EXPECT_FALSE(saved.combined);
    EXPECT_EQ(read_score_file(path), table({{U"a", 1}, {U"b", 5}, {U"c", 4}}));
    EXPECT_TRUE(window.lesson.added.empty());
}

INSTANTIATE_TEST_SUITE_P(WaysToKeepTheBytes, FileWithTheSameBytes, ::testing::ValuesIn(same_bytes),
                         [](const ::testing::TestParamInfo<SameBytes>& param) { return "same" + std::to_string(param.index); });

// A file gone since start-up (moved away by the teacher) holds nothing the
// window lacks: the window's table is saved whole.
TEST_F(LessonSave, SavesTheWindowsTableWhereTheFileIsGone)
{
    scores::write_score_file(table({{U"a", 1}, {U"b", 2}}), path);
    Copy window(path);
    window.give(U"a", 4);
    ASSERT_EQ(platform::unlink(path), 0);
    EXPECT_FALSE(window.save(path).combined);
    EXPECT_EQ(read_score_file(path), table({{U"a", 5}, {U"b", 2}}));
}

// Two copies started on one file close in turn, and the first one closes
// once more: every point of both stays.
TEST_F(LessonSave, TwoCopiesSavingInTurnLoseNothing)
{
    scores::write_score_file(table({{U"a", 10}}), path);
    Copy first(path);
    Copy second(path);
    first.give(U"a", 5);
    EXPECT_FALSE(first.save(path).combined);
    second.give(U"a", 2);
    second.give(U"b", 3);
    EXPECT_TRUE(second.save(path).combined);
    EXPECT_EQ(read_score_file(path), table({{U"a", 17}, {U"b", 3}}));
    first.give(U"a", 1);
    EXPECT_TRUE(first.save(path).combined);
    EXPECT_EQ(read_score_file(path), table({{U"a", 18}, {U"b", 3}}));
    EXPECT_EQ(entries_of(dir.path()), saved_entries);
}

// A copy's own save is what its next save compares with.
TEST_F(LessonSave, SavingAgainAloneCombinesNothing)
{
    Copy window(path);
    for (int lesson = 1; lesson <= 3; ++lesson) {
        window.give(U"张伟", lesson);
        EXPECT_FALSE(window.save(path).combined) << "save " << lesson;
    }
    EXPECT_EQ(read_score_file(path), table({{U"张伟", 6}, {U"陈静", 0}}));
}

// A changed file that cannot be read is no file to save over: the save
// fails and the file stays as it is.
TEST_F(LessonSave, RefusesToSaveOverAChangedFileItCannotRead)
{
    Copy window(path);
    window.give(U"张伟", 5);
    write_all(path, "not a score file");
    expect_failure(failure_of([&] { window.save(path); }), Step::content, 0);
    EXPECT_EQ(testing_support::read_all(path), "not a score file");
}

// Links and other users: Linux's own.
#ifndef _WIN32
// zsm1.pkl a link onto a stick that is not plugged in: start-up begins
// with no file, "关闭" fails naming the file on the stick, and once the
// stick is back the save adds this lesson to the stick's file.
TEST_F(LessonSave, LinkOntoAStickPluggedInOnlyLater)
{
    const std::string stick = dir.file("stick");
    const std::string target = stick + "/zsm1.pkl";
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    Copy window(path);
    EXPECT_FALSE(window.lesson.seen.present);
    window.give(U"张伟", 5);

    const Failure absent = failure_of([&] { window.save(path); });
    expect_failure(absent, Step::check_target, ENOENT);
    EXPECT_EQ(absent.text.rfind(target + ": ", 0), 0u) << "names the link's target: " << absent;

    ASSERT_EQ(::mkdir(stick.c_str(), 0755), 0);
    scores::write_score_file(table({{U"陈静", 40}, {U"张伟", 35}}), target);
    EXPECT_TRUE(window.save(path).combined);
    EXPECT_EQ(read_score_file(target), table({{U"陈静", 40}, {U"张伟", 40}}));
    struct stat link {};
    ASSERT_EQ(::lstat(path.c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
}

// What start-up cannot examine fails start-up: taking it for absent would
// let the initial table replace the real scores at the next save.
TEST_F(LessonSave, StartUpFailsWhereTheFileCannotBeExamined)
{
    ASSERT_EQ(::symlink("zsm1.pkl", path.c_str()), 0);
    expect_failure(failure_of([&] { load_score_file(path); }), Step::examine, ELOOP);
    const std::string plain = dir.file("plain");
    write_all(plain, "a file, not a folder");
    expect_failure(failure_of([&] { load_score_file(plain + "/zsm1.pkl"); }), Step::examine, ENOTDIR);
}

// A link whose target cannot be examined (a folder on the way this user may
// not enter; a stick whose driver is gone) names that target.
TEST_F(LessonSave, NamesTheLinksTargetThatCannotBeExamined)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become the user nobody";
    const std::string locked = dir.file("locked");
    ASSERT_EQ(::mkdir(locked.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    ASSERT_EQ(::symlink((locked + "/zsm1.pkl").c_str(), path.c_str()), 0);
    const Failure failure = testing_support::failure_as(65534, 65534, 022, [&] {
        scores::Lesson lesson;
        scores::give_points(lesson, U"张伟", 5);
        save_lesson(lesson, path);
    });
    expect_failure(failure, Step::check_target, EACCES);
    EXPECT_EQ(failure.text.rfind(locked + "/zsm1.pkl: ", 0), 0u) << failure;
    EXPECT_EQ(entries_of(locked), std::vector<std::string>{});
}

TEST_F(LessonSave, StartUpFailsBehindAFolderItMayNotEnter)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become the user nobody";
    const std::string locked = dir.file("locked");
    ASSERT_EQ(::mkdir(locked.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    scores::write_score_file(table({{U"a", 1}}), locked + "/zsm1.pkl");
    const Failure failure =
        testing_support::failure_as(65534, 65534, 022, [&] { load_score_file(locked + "/zsm1.pkl"); });
    expect_failure(failure, Step::examine, EACCES);
}
#endif
