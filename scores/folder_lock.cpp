#include "folder_lock.h"

#include "file_calls.h"

#include "error.h"

#include <cerrno>
#include <chrono>
#include <thread>

namespace scores {

namespace {

// Long enough for any save of another copy, short enough that a window
// whose "关闭" waits does not seem to hang.
constexpr auto longest_wait = std::chrono::seconds(10);
constexpr auto between_tries = std::chrono::milliseconds(2);

// Some file systems keep no locks: FUSE or NFS setups answer flock with
// ENOSYS, EOPNOTSUPP or ENOLCK. The save then goes on unlocked, as it did
// before folders were locked, rather than refusing to save at all.
bool keeps_no_locks(int errnum)
{
    return errnum == ENOSYS || errnum == EOPNOTSUPP || errnum == ENOLCK;
}

// A folder this user may write in but not list (mode 0733) cannot be opened
// for reading; its saves go on unlocked as well.
bool may_not_be_opened(int errnum)
{
    return errnum == EACCES || errnum == EPERM;
}

// The folder for reading, or -1 where this user may not open it.
int open_folder(const std::string& folder)
{
    const int fd = platform::open_for_folder_lock(folder);
    if (fd < 0 && !may_not_be_opened(errno))
        throw ScoreError(Step::check_target, errno, "cannot open its folder to lock it");
    return fd;
}

} // namespace

FolderLock::FolderLock(const std::string& folder) : folder_(open_folder(folder))
{
    if (folder_.get() < 0)
        return;
    const auto give_up = std::chrono::steady_clock::now() + longest_wait;
    for (;;) {
        if (platform::flock(folder_.get(), LOCK_EX | LOCK_NB) == 0)
            return;
        const int error = errno;
        if (keeps_no_locks(error))
            return;
        if (error != EINTR && error != EWOULDBLOCK)
            throw ScoreError(Step::check_target, error, "cannot lock its folder");
        if (error == EWOULDBLOCK && std::chrono::steady_clock::now() >= give_up)
            throw ScoreError(Step::check_target, error, "another program keeps its folder locked");
        std::this_thread::sleep_for(between_tries);
    }
}

} // namespace scores
