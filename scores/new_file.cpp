#include "new_file.h"

#include "saving_name.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace scores {

namespace {

constexpr int create_attempts = 100;

bool is_refusal(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

void lock_at_once(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EINVAL)
        throw ScoreError(Step::create, errno, "cannot lock the new file");
}

} // namespace

NewFile::NewFile(int fd, std::string name, int refusal)
    : fd_(fd), name_(std::move(name)), refusal_(refusal)
{
}

NewFile::NewFile(NewFile&& other) noexcept
    : fd_(other.fd_.release()), name_(std::move(other.name_)), refusal_(other.refusal_)
{
    other.name_.clear();
}

NewFile::~NewFile()
{
    if (!name_.empty())
        ::unlink(name_.c_str());
}

NewFile NewFile::beside(const std::string& target, mode_t mode)
{
    const int anonymous = ::open(folder_of(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (anonymous >= 0) {
        NewFile file(anonymous, {}, 0);
        lock_at_once(anonymous);
        return file;
    }
    // No O_TMPFILE here (vfat), or a failure that only a named creation
    // words rightly: in a removed folder O_TMPFILE gives EPERM, not ENOENT.
    for (int attempt = 0; attempt < create_attempts; ++attempt) {
        std::string name = saving_name(target);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            NewFile file(fd, std::move(name), 0);
            lock_at_once(fd);
            return file;
        }
        if (is_refusal(errno))
            return NewFile(-1, {}, errno);
        if (errno != EEXIST)
            throw ScoreError(Step::create, errno, "cannot create a new file beside it");
    }
    throw ScoreError(Step::create, EEXIST, "cannot create a new file beside it");
}

bool NewFile::take_attributes_of(const struct stat& old)
{
    struct stat mine {};
    if (::fstat(fd_.get(), &mine) != 0)
        throw ScoreError(Step::create, errno, "cannot examine the new file");
    const uid_t owner = old.st_uid == mine.st_uid ? uid_t(-1) : old.st_uid;
    const gid_t group = old.st_gid == mine.st_gid ? gid_t(-1) : old.st_gid;
    // Before the mode: a change of owner or group clears set-group-id.
    if ((owner != uid_t(-1) || group != gid_t(-1)) && ::fchown(fd_.get(), owner, group) != 0)
        return false;
    if (::fchmod(fd_.get(), old.st_mode & 07777) != 0)
        throw ScoreError(Step::create, errno, "cannot set the new file's permissions");
    return true;
}

void NewFile::write_durably(std::string_view bytes)
{
    write_all(fd_.get(), bytes, Step::write);
    sync_file(fd_.get(), "the file");
    // A close reports late write faults (network folders). Closing a
    // duplicate checks that while the file itself stays open and locked.
    const int probe = ::dup(fd_.get());
    if (probe < 0 || ::close(probe) != 0)
        throw ScoreError(Step::write, errno, "cannot close");
}

void NewFile::give_name(const std::string& target)
{
    const std::string by_descriptor = "/proc/self/fd/" + std::to_string(fd_.get());
    for (int attempt = 0; attempt < create_attempts; ++attempt) {
        std::string name = saving_name(target);
        if (::linkat(AT_FDCWD, by_descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            (errno == ENOENT && ::linkat(fd_.get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)) {
            name_ = std::move(name);
            return;
        }
        if (errno != EEXIST)
            throw ScoreError(Step::rename, errno, "cannot give the new file a name");
    }
    throw ScoreError(Step::rename, EEXIST, "cannot give the new file a name");
}

int NewFile::rename_over(const std::string& target)
{
    if (name_.empty())
        give_name(target);
    if (::rename(name_.c_str(), target.c_str()) != 0) {
        const int error = errno;
        if (error == EPERM || error == EACCES)
            return error;
        throw ScoreError(Step::rename, error, "cannot replace the file");
    }
    name_.clear();
    return 0;
}

} // namespace scores
