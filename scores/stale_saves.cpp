#include "stale_saves.h"
#include "file_calls.h"

#include "file_io.h"
#include "saving_name.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <memory>

namespace scores {

namespace {

// A save writes its file without pause; one untouched for this long is
// no save in progress, even where locks are not shared (network folders).
constexpr std::time_t stale_after_seconds = 5 * 60;

bool looks_stale(const platform::Stat& st)
{
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
           st.st_mtime + stale_after_seconds < std::time(nullptr);
}

void remove_if_stale(int folder, const char* name)
{
    platform::Stat seen {};
    if (::fstatat(folder, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !looks_stale(seen))
        return;
    // For writing: network folders (NFS) grant no exclusive lock on a file
    // opened only for reading.
    const int fd = ::openat(folder, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    FileDescriptor file(fd);
    platform::Stat st {};
    if (platform::fstat(fd, st) != 0 || st.st_ino != seen.st_ino || st.st_dev != seen.st_dev || !looks_stale(st))
        return;
    if (platform::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlinkat(folder, name, 0);
}

} // namespace

void remove_stale_saves(const std::string& target) noexcept
{
    const int fd = platform::open(folder_of(target), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd), ::closedir);
    if (!dir) {
        platform::close(fd);
        return;
    }
    const std::string base = base_of(target);
    while (const dirent* entry = ::readdir(dir.get()))
        if (is_saving_name(entry->d_name, base))
            remove_if_stale(fd, entry->d_name);
}

} // namespace scores
