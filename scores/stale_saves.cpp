#include "stale_saves.h"

#include "file_calls.h"
#include "file_io.h"
#include "saving_name.h"

#include <ctime>

namespace scores {

namespace {

// A save writes its file without pause; one untouched for this long is
// no save in progress, even where locks are not shared (network folders).
constexpr std::time_t stale_after_seconds = 5 * 60;

bool looks_stale(const platform::Stat& st)
{
    return S_ISREG(st.st_mode) && platform::owned_by_this_user(st) &&
           st.st_mtim.tv_sec + stale_after_seconds < std::time(nullptr);
}

void remove_if_stale(const std::string& path)
{
    platform::Stat seen {};
    if (platform::lstat(path, seen) != 0 || !looks_stale(seen))
        return;
    // For writing: network folders (NFS) grant no exclusive lock on a file
    // opened only for reading.
    const int fd = platform::open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    FileDescriptor file(fd);
    platform::Stat st {};
    if (platform::fstat(fd, st) != 0 || st.st_ino != seen.st_ino || st.st_dev != seen.st_dev || !looks_stale(st))
        return;
    if (platform::flock(fd, LOCK_EX | LOCK_NB) == 0)
        platform::unlink(path);
}

} // namespace

void remove_stale_saves(const std::string& target) noexcept
{
    const std::string folder = folder_of(target);
    const auto names = platform::folder_entries(folder);
    if (!names)
        return;
    const std::string base = base_of(target);
    for (const platform::FolderEntry& entry : *names)
        if (is_saving_name(entry.name, base))
            remove_if_stale(folder + "/" + entry.name);
}

} // namespace scores
