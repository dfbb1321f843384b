// The folder lock of a save where the file system answers flock on a
// folder with an error: a file system that keeps no locks (some FUSE and
// NFS setups) saves unlocked, any other error stops the save before the
// file is touched. The answer comes from this program's own flock, which
// passes every other call on; an executable of its own, so that no other
// test goes through it.
#include "lesson_save.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <sys/file.h>
#include <sys/stat.h>

using scores::Step;
using testing_support::failure_of;
using testing_support::table;
using testing_support::TempDir;

namespace {

int folder_flock_error = 0;
int folder_flock_calls = 0;

bool is_folder(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

struct LockCase {
    const char* what;
    int errnum;
    bool saves;
};

std::ostream& operator<<(std::ostream& out, const LockCase& c)
{
    return out << c.what;
}

const LockCase cases[] = {
    {"no flock at all (ENOSYS)", ENOSYS, true},
    {"flock not offered (EOPNOTSUPP)", EOPNOTSUPP, true},
    {"no locks on this network folder (ENOLCK)", ENOLCK, true},
    {"a disk error (EIO)", EIO, false},
};

class FolderLockRefused : public ::testing::TestWithParam<LockCase> {};

} // namespace

extern "C" int flock(int fd, int operation)
{
    using Flock = int (*)(int, int);
    if (folder_flock_error && is_folder(fd)) {
        ++folder_flock_calls;
        errno = folder_flock_error;
        return -1;
    }
    return reinterpret_cast<Flock>(::dlsym(RTLD_NEXT, "flock"))(fd, operation);
}

TEST_P(FolderLockRefused, SavesUnlockedOnlyWhereTheFileSystemKeepsNoLocks)
{
    const LockCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("zsm1.pkl");
    const auto before = table({{U"陈静", 40}});
    scores::write_score_file(before, path);
    scores::Lesson lesson;
    lesson.table = before;
    lesson.seen = scores::load_score_file(path).seen;
    scores::give_points(lesson, U"陈静", 5);

    folder_flock_error = c.errnum;
    folder_flock_calls = 0;
    const auto failure = failure_of([&] { scores::save_lesson(lesson, path); });
    folder_flock_error = 0;
    EXPECT_GE(folder_flock_calls, 1) << "the folder was never locked";
    if (c.saves) {
        EXPECT_FALSE(failure.failed) << failure;
        EXPECT_EQ(scores::read_score_file(path), table({{U"陈静", 45}}));
    } else {
        EXPECT_TRUE(failure.failed);
        EXPECT_EQ(failure.step, Step::check_target) << failure;
        EXPECT_EQ(failure.errnum, c.errnum) << failure;
        EXPECT_NE(failure.text.find(std::strerror(c.errnum)), std::string::npos) << failure;
        EXPECT_EQ(scores::read_score_file(path), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, FolderLockRefused, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<LockCase>& param) {
                             return "answer" + std::to_string(param.index);
                         });
