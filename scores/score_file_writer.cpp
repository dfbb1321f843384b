#include "score_file.h"

#include "error.h"
#include "posix_file.h"
#include "score_stream.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scores {

namespace {

// A save in progress names its file "<score file>.saving-XXXXXX" and holds a
// lock on it; a file of that name that nobody holds is left by a save that
// was killed.
constexpr std::string_view saving_infix = ".saving-";
constexpr std::size_t saving_suffix = 6;

std::string saving_name(const std::string& target)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 source{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string name = target + std::string(saving_infix);
    for (std::size_t i = 0; i < saving_suffix; ++i)
        name += letters[pick(source)];
    return name;
}

// Removes what killed saves left beside the target: files of the saving
// name that no running save holds.
void remove_stale_saves(const std::string& target)
{
    const std::string folder = folder_of(target);
    const std::string prefix = base_of(target) + std::string(saving_infix);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + saving_suffix || !name.starts_with(prefix))
            continue;
        const std::string path = folder + "/" + std::string(name);
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        FileDescriptor file(fd);
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

// Writes an existing file over, in place: for a folder that takes no new
// file, and for a target that is no regular file (a device, a FIFO), which
// is never replaced and never waited for.
void write_in_place(const std::string& target, std::string_view bytes, int flags)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | flags);
    if (fd < 0)
        throw ScoreError(os_failure("cannot open for writing", errno));
    FileDescriptor file(fd);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    write_all(fd, bytes);
    sync_file(fd, "the file");
    if (file.close() != 0)
        throw ScoreError(os_failure("cannot close", errno));
}

// The new file, created beside the target under its saving name and locked.
struct NewFile {
    int fd = -1;
    int error = 0;
    std::string path;
};

NewFile create_beside(const std::string& target)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        NewFile created{-1, 0, saving_name(target)};
        created.fd = ::open(created.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (created.fd >= 0) {
            ::flock(created.fd, LOCK_EX);
            return created;
        }
        if (errno != EEXIST)
            return {-1, errno, {}};
    }
    return {-1, EEXIST, {}};
}

// The new stream goes to a file beside the target, is flushed to disk and
// renamed over the target, and the folder is flushed after the rename: a
// failed or interrupted save leaves the earlier file whole.
void replace_file(const std::string& target, std::string_view bytes, const struct stat* old)
{
    if (old && ::access(target.c_str(), W_OK) != 0)
        throw ScoreError(os_failure("the file is not writable", errno));
    NewFile created = create_beside(target);
    if (created.fd < 0 && old && (created.error == EACCES || created.error == EPERM))
        return write_in_place(target, bytes, O_TRUNC);
    if (created.fd < 0)
        throw ScoreError(os_failure("cannot create a new file beside it", created.error));
    FileDescriptor file(created.fd);
    try {
        if (old) {
            ::fchmod(created.fd, old->st_mode & 07777);
            // Root saving a teacher's file keeps its owner where it can;
            // failing to is no reason to lose the save.
            const bool owner_kept = ::geteuid() != 0 || ::fchown(created.fd, old->st_uid, old->st_gid) == 0;
            static_cast<void>(owner_kept);
        }
        write_all(created.fd, bytes);
        sync_file(created.fd, "the file");
        if (::rename(created.path.c_str(), target.c_str()) != 0)
            throw ScoreError(os_failure("cannot replace the file", errno));
    } catch (const ScoreError&) {
        ::unlink(created.path.c_str());
        throw;
    }
    sync_folder_of(target);
    remove_stale_saves(target);
    if (file.close() != 0)
        throw ScoreError(os_failure("cannot close", errno));
}

void write_bytes(const std::string& target, std::string_view bytes)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0)
        replace_file(target, bytes, nullptr);
    else if (S_ISDIR(st.st_mode))
        throw ScoreError(os_failure("cannot write", EISDIR));
    else if (S_ISREG(st.st_mode))
        replace_file(target, bytes, &st);
    else
        write_in_place(target, bytes, 0);
}

} // namespace

void write_score_file(const ScoreTable& table, const std::string& path)
{
    const std::string bytes = encode_score_stream(table);
    try {
        write_bytes(follow_links(path), bytes);
    } catch (const ScoreError& e) {
        throw e.in_file(path);
    }
}

} // namespace scores
