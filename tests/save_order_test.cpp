// The order of a save's system calls and what each failure among them
// gives, seen through this program's own definitions of the calls, which
// stand in front of the C library's (the score keeping core is linked into
// this executable, so its calls come here first).
#include "lesson_save.h"
#include "score_file.h"
#include "score_stream.h"
#include "interposed_calls.h"
#include "support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace scores;
using testing_support::creates_file;
using testing_support::is_folder;
using testing_support::real_call;
using testing_support::access_acl_of;
using testing_support::Failure;
using testing_support::failure_of;
using testing_support::entries_of;
using testing_support::inode_of;
using testing_support::read_all;
using testing_support::step_name;
using testing_support::table;
using testing_support::TempDir;

namespace {

// What the interposed calls do: note themselves while a test records, and
// fail once with a chosen errno.
struct Interposed {
    bool recording = false;
    std::vector<std::string> calls;
    std::optional<std::pair<std::string, int>> fault;
    // The faulty call (a rename) takes effect before it fails, as over a
    // network folder that loses the reply; `then` runs right after it.
    bool fault_after_effect = false;
    std::function<void()> then;
    bool no_anonymous_files = false;
    // Whether another open of the save's new file could lock it, tried
    // at each write and rename: "locked" or "unlocked".
    bool probe_locks = false;
    std::vector<std::string> lock_probes;
};

Interposed& interposed()
{
    static Interposed state;
    return state;
}

// Notes the call (once for a run of the same call) and says whether it is
// to fail now; errno is then set.
bool note_and_fail(const std::string& call)
{
    Interposed& s = interposed();
    if (!s.recording)
        return false;
    if (s.calls.empty() || s.calls.back() != call)
        s.calls.push_back(call);
    if (s.fault && s.fault->first == call) {
        errno = s.fault->second;
        s.fault.reset();
        return true;
    }
    return false;
}

// Tries the lock another copy's clean-up of stale saves would take, through
// an open of its own, and notes whether the file was locked against it.
void probe_lock(const std::string& file)
{
    Interposed& s = interposed();
    if (!s.recording || !s.probe_locks)
        return;
    const int other = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (other < 0) {
        s.lock_probes.push_back("cannot open " + file);
        return;
    }
    const bool taken = ::flock(other, LOCK_EX | LOCK_NB) == 0;
    s.lock_probes.push_back(taken ? "unlocked" : errno == EWOULDBLOCK ? "locked" : "lock failed");
    ::close(other);
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (creates_file(flags)) {
        va_list args;
        va_start(args, flags);
        mode = mode_t(va_arg(args, int));
        va_end(args);
    }
    char bits[8];
    std::snprintf(bits, sizeof bits, " %o", unsigned(mode));
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        if (note_and_fail(std::string("create anonymous") + bits))
            return -1;
        if (interposed().recording && interposed().no_anonymous_files) {
            errno = EOPNOTSUPP;
            return -1;
        }
    } else if ((flags & O_CREAT) && note_and_fail(std::string("create named") + bits)) {
        return -1;
    }
    static const auto next = real_call<int (*)(const char*, int, ...)>("open");
    return next(path, flags, mode);
}

// A fault with errno 0 is a write that takes nothing.
ssize_t write(int fd, const void* data, size_t size)
{
    if (fd > 2)
        probe_lock("/proc/self/fd/" + std::to_string(fd));
    if (fd > 2 && note_and_fail("write"))
        return errno ? -1 : 0;
    static const auto next = real_call<ssize_t (*)(int, const void*, size_t)>("write");
    return next(fd, data, size);
}

int fsync(int fd)
{
    if (note_and_fail(is_folder(fd) ? "sync folder" : "sync file"))
        return -1;
    static const auto next = real_call<int (*)(int)>("fsync");
    return next(fd);
}

int fchown(int fd, uid_t owner, gid_t group) noexcept
{
    if (note_and_fail("chown"))
        return -1;
    static const auto next = real_call<int (*)(int, uid_t, gid_t)>("fchown");
    return next(fd, owner, group);
}

int fchmod(int fd, mode_t mode) noexcept
{
    if (note_and_fail("chmod"))
        return -1;
    static const auto next = real_call<int (*)(int, mode_t)>("fchmod");
    return next(fd, mode);
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) noexcept
{
    if (note_and_fail("link"))
        return -1;
    static const auto next = real_call<int (*)(int, const char*, int, const char*, int)>("linkat");
    return next(from_dir, from, to_dir, to, flags);
}

