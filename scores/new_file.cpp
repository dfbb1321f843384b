#include "new_file.h"

#include "saving_name.h"

#include <cerrno>

namespace scores {

namespace {

// The folder takes no new file from this user, or none of that name.
bool refuses_new_file(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || refuses_the_saving_name(error);
}

void lock_at_once(int fd)
{
    if (platform::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EINVAL)
        throw ScoreError(Step::create, errno, "cannot lock the new file");
}

} // namespace

bool refuses_the_saving_name(int error)
{
    return error == ENAMETOOLONG || error == EINVAL;
}

NewFile::~NewFile()
{
    if (!name_.empty())
        platform::unlink(name_);
}

Replacing NewFile::create_beside(const std::string& target, mode_t mode)
{
    const int anonymous = open_anonymous(folder_of(target), mode);
    if (anonymous >= 0) {
        fd_.reset(anonymous);
        lock_at_once(anonymous);
        return Replacing::went_through();
    }
    // No O_TMPFILE here (vfat, FUSE), or a failure that only a named
    // creation words rightly.
    for (int attempt = 0; attempt < create_attempts; ++attempt) {
        std::string name = saving_name(target);
        const int fd = platform::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            fd_.reset(fd);
            name_ = std::move(name);
            lock_at_once(fd);
            return Replacing::went_through();
        }
        if (refuses_new_file(errno))
            return Replacing::in_place_instead(errno);
        if (errno != EEXIST)
            throw ScoreError(Step::create, errno, "cannot create a new file beside it");
    }
    throw ScoreError(Step::create, EEXIST, "cannot create a new file beside it");
}


void NewFile::write_durably(std::string_view bytes)
{
    write_all(fd_.get(), bytes, Step::write);
    sync_file(fd_.get(), "the file");
    // A close reports late write faults (network folders). Closing a
    // duplicate checks that while the file itself stays open and locked.
    const int probe = platform::dup(fd_.get());
    if (probe < 0 || platform::close(probe) != 0)
        throw ScoreError(Step::write, errno, "cannot close");
}


Replacing NewFile::rename_over(const std::string& target)
{
    if (name_.empty())
        give_name(target);
    if (platform::rename(name_, target) != 0) {
        const int error = errno;
        if (error == EPERM || error == EACCES)
            return Replacing::in_place_instead(error);
        throw ScoreError(Step::rename, error, "cannot replace the file");
    }
    name_.clear();
    return Replacing::went_through();
}

} // namespace scores
