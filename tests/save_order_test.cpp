// The order of a save's system calls and what each failure among them
// gives, seen through this program's own definitions of the calls, which
// stand in front of the C library's (the score keeping core is linked into
// this executable, so its calls come here first).
#include "score_file.h"
#include "score_stream.h"
#include "support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace scores;
using testing_support::Failure;
using testing_support::failure_of;
using testing_support::entries_of;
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
    bool no_anonymous_files = false;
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

template <class Function>
Function real(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool is_folder(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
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
    static const auto next = real<int (*)(const char*, int, ...)>("open");
    return next(path, flags, mode);
}

// A fault with errno 0 is a write that takes nothing.
ssize_t write(int fd, const void* data, size_t size)
{
    if (fd > 2 && note_and_fail("write"))
        return errno ? -1 : 0;
    static const auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    return next(fd, data, size);
}

int fsync(int fd)
{
    if (note_and_fail(is_folder(fd) ? "sync folder" : "sync file"))
        return -1;
    static const auto next = real<int (*)(int)>("fsync");
    return next(fd);
}

int fchown(int fd, uid_t owner, gid_t group) noexcept
{
    if (note_and_fail("chown"))
        return -1;
    static const auto next = real<int (*)(int, uid_t, gid_t)>("fchown");
    return next(fd, owner, group);
}

int fchmod(int fd, mode_t mode) noexcept
{
    if (note_and_fail("chmod"))
        return -1;
    static const auto next = real<int (*)(int, mode_t)>("fchmod");
    return next(fd, mode);
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) noexcept
{
    if (note_and_fail("link"))
        return -1;
    static const auto next = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return next(from_dir, from, to_dir, to, flags);
}

int rename(const char* from, const char* to) noexcept
{
    if (note_and_fail("rename"))
        return -1;
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}

int fallocate(int fd, int mode, off_t offset, off_t length)
{
    if (note_and_fail("reserve"))
        return -1;
    static const auto next = real<int (*)(int, int, off_t, off_t)>("fallocate");
    return next(fd, mode, offset, length);
}

int ftruncate(int fd, off_t length) noexcept
{
    if (note_and_fail("cut"))
        return -1;
    static const auto next = real<int (*)(int, off_t)>("ftruncate");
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
              (Calls{"create anonymous 600", "chmod", "write", "sync file", "link", "rename", "sync folder"}));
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
    EXPECT_EQ(interposed().calls, (Calls{"create anonymous 600", "chown", "chmod", "write", "sync file", "link",
                                         "rename", "sync folder"}));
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
              (Calls{"create anonymous 600", "create named 600", "chmod", "write", "sync file", "rename",
                     "sync folder"}));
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

} // namespace