int rename(const char* from, const char* to) noexcept
{
    probe_lock(from);
    Interposed& s = interposed();
    const bool after = s.fault_after_effect;
    if (!after && note_and_fail("rename"))
        return -1;
    static const auto next = real_call<int (*)(const char*, const char*)>("rename");
    const int done = next(from, to);
    if (!after || done != 0 || !note_and_fail("rename"))
        return done;
    const int error = errno;
    if (s.then)
        s.then();
    errno = error;
    return -1;
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) noexcept
{
    if (note_and_fail("set acl"))
        return -1;
    static const auto next = real_call<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr");
    return next(fd, name, value, size, flags);
}

int fremovexattr(int fd, const char* name) noexcept
{
    if (note_and_fail("drop acl"))
        return -1;
    static const auto next = real_call<int (*)(int, const char*)>("fremovexattr");
    return next(fd, name);
}

int fallocate(int fd, int mode, off_t offset, off_t length)
{
    if (note_and_fail("reserve"))
        return -1;
    static const auto next = real_call<int (*)(int, int, off_t, off_t)>("fallocate");
    return next(fd, mode, offset, length);
}

int ftruncate(int fd, off_t length) noexcept
{
    if (note_and_fail("cut"))
        return -1;
    static const auto next = real_call<int (*)(int, off_t)>("ftruncate");
    return next(fd, length);
}

} // extern "C"

namespace {

using Calls = std::vector<std::string>;

const ScoreTable old_table = table({{U"旧", 1}, {U"old", 2}});
const ScoreTable new_table = table({{U"新", 3}});

class SaveCalls : public ::testing::Test {
protected:
    void TearDown() override { interposed() = Interposed(); }

    // Saves the new table with the calls noted; the failure it gave.
    Failure save(std::optional<std::pair<std::string, int>> fault = {})
    {
        interposed().calls.clear();
        interposed().fault = std::move(fault);
        interposed().recording = true;
        const Failure failure = failure_of([&] { write_score_file(new_table, path); });
        interposed().recording = false;
        return failure;
    }

    // A second name for the file, so that the save writes in place.
    void link_twice()
    {
        write_score_file(old_table, path);
        ASSERT_EQ(::link(path.c_str(), dir.file("second").c_str()), 0);
    }

