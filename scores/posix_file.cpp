#include "posix_file.h"

#include "error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace scores {

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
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
        bytes.remove_prefix(std::size_t(done));
    }
    return 0;
}

void write_all(int fd, std::string_view bytes)
{
    if (const int error = write_fully(fd, bytes))
        throw ScoreError(os_failure("cannot write", error));
}

void sync_file(int fd, const char* what)
{
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        throw ScoreError(os_failure(std::string("cannot flush ") + what + " to disk", errno));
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
    if (fd < 0)
        throw ScoreError(os_failure("cannot open its folder to flush it to disk", errno));
    FileDescriptor folder(fd);
    sync_file(fd, "its folder");
}

std::string follow_links(const std::string& path)
{
    std::string target = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return target;
        std::vector<char> text(std::size_t(st.st_size > 0 ? st.st_size : 4096) + 1);
        const ssize_t n = ::readlink(target.c_str(), text.data(), text.size());
        if (n < 0 || std::size_t(n) >= text.size())
            return target;
        std::string next(text.data(), std::size_t(n));
        if (next.empty() || next.front() != '/')
            next = (target.find('/') == std::string::npos ? std::string() : folder_of(target) + "/") + next;
        target = next;
    }
    return target;
}

} // namespace scores
