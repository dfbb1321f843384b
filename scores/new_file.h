#pragma once

#include "file_io.h"
#include "file_calls.h"
#include "replacing.h"

#include <string>
#include <string_view>
#include <sys/stat.h>

namespace scores {

// The folder takes no file of the saving name's length or form: a file
// system of short names only.
bool refuses_the_saving_name(int error);

// The file a save writes beside the score file and then renames over it.
// It is created without a name where the file system allows (O_TMPFILE),
// so a save killed while writing leaves nothing; elsewhere under a saving
// name at once. Either way it is locked from its first moment until the
// save ends; a name it still holds when the save fails goes too.
class NewFile {
public:
    NewFile() = default;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();

    // Creates the file in the folder of `target` with `mode`: 0600 to take
    // an old file's bits later, so that nobody else opens it meanwhile;
    // 0666 for a first file, which then gets what a plain creation gives
    // (the umask, or the folder's default ACL). In place instead when the
    // folder refuses a new file (EACCES, EPERM, EROFS) or its name
    // (ENAMETOOLONG, EINVAL: short names only); other failures, a removed
    // folder among them (ENOENT), throw ScoreError of Step::create.
    Replacing create_beside(const std::string& target, mode_t mode);

    // Gives the new file the old one's owner, group, access ACL and
    // permission bits. In place instead when the owner, group or ACL
    // cannot be given, which a rename would lose. A file system that keeps
    // no modes (a FAT stick: ENOSYS, EPERM, EOPNOTSUPP) is no failure: the
    // new file keeps the bits it shows, in place instead only where they
    // differ from the old file's.
    Replacing take_attributes_of(const std::string& target, const platform::Stat& old);

    // Writes, flushes to disk and checks the close: every failure that
    // would lose the bytes shows before the file takes the target's place.
    void write_durably(std::string_view bytes);

    // Renames the file over `target`. In place instead when the folder
    // refuses the rename (EPERM, EACCES: a sticky folder); other failures
    // throw ScoreError of Step::rename.
    Replacing rename_over(const std::string& target);

private:
    static constexpr int create_attempts = 100;

    // A file without a name in `folder` (O_TMPFILE), or -1 with errno.
    static int open_anonymous(const std::string& folder, mode_t mode);
    void give_name(const std::string& target);
    Replacing take_access_acl_of(const std::string& target);
    Replacing take_mode_of(const platform::Stat& old);

    FileDescriptor fd_;
    std::string name_;  // empty while the file has no name
};

} // namespace scores
