#include "file_io.h"

#include "file_calls.h"

#include <cerrno>

namespace scores {

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0)
        platform::close(fd_);
}

void FileDescriptor::reset(int fd)
{
    if (fd_ >= 0)
        platform::close(fd_);
    fd_ = fd;
}

int FileDescriptor::close()
{
    const int result = platform::close(fd_);
    fd_ = -1;
    return result;
}

int write_fully(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t done = platform::write(fd, bytes.data(), bytes.size());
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
    if (error == EPERM && platform::no_space_left(fd))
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
    if (platform::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        throw ScoreError(Step::sync, errno, std::string("cannot flush ") + what + " to disk");
}

std::string folder_of(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    // A Windows drive's own folder keeps its slash: "C:" alone is the
    // working folder on that drive.
    if (slash == 2 && path[1] == ':')
        return path.substr(0, 3);
    return path.substr(0, slash);
}

std::string base_of(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void sync_folder_of(const std::string& path)
{
    const int fd = platform::open_folder_to_sync(folder_of(path));
    if (fd < 0 && (errno == EACCES || errno == EPERM))
        return;
    if (fd < 0)
        throw ScoreError(Step::sync, errno, "cannot open its folder to flush it to disk");
    FileDescriptor folder(fd);
    sync_file(fd, "its folder");
}

namespace {

std::string link_text(const std::string& link)
{
    std::optional<std::string> text = platform::read_link(link);
    if (!text)
        throw ScoreError(Step::check_target, errno, "cannot read the link");
    return *text;
}

// The system's rule for links in shared folders (fs.protected_symlinks): in
// a folder anyone may write to that has the sticky bit (/tmp, a shared drop
// folder), a link is followed only when it belongs to the user following it
// or to the folder's owner. The program follows links itself, so it keeps
// the rule itself: another user's link there could send a save or an
// export onto a file of this user's.
void check_link_may_be_followed(const std::string& link, const platform::Stat& link_stat)
{
    platform::Stat folder {};
    if (platform::stat(folder_of(link), folder) != 0)
        throw ScoreError(Step::check_target, errno, "cannot examine the folder of the link").in_file(link);
    if (platform::foreign_link_in_shared_folder(link_stat, folder))
        throw ScoreError(Step::foreign_link, EACCES, "will not follow a link of another user in a shared folder")
            .in_file(link);
}

} // namespace

std::string follow_links(const std::string& path)
{
    std::string target = path;
    for (int depth = 0; depth < 40; ++depth) {
        platform::Stat st {};
        if (platform::lstat(target, st) != 0) {
            if (errno == ENOENT)
                return target;
            throw ScoreError(Step::check_target, errno, "cannot examine it").in_file(target);
        }
        if (!S_ISLNK(st.st_mode))
            return target;
        check_link_may_be_followed(target, st);
        std::string next = link_text(target);
        if (next.empty())
            throw ScoreError(Step::check_target, ENOENT, "it is an empty link");
        if (next.front() != '/')
            next = (target.find('/') == std::string::npos ? std::string() : folder_of(target) + "/") + next;
        target = next;
    }
    throw ScoreError(Step::check_target, ELOOP, "cannot follow its links");
}

} // namespace scores
