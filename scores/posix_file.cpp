#include "posix_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <vector>

namespace scores {

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void FileDescriptor::reset(int fd)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

int FileDescriptor::close()
{
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
}

int write_fully(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            return errno;
        if (done == 0)
            return EIO;
        bytes.remove_prefix(std::size_t(done));
    }
    return 0;
}

namespace {

// A write on a file opened for writing refused as not permitted is no
// matter of permissions: the FAT stick's FUSE driver says so when it has no
// free cluster left. The file system's count of free blocks tells a full
// disk, which the teacher can mend.
int cause_of_failed_write(int fd, int error)
{
    struct statvfs space {};
    if (error == EPERM && ::fstatvfs(fd, &space) == 0 && space.f_bavail == 0)
        return ENOSPC;
    return error;
}

} // namespace

void write_all(int fd, std::string_view bytes, Step step)
{
    if (const int error = write_fully(fd, bytes))
        throw ScoreError(step, cause_of_failed_write(fd, error), "cannot write");
}

void sync_file(int fd, const char* what)
{
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        throw ScoreError(Step::sync, errno, std::string("cannot flush ") + what + " to disk");
}

std::string folder_of(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void sync_folder_of(const std::string& path)
{
    const int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EPERM))
        return;
    if (fd < 0)
        throw ScoreError(Step::sync, errno, "cannot open its folder to flush it to disk");
    FileDescriptor folder(fd);
    sync_file(fd, "its folder");
}

namespace {

// The text of a link, read again when it grew between lstat and readlink.
std::string link_text(const std::string& link, std::size_t size_hint)
{
    for (std::size_t size = std::max<std::size_t>(size_hint, 255) + 1;; size *= 2) {
        std::vector<char> text(size);
        const ssize_t n = ::readlink(link.c_str(), text.data(), text.size());
        if (n < 0)
            throw ScoreError(Step::check_target, errno, "cannot read the link");
        if (std::size_t(n) < text.size())
            return std::string(text.data(), std::size_t(n));
    }
}

// The system's rule for links in shared folders (fs.protected_symlinks): in
// a folder anyone may write to that has the sticky bit (/tmp, a shared drop
// folder), a link is followed only when it belongs to the user following it
// or to the folder's owner. The program follows links itself, so it keeps
// the rule itself: another user's link there could send a save or an
// export onto a file of this user's.
void check_link_may_be_followed(const std::string& link, const struct stat& link_stat)
{
    struct stat folder {};
    if (::stat(folder_of(link).c_str(), &folder) != 0)
        throw ScoreError(Step::check_target, errno, "cannot examine the folder of the link").in_file(link);
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    if (shared && link_stat.st_uid != ::geteuid() && link_stat.st_uid != folder.st_uid)
        throw ScoreError(Step::foreign_link, EACCES, "will not follow a link of another user in a shared folder")
            .in_file(link);
}

} // namespace

std::string follow_links(const std::string& path)
{
    std::string target = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno == ENOENT)
                return target;
            throw ScoreError(Step::check_target, errno, "cannot examine it").in_file(target);
        }
        if (!S_ISLNK(st.st_mode))
            return target;
        check_link_may_be_followed(target, st);
        std::string next = link_text(target, std::size_t(st.st_size));
        if (next.empty())
            throw ScoreError(Step::check_target, ENOENT, "it is an empty link");
        if (next.front() != '/')
            next = (target.find('/') == std::string::npos ? std::string() : folder_of(target) + "/") + next;
        target = next;
    }
    throw ScoreError(Step::check_target, ELOOP, "cannot follow its links");
}

} // namespace scores
