// The folder lock of a save: while another copy holds it the save waits;
// where the file system answers flock on a folder with an error, a file
// system that keeps no locks (some FUSE and NFS setups) saves unlocked, any
// other error stops the save before the file is touched. The answer comes
// from this program's own flock, which passes every other call on and
// counts the tries another holder turned away; an executable of its own,
// so that no other test goes through it.
#include "lesson_save.h"
#include "interposed_calls.h"
#include "support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <sys/file.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using scores::Step;
using testing_support::failure_of;
using testing_support::table;
using testing_support::TempDir;

namespace {

int folder_flock_error = 0;
int folder_flock_calls = 0;
std::atomic<int> folder_flock_refusals = 0;  // tries that found the folder held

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
    if (folder_flock_error && testing_support::is_folder(fd)) {
        ++folder_flock_calls;
        errno = folder_flock_error;
        return -1;
    }
    static const auto next = testing_support::real_call<int (*)(int, int)>("flock");
    const int done = next(fd, operation);
    if (done != 0 && errno == EWOULDBLOCK)
        ++folder_flock_refusals;
    return done;
}

// Another copy holding the folder's lock (in the middle of its own save)
// keeps this save waiting, writing nothing, until it lets go.
TEST(FolderLock, ASaveWaitsWhileAnotherCopyHoldsTheFolder)
{
    TempDir dir;
    const std::string path = dir.file("zsm1.pkl");
    const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    scores::Lesson lesson;
    scores::give_points(lesson, U"张伟", 5);
    folder_flock_refusals = 0;
    std::atomic<bool> done = false;
    testing_support::Failure failure;
    std::thread saving([&] {
        failure = failure_of([&] { scores::save_lesson(lesson, path); });
        done = true;
    });
    while (folder_flock_refusals < 2 && !done)
        std::this_thread::yield();
    EXPECT_FALSE(done) << "saved while another copy held the folder";
    EXPECT_EQ(testing_support::entries_of(dir.path()), std::vector<std::string>{});
    ::flock(folder, LOCK_UN);
    saving.join();
    ::close(folder);
    EXPECT_FALSE(failure.failed) << failure;
    EXPECT_EQ(scores::read_score_file(path), table({{U"张伟", 5}}));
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
