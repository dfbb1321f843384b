/*
 * The Linux side of the platform calls. Nearly every call hands its UTF-8 path and arguments
 * straight to the libc call of the same kind, so the return value and errno are libc's own. Only a
 * few add work of their own. read_link grows its buffer until the link's text fits. The two
 * unique-name calls append the six X that mkostemp and mkdtemp replace. folder_entries turns a
 * dirent's type into a FolderEntry kind.
 */
#include "file_calls.h"

#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

int open(const std::string& path, int flags, int mode)
{
    return ::open(path.c_str(), flags, mode);
}

int stat(const std::string& path, Stat& st)
{
    return ::stat(path.c_str(), &st);
}

int lstat(const std::string& path, Stat& st)
{
    return ::lstat(path.c_str(), &st);
}

int fstat(int fd, Stat& st)
{
    return ::fstat(fd, &st);
}

std::optional<std::string> read_link(const std::string& path)
{
    // readlink writes no terminating zero and cuts a long text silently. An answer that fills the
    // whole buffer may therefore be cut, so the size doubles until an answer comes back shorter. A
    // 300-byte link returns 256 at size 256, then 300 at size 512, and is resized to 300.
    for (std::size_t size = 256;; size *= 2) {
        std::string text(size, '\0');
        const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
        if (n < 0)
            return std::nullopt;
        if (std::size_t(n) < text.size()) {
            text.resize(std::size_t(n));
            return text;
        }
    }
}

std::int64_t read(int fd, void* buffer, std::size_t size)
{
    return ::read(fd, buffer, size);
}

std::int64_t write(int fd, const void* bytes, std::size_t size)
{
    return ::write(fd, bytes, size);
}

std::int64_t pread(int fd, void* buffer, std::size_t size, std::int64_t offset)
{
    return ::pread(fd, buffer, size, off_t(offset));
}

int ftruncate(int fd, std::int64_t length)
{
    return ::ftruncate(fd, off_t(length));
}

int reserve_space(int fd, std::int64_t length)
{
    // Allocates the blocks from offset 0 to `length` while st_size stays as it was.
    return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(length));
}

void wait_on_reads_and_writes(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

int close(int fd)
{
    return ::close(fd);
}

int dup(int fd)
{
    return ::dup(fd);
}

int flock(int fd, int operation)
{
    return ::flock(fd, operation);
}

int fsync(int fd)
{
    return ::fsync(fd);
}

int fdatasync(int fd)
{
    return ::fdatasync(fd);
}

int rename(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str());
}

int unlink(const std::string& path)
{
    return ::unlink(path.c_str());
}

int mkdir(const std::string& path, int mode)
{
    return ::mkdir(path.c_str(), mode_t(mode));
}

int create_unique(std::string& stem)
{
    std::string name = stem + "XXXXXX";
    // mkostemp replaces the six X in place and creates the file exclusively, with mode 0600.
    // O_CLOEXEC keeps the descriptor out of any child process. `stem` changes only on success.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        stem = std::move(name);
    return fd;
}

int make_unique_folder(std::string& stem)
{
    std::string name = stem + "XXXXXX";
    // mkdtemp works the same way for a folder of mode 0700, and answers null with errno set.
    if (::mkdtemp(name.data()) == nullptr)
        return -1;
    stem = std::move(name);
    return 0;
}

int chdir(const std::string& path)
{
    return ::chdir(path.c_str());
}

int access_for_writing(const std::string& path)
{
    return ::access(path.c_str(), W_OK);
}

int open_for_folder_lock(const std::string& folder)
{
    // Linux's flock takes a lock on a folder's own descriptor. O_DIRECTORY makes the open fail for
    // anything that is not a folder.
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int open_folder_to_sync(const std::string& folder)
{
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool foreign_link_in_shared_folder(const Stat& link, const Stat& folder)
{
    // Sticky and writable by everyone is the mode of a folder like /tmp. For example, with a
    // folder of 01777 owned by uid 0, a link owned by 1001 and this program running as 1000, the
    // link is foreign.
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid;
}

bool owned_by_this_user(const Stat& st)
{
    return st.st_uid == ::geteuid();
}

std::optional<std::vector<FolderEntry>> folder_entries(const std::string& folder)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return std::nullopt;
    std::vector<FolderEntry> names;
    // readdir answers null both at the end and on an error, so only errno tells the two apart; it
    // is cleared before the loop for that reason.
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // DT_UNKNOWN comes from file systems whose listing does not give the type, so such an
        // entry needs a stat to learn it.
        const FolderEntry::Kind kind = entry->d_type == DT_REG       ? FolderEntry::Kind::regular
                                       : entry->d_type == DT_UNKNOWN ? FolderEntry::Kind::unknown
                                                                     : FolderEntry::Kind::other;
        names.push_back({std::move(name), kind});
    }
    if (errno != 0)
        return std::nullopt;
    return names;
}

std::optional<long> file_system_kind(const std::string& path)
{
    struct statfs fs {};
    if (::statfs(path.c_str(), &fs) != 0)
        return std::nullopt;
    return long(fs.f_type);
}

bool no_space_left(int fd)
{
    struct statvfs space {};
    // f_bavail counts the blocks free to unprivileged users. A failing fstatvfs reads as space
    // left.
    return ::fstatvfs(fd, &space) == 0 && space.f_bavail == 0;
}

} // namespace platform
