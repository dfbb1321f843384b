#include "new_file.h"

#include "saving_name.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <vector>

// What only Linux offers a save: a file with no name until it is complete,
// and the old file's owner, group, ACL and permission bits for the new one.

namespace scores {

namespace {

constexpr const char* access_acl = "system.posix_acl_access";

// What a file system that keeps no modes (a FAT stick) says to fchmod.
bool keeps_no_modes(int error)
{
    return error == ENOSYS || error == EPERM || error == EOPNOTSUPP;
}

bool has_no_acls(int error)
{
    return error == ENODATA || error == EOPNOTSUPP || error == ENOSYS;
}

// A removed folder takes no new file. Some file systems (tmpfs) still
// make an anonymous one in it, which then can get no name: this says so
// before anything is written, the same on every file system.
void refuse_a_removed_folder(const std::string& folder)
{
    const int fd = platform::open(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;  // the creation words why
    const FileDescriptor opened(fd);
    platform::Stat st {};
    if (platform::fstat(fd, st) == 0 && st.st_nlink == 0)
        throw ScoreError(Step::create, ENOENT, "cannot create a new file beside it");
}

// A file's access ACL: its bytes (none where it has none), or the errno
// that kept it from being read.
struct AccessAcl {
    std::vector<char> bytes;
    int error = 0;
};

AccessAcl access_acl_of(const std::string& path)
{
    for (;;) {
        const ssize_t size = ::getxattr(path.c_str(), access_acl, nullptr, 0);
        if (size < 0)
            return {{}, has_no_acls(errno) ? 0 : errno};
        AccessAcl acl{std::vector<char>(static_cast<std::size_t>(size)), 0};
        const ssize_t got = ::getxattr(path.c_str(), access_acl, acl.bytes.data(), acl.bytes.size());
        if (got >= 0) {
            acl.bytes.resize(static_cast<std::size_t>(got));
            return acl;
        }
        if (errno != ERANGE)
            return {{}, errno};
    }
}

} // namespace

int NewFile::open_anonymous(const std::string& folder, mode_t mode)
{
    refuse_a_removed_folder(folder);
    return platform::open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

Replacing NewFile::take_attributes_of(const std::string& target, const platform::Stat& old)
{
    platform::Stat mine {};
    if (platform::fstat(fd_.get(), mine) != 0)
        throw ScoreError(Step::create, errno, "cannot examine the new file");
    const uid_t owner = old.st_uid == mine.st_uid ? uid_t(-1) : old.st_uid;
    const gid_t group = old.st_gid == mine.st_gid ? gid_t(-1) : old.st_gid;
    // Before the mode: a change of owner or group clears set-group-id.
    if ((owner != uid_t(-1) || group != gid_t(-1)) && ::fchown(fd_.get(), owner, group) != 0)
        return Replacing::in_place_instead(errno);
    if (const Replacing acl = take_access_acl_of(target); acl.needs_in_place())
        return acl;
    return take_mode_of(old);
}

// The old file's access ACL, or none where it has none (a new file in a
// folder with a default ACL inherits one the old file may lack). Before
// the mode, which then sets the entries the mode bits stand for.
Replacing NewFile::take_access_acl_of(const std::string& target)
{
    const AccessAcl acl = access_acl_of(target);
    if (acl.error)
        return Replacing::in_place_instead(acl.error);
    if (acl.bytes.empty()) {
        if (::fremovexattr(fd_.get(), access_acl) != 0 && !has_no_acls(errno))
            return Replacing::in_place_instead(errno);
    } else if (::fsetxattr(fd_.get(), access_acl, acl.bytes.data(), acl.bytes.size(), 0) != 0) {
        return Replacing::in_place_instead(errno);
    }
    return Replacing::went_through();
}

Replacing NewFile::take_mode_of(const platform::Stat& old)
{
    const mode_t bits = old.st_mode & 07777;
    if (::fchmod(fd_.get(), bits) == 0)
        return Replacing::went_through();
    const int error = errno;
    if (!keeps_no_modes(error))
        throw ScoreError(Step::create, error, "cannot set the new file's permissions");
    platform::Stat mine {};
    if (platform::fstat(fd_.get(), mine) != 0)
        throw ScoreError(Step::create, errno, "cannot examine the new file");
    return (mine.st_mode & 07777) == bits ? Replacing::went_through() : Replacing::in_place_instead(error);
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

} // namespace scores