    TempDir dir;
    const std::string path = dir.file("zsm1.pkl");
};

// A first file is made as a plain creation would make it (the umask or the
// folder's default ACL decide its bits); a new file that takes an old one's
// place is made 0600 and gets the old bits before the first byte.
TEST_F(SaveCalls, SyncTheFileThenRenameThenSyncTheFolder)
{
    EXPECT_FALSE(save().failed);
    EXPECT_EQ(interposed().calls,
              (Calls{"create anonymous 666", "write", "sync file", "link", "rename", "sync folder"}));
    write_score_file(old_table, path);
    EXPECT_FALSE(save().failed);
    EXPECT_EQ(interposed().calls,
              (Calls{"create anonymous 600", "drop acl", "chmod", "write", "sync file", "link", "rename",
                     "sync folder"}));
    EXPECT_EQ(read_all(path), encode_score_stream(new_table));
}

// Owner and group before the mode: a change of owner or group clears
// set-group-id.
TEST_F(SaveCalls, GiveOwnerAndGroupBeforeTheMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    write_score_file(old_table, path);
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_FALSE(save().failed);
    EXPECT_EQ(interposed().calls, (Calls{"create anonymous 600", "chown", "drop acl", "chmod", "write",
                                         "sync file", "link", "rename", "sync folder"}));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(SaveCalls, AWriteThatTakesNothingFails)
{
    write_score_file(old_table, path);
    const Failure failure = save(std::pair("write", 0));
    EXPECT_TRUE(failure.failed);
    EXPECT_STREQ(step_name(failure.step), step_name(Step::write)) << failure;
    EXPECT_EQ(failure.errnum, EIO) << failure;
    EXPECT_EQ(read_all(path), encode_score_stream(old_table));
}

TEST_F(SaveCalls, NameTheNewFileAtOnceWhereNoAnonymousFileCanBeMade)
{
    write_score_file(old_table, path);
    interposed().no_anonymous_files = true;
    EXPECT_FALSE(save().failed);
    EXPECT_EQ(interposed().calls,
              (Calls{"create anonymous 600", "create named 600", "drop acl", "chmod", "write", "sync file",
                     "rename", "sync folder"}));
    EXPECT_EQ(read_all(path), encode_score_stream(new_table));
    EXPECT_EQ(entries_of(dir.path()), Calls{"zsm1.pkl"});
}

TEST_F(SaveCalls, InPlaceReserveWriteCutThenSync)
{
    link_twice();
    EXPECT_FALSE(save().failed);
    EXPECT_EQ(interposed().calls, (Calls{"reserve", "write", "cut", "sync file"}));
    EXPECT_EQ(read_all(dir.file("second")), encode_score_stream(new_table));
}

// A first file where the folder takes no file of the saving name (short
// names only) is made under its own name and written in place.
TEST_F(SaveCalls, AFirstFileWhereTheSavingNameIsRefusedIsMadeUnderItsOwn)
{
    for (const int errnum : {ENAMETOOLONG, EINVAL}) {
        SCOPED_TRACE("errno " + std::to_string(errnum));
        ::unlink(path.c_str());
        interposed().no_anonymous_files = true;
        EXPECT_FALSE(save(std::pair("create named 666", errnum)).failed);
        EXPECT_EQ(interposed().calls, (Calls{"create anonymous 666", "create named 666", "reserve", "write", "cut",
                                             "sync file", "sync folder"}));
        EXPECT_EQ(read_all(path), encode_score_stream(new_table));
        EXPECT_EQ(entries_of(dir.path()), Calls{"zsm1.pkl"});
    }
}

// The save's new file is locked whenever it has a name, so that another
// copy's clean-up of stale saves can never take it: from its creation
// under the saving name (no anonymous files here) or from its link.
TEST_F(SaveCalls, TheNewFileIsLockedWheneverItHasAName)
{
    for (const bool anonymous : {true, false}) {
        SCOPED_TRACE(anonymous ? "anonymous, then linked" : "named at once");
        write_score_file(old_table, path);
        interposed().no_anonymous_files = !anonymous;
        interposed().probe_locks = true;
        interposed().lock_probes.clear();
        EXPECT_FALSE(save().failed);
        const std::vector<std::string>& probes = interposed().lock_probes;
        ASSERT_GE(probes.size(), 2u) << "a write and the rename";
        EXPECT_EQ(std::count(probes.begin(), probes.end(), "locked"), std::ptrdiff_t(probes.size()))
            << testing::PrintToString(probes);
        EXPECT_EQ(read_all(path), encode_score_stream(new_table));
    }
}

// Where the file system keeps no modes (a FAT stick: fchmod says ENOSYS,
// EPERM or EOPNOTSUPP) the new file shows the bits every file there
// shows: when they are the old file's, the rename goes on; when not, the
// file is written in place and keeps its bits.
TEST_F(SaveCalls, AFileSystemWithoutModesIsNoFailure)
{
    struct Case {
        mode_t old_mode;
        bool renamed;
    };
    for (const int errnum : {ENOSYS, EPERM, EOPNOTSUPP})
        for (const Case c : {Case{0600, true}, Case{0640, false}}) {
            SCOPED_TRACE("errno " + std::to_string(errnum) + ", old mode " + std::to_string(c.old_mode));
            write_score_file(old_table, path);
            ASSERT_EQ(::chmod(path.c_str(), c.old_mode), 0);
            const ino_t before = inode_of(path);
            EXPECT_FALSE(save(std::pair("chmod", errnum)).failed);
            EXPECT_EQ(inode_of(path) != before, c.renamed);
            struct stat st {};
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.old_mode);
            EXPECT_EQ(read_all(path), encode_score_stream(new_table));
            EXPECT_EQ(entries_of(dir.path()), Calls{"zsm1.pkl"});
        }
}

// An owner the file system cannot give (no owners kept, or this user may
// not) is kept by writing in place.
TEST_F(SaveCalls, AnOwnerThatCannotBeGivenIsKeptInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    for (const int errnum : {ENOSYS, EPERM, EOPNOTSUPP}) {
        SCOPED_TRACE("errno " + std::to_string(errnum));
        write_score_file(old_table, path);
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        const ino_t before = inode_of(path);
        EXPECT_FALSE(save(std::pair("chown", errnum)).failed);
        EXPECT_EQ(inode_of(path), before);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(read_all(path), encode_score_stream(new_table));
        ASSERT_EQ(::unlink(path.c_str()), 0);
    }
}

// An access ACL the new file cannot be given is kept by writing in place.
TEST_F(SaveCalls, AnAclThatCannotBeGivenIsKeptInPlace)
{
    write_score_file(old_table, path);
    const std::string command = "setfacl -m u:65534:r '" + path + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "no ACLs on this file system";
    const ino_t before = inode_of(path);
    const std::string acl = access_acl_of(path);
    ASSERT_FALSE(acl.empty());
    EXPECT_FALSE(save(std::pair("set acl", EOPNOTSUPP)).failed);
    EXPECT_EQ(inode_of(path), before);
    EXPECT_EQ(access_acl_of(path), acl);
    EXPECT_EQ(read_all(path), encode_score_stream(new_table));
}

struct FaultCase {
    const char* what;
    bool in_place;
    bool named;
    std::string call;
    int errnum;
    std::optional<Step> step;  // none: the save succeeds all the same
    bool old_file_whole;
};

const std::vector<FaultCase> fault_cases = {
    {"file sync fails", false, false, "sync file", EIO, Step::sync, true},
    {"write fails", false, false, "write", EIO, Step::write, true},
    {"disk full", false, false, "write", ENOSPC, Step::write, true},
    {"naming fails", false, false, "link", EIO, Step::rename, true},
    {"rename fails", false, false, "rename", EXDEV, Step::rename, true},
    {"rename refused", false, false, "rename", EPERM, {}, false},
    {"rename not allowed", false, false, "rename", EACCES, {}, false},
    {"folder sync fails", false, false, "sync folder", EIO, Step::sync, false},
    {"anonymous file refused", false, false, "create anonymous 600", EACCES, {}, false},
    {"named file cannot be made", false, true, "create named 600", ENOSPC, Step::create, true},
    {"mode cannot be set", false, false, "chmod", EIO, Step::create, true},
    {"no modes kept here", false, false, "chmod", ENOSYS, {}, false},
    {"modes not kept, refused", false, false, "chmod", EPERM, {}, false},
    {"modes not supported", false, false, "chmod", EOPNOTSUPP, {}, false},
    {"inherited ACL cannot be dropped", false, false, "drop acl", EIO, {}, false},
    {"saving name too long here", false, true, "create named 600", ENAMETOOLONG, {}, false},
    {"saving name not allowed here", false, true, "create named 600", EINVAL, {}, false},
    {"named file's rename fails", false, true, "rename", EXDEV, Step::rename, true},
    {"no space to reserve", true, false, "reserve", ENOSPC, Step::write_in_place, true},
    {"no reserving here", true, false, "reserve", EOPNOTSUPP, {}, false},
    {"in-place write fails", true, false, "write", ENOSPC, Step::write_in_place, false},
    {"cut fails", true, false, "cut", EIO, Step::write_in_place, false},
    {"in-place sync fails", true, false, "sync file", EIO, Step::sync, false},
};

TEST_F(SaveCalls, EachFailureNamesItsStepAndLeavesNoOtherFile)
{
    for (const FaultCase& c : fault_cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        const std::string file = folder.file("zsm1.pkl");
        write_score_file(old_table, file);
        if (c.in_place) {
            ASSERT_EQ(::link(file.c_str(), folder.file("second").c_str()), 0);
        }
        interposed().no_anonymous_files = c.named;
        interposed().calls.clear();
        interposed().fault = std::pair(c.call, c.errnum);
        interposed().recording = true;
        const Failure failure = failure_of([&] { write_score_file(new_table, file); });
        interposed().recording = false;
        EXPECT_FALSE(interposed().fault.has_value()) << "the call never came";
        if (c.step) {
            EXPECT_TRUE(failure.failed);
            EXPECT_STREQ(step_name(failure.step), step_name(*c.step)) << failure;
            EXPECT_EQ(failure.errnum, c.errnum) << failure;
        } else {
            EXPECT_FALSE(failure.failed) << failure;
            EXPECT_EQ(read_all(file), encode_score_stream(new_table));
        }
        if (c.old_file_whole) {
            EXPECT_EQ(read_all(file), encode_score_stream(old_table));
        }
        const Calls left = c.in_place ? Calls{"second", "zsm1.pkl"} : Calls{"zsm1.pkl"};
        EXPECT_EQ(entries_of(folder.path()), left);
    }
}

// A save that failed once it had begun to write is told as a failure, and
// the next "关闭" saves the lesson once: where the file holds what the
// failed save wrote (a flush failed after the rename or after writing in
// place; a rename happened yet reported EIO, even with the stick pulled
// out right after it, so that nothing could be read back then), that save
// is done and only the points given since are added to it; where it holds
// the old file (a flush before the rename, a rename that did not happen),
// the whole lesson is written then. Another window's save, before the
// failed one or between it and the next, is added to and told.
struct LateFault {
    const char* what;
    bool in_place;
    std::string call;
    Step step;
    bool after_effect;  // the call took effect before it failed
    bool pulled;        // the stick is pulled out right after it and put back before the next save
};

const std::vector<LateFault> late_faults = {
    {"folder sync after the rename", false, "sync folder", Step::sync, false, false},
    {"sync after writing in place", true, "sync file", Step::sync, false, false},
    {"file sync before the rename", false, "sync file", Step::sync, false, false},
    {"rename that did not happen", false, "rename", Step::rename, false, false},
    {"rename that happened yet reported EIO", false, "rename", Step::rename, true, false},
    {"rename that happened, then the stick was pulled out", false, "rename", Step::rename, true, true},
};

// When another window saves 陈静 3 into the file.
enum class OtherWindow { never, before_the_failed_save, before_the_next };

const char* when(OtherWindow other)
{
    switch (other) {
    case OtherWindow::never: return "";
    case OtherWindow::before_the_failed_save: return ", another window saved before it";
    case OtherWindow::before_the_next: return ", another window saved after it";
    }
    return "";
}

// Another window's "关闭": what the file holds now, with its own points.
void another_window_saves(const std::string& file)
{
    ScoreTable on_disk = read_score_file(file).value();
    on_disk.add_points(U"陈静", 3);
    write_score_file(on_disk, file);
}

TEST_F(SaveCalls, ASaveThatFailedWhileWritingCountsTheLessonOnce)
{
    for (const LateFault& c : late_faults)
        for (const OtherWindow other :
             {OtherWindow::never, OtherWindow::before_the_failed_save, OtherWindow::before_the_next}) {
            // With the stick out nobody saves; once it is back, another
            // window would read the failed save's file, which nobody could
            // tell from its own.
            if (c.pulled && other == OtherWindow::before_the_next)
                continue;
            SCOPED_TRACE(std::string(c.what) + when(other));
            TempDir folder;
            const std::string file = folder.file("zsm1.pkl");
            const std::string away = folder.file("pulled out");
            write_score_file(table({{U"张三", 10}}), file);
            if (c.in_place) {
                ASSERT_EQ(::link(file.c_str(), folder.file("second").c_str()), 0);
            }
            Lesson lesson;
            lesson.table = table({{U"张三", 10}});
            lesson.seen = load_score_file(file).seen;
            give_points(lesson, U"张三", 5);
            if (other == OtherWindow::before_the_failed_save)
                another_window_saves(file);

            interposed().fault = std::pair(c.call, EIO);
            interposed().fault_after_effect = c.after_effect;
            if (c.pulled)
                interposed().then = [&] { ASSERT_EQ(::rename(file.c_str(), away.c_str()), 0); };
            interposed().recording = true;
            const Failure failure = failure_of([&] { save_lesson(lesson, file); });
            interposed() = Interposed();
            EXPECT_TRUE(failure.failed);
            EXPECT_STREQ(step_name(failure.step), step_name(c.step)) << failure;
            EXPECT_EQ(failure.errnum, EIO) << failure;
            if (c.pulled) {
                ASSERT_EQ(::rename(away.c_str(), file.c_str()), 0);
            }
            if (other == OtherWindow::before_the_next)
                another_window_saves(file);
            give_points(lesson, U"张三", 1);
            give_points(lesson, U"李四", 2);

            const LessonSaved again = save_lesson(lesson, file);
            EXPECT_EQ(again.combined, other != OtherWindow::never);
            const ScoreTable expected = other == OtherWindow::never
                                            ? table({{U"张三", 16}, {U"李四", 2}})
                                            : table({{U"张三", 16}, {U"陈静", 3}, {U"李四", 2}});
            EXPECT_EQ(read_score_file(file), expected);
            EXPECT_EQ(lesson.table, expected);
            EXPECT_TRUE(lesson.added.empty());
        }
}

} // namespace
