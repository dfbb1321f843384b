// The test support that runs on Linux only: children, other users, ACLs,
// inodes and times through POSIX's own calls, and the test folders under /tmp.
#include "support.h"

#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace testing_support {

namespace {

// "<failed> <step> <errno> <text>" through the pipe from the child.
std::string encode(const Failure& f)
{
    // The text comes last, so it may contain spaces.
    return std::to_string(int(f.failed)) + " " + std::to_string(int(f.step)) + " " +
           std::to_string(f.errnum) + " " + f.text;
}

Failure decode(const std::string& line)
{
    std::istringstream in(line);
    Failure f;
    int failed = 0, step = 0;
    in >> failed >> step >> f.errnum;
    f.failed = failed != 0;
    f.step = scores::Step(step);
    // Skips the single space after the errno. Reading up to NUL then takes the rest of the text,
    // spaces and line ends included.
    in.get();
    std::getline(in, f.text, '\0');
    return f;
}

} // namespace

// The child runs the step, writes its encoded Failure and leaves through `_exit`, so the test
// runner's exit handlers never run in the child. It exits with 4 on a short write. The parent
// reads until end of file and treats any exit other than 0 as a failure that carries the raw wait
// status.
Failure failure_in_child(const std::function<void()>& step)
{
    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        const std::string text = encode(failure_of(step));
        const ssize_t written = ::write(out[1], text.data(), text.size());
        ::_exit(written == ssize_t(text.size()) ? 0 : 4);
    }
    ::close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {true, scores::Step::content, 0, "the child ended with status " + std::to_string(status)};
    return decode(text);
}

Failure failure_as(uid_t uid, gid_t gid, mode_t mask, const std::function<void()>& step)
{
    return failure_in_child([&] {
        // Supplementary groups and the group are dropped first, while the process still has the
        // privilege to change them. Once the user id is no longer root, these calls would be
        // refused. Exit 3 reaches the parent as a child status.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)
            ::_exit(3);
        ::umask(mask);
        step();
    });
}

TempDir::TempDir()
{
    // `mkdtemp` replaces the X's in place and creates the folder with mode 0700.
    char pattern[] = "/tmp/chengzhang-test-XXXXXX";
    if (!::mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing. A failed removal is ignored.
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> entries_of(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened gives an empty list.
    while (dirent* e = dir ? ::readdir(dir) : nullptr)
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            names.emplace_back(e->d_name);
    if (dir)
        ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

void date_back(const std::string& path, int minutes)
{
    // Sets both the access and modification times, on the entry itself rather than on a link's
    // target.
    const std::time_t then = std::time(nullptr) - minutes * 60;
    const timespec times[2] = {{then, 0}, {then, 0}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::runtime_error("cannot date back " + path);
}

ino_t inode_of(const std::string& path)
{
    struct stat st {};
    // `stat` follows links, so a link gives its target's inode.
    if (::stat(path.c_str(), &st) != 0)
        throw std::runtime_error("cannot examine " + path);
    return st.st_ino;
}

std::string access_acl_of(const std::string& path)
{
    char acl[4096];
    // Any failure of `getxattr`, including no ACL at all, gives an empty string.
    const ssize_t size = ::getxattr(path.c_str(), "system.posix_acl_access", acl, sizeof acl);
    return size < 0 ? std::string() : std::string(acl, std::size_t(size));
}

} // namespace testing_support
